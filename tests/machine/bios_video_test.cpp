// The video BIOS: mode sets and the BIOS data area, 0Fh, 1A00h, and what it leaves alone.
#include <gtest/gtest.h>

#include "machine/bios/bios_data_area.h"
#include "machine/bios/service_extension.h"
#include "machine/bios/video_bios.h"
#include "machine/vga/standard_palette.h"
#include "machine/vga/vga_core.h"
#include "virtual_pc_test_support.h"

namespace vpc {
namespace {

using testing::MakePc;
using testing::RealModeInt;

// Value-initialised, so a field the test leaves out does not enter the interrupt with leftovers.
// Tests that need more than AX set it on the returned copy before the call.
svga::RealModeCallStruct Ax(uint32_t ax) {
  svga::RealModeCallStruct call{};
  call.eax = ax;
  return call;
}

// googletest builds a new fixture object for each test, so no mode, palette or attached extension
// carries over from one test to the next.
class VideoBiosTest : public ::testing::Test {
 protected:
  uint8_t byteAt(uint32_t linear) { return pc->memory().readByte(linear); }
  uint16_t wordAt(uint32_t linear) { return pc->memory().readWord(linear); }
  uint8_t* window(uint32_t linear) { return pc->hostAddress(linear, svga::MemoryAccess::write); }

  std::unique_ptr<VirtualPc> pc = MakePc();
};

// For mode 13h a page is 320 x 200 = FA00h bytes, and 320 pixels in 8-pixel cells make 40 columns.
// Mode 3 needs 80 x 25 x 2 = 4000 bytes but reports 1000h (4096).
struct ModeCase {
  uint8_t mode;
  uint16_t columns;
  uint16_t page_bytes;
  uint16_t character_height;
};

class VideoBiosModeTest : public VideoBiosTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(VideoBiosModeTest, ModeSetFillsTheBiosDataArea) {
  const ModeCase& c = GetParam();
  // Something to find changed: another mode first, a cursor position, a page.
  RealModeInt(*pc, 0x10, Ax(c.mode == 0x03 ? 0x0013 : 0x0003));
  // Row 5 in the high byte, column 10h in the low byte; the mode set has to bring both back to 0.
  pc->memory().writeWord(bda::kCursorPositions, 0x0510);
  pc->memory().writeByte(bda::kActivePage, 2);
  RealModeInt(*pc, 0x10, Ax(c.mode));
  EXPECT_EQ(byteAt(bda::kVideoMode), c.mode);
  EXPECT_EQ(wordAt(bda::kVideoColumns), c.columns);
  EXPECT_EQ(wordAt(bda::kVideoPageSize), c.page_bytes);
  EXPECT_EQ(wordAt(bda::kVideoPageOffset), 0);
  EXPECT_EQ(wordAt(bda::kCursorPositions), 0);
  EXPECT_EQ(byteAt(bda::kActivePage), 0);
  EXPECT_EQ(wordAt(bda::kCrtcPort), 0x3D4);
  // The data area holds the number of rows less one, so 25 rows read as 24.
  EXPECT_EQ(byteAt(bda::kVideoRows), 24);
  EXPECT_EQ(wordAt(bda::kCharacterHeight), c.character_height);
  EXPECT_EQ(byteAt(bda::kVideoControl) & 0x80, 0);

  // Function 0Fh returns the mode in AL, the columns in AH and the active page in BH, so its
  // answers must agree with the bytes checked above.
  const svga::RealModeCallStruct mode = RealModeInt(*pc, 0x10, Ax(0x0F00));
  EXPECT_EQ(mode.eax & 0xFF, c.mode);
  EXPECT_EQ((mode.eax >> 8) & 0xFF, c.columns);
  EXPECT_EQ((mode.ebx >> 8) & 0xFF, 0u);
}

INSTANTIATE_TEST_SUITE_P(Modes, VideoBiosModeTest,
                         ::testing::Values(ModeCase{0x03, 80, 0x1000, 16},
                                           ModeCase{0x13, 40, 0xFA00, 8}));

TEST_F(VideoBiosTest, Mode13ClearsTheWindowAndLoadsTheDefaultPalette) {
  RealModeInt(*pc, 0x10, Ax(0x0013));  // the window at A0000h exists from here on
  window(0xA0000)[123] = 0x77;
  pc->vga().dac().setEntry(40, {1, 2, 3});
  // Setting the mode that is already active must still do the full work: the byte and the DAC
  // entry changed above have to go.
  RealModeInt(*pc, 0x10, Ax(0x0013));
  EXPECT_EQ(pc->hostAddress(0xA0000, svga::MemoryAccess::read)[123], 0);
  EXPECT_EQ(pc->vga().dac().palette(), StandardDacTable());
  EXPECT_EQ(pc->vga().dac().readMask(), 0xFF);
}

TEST_F(VideoBiosTest, BitSevenKeepsVideoMemory) {
  RealModeInt(*pc, 0x10, Ax(0x0013));
  window(0xA0000)[500] = 0x42;
  // 93h is mode 13h with bit 7 set, the request not to clear. The mark written before it would
  // read 0 after a plain 13h.
  RealModeInt(*pc, 0x10, Ax(0x0093));
  EXPECT_EQ(pc->hostAddress(0xA0000, svga::MemoryAccess::read)[500], 0x42);
  EXPECT_EQ(byteAt(bda::kVideoControl) & 0x80, 0x80);
  const svga::RealModeCallStruct mode = RealModeInt(*pc, 0x10, Ax(0x0F00));
  // AL carries the no-clear bit along with the mode number, so 93h comes back and not 13h.
  EXPECT_EQ(mode.eax & 0xFF, 0x93u);
}

TEST_F(VideoBiosTest, TextModeClearsToGreySpacesWithTheEgaColours) {
  RealModeInt(*pc, 0x10, Ax(0x0013));
  RealModeInt(*pc, 0x10, Ax(0x0003));
  const uint8_t* text = pc->hostAddress(0xB8000, svga::MemoryAccess::read);
  EXPECT_EQ(text[0], 0x20);
  EXPECT_EQ(text[1], 0x07);
  // The last cell of the page: (24 * 80 + 79) * 2 = 3998, so the clear must reach all the way to
  // row 24, column 79.
  EXPECT_EQ(text[3998], 0x20);
  EXPECT_EQ(text[3999], 0x07);
  const Dac& dac = pc->vga().dac();
  EXPECT_EQ(dac.entry(0x01), (std::array<uint8_t, 3>{0x00, 0x00, 0x2A}));  // blue
  EXPECT_EQ(dac.entry(0x07), (std::array<uint8_t, 3>{0x2A, 0x2A, 0x2A}));
  // In these 6-bit EGA colours bits 0-2 add 2Ah to blue, green and red, and bits 3-5 add 15h to
  // the same three. 14h sets bit 2 (red 2Ah) and bit 4 (green 15h); 38h sets the three weak bits,
  // 3Fh all six. Entry 40h lies past the 64 colours and is black.
  EXPECT_EQ(dac.entry(0x14), (std::array<uint8_t, 3>{0x2A, 0x15, 0x00}));  // brown
  EXPECT_EQ(dac.entry(0x38), (std::array<uint8_t, 3>{0x15, 0x15, 0x15}));
  EXPECT_EQ(dac.entry(0x3F), (std::array<uint8_t, 3>{0x3F, 0x3F, 0x3F}));
  EXPECT_EQ(dac.entry(0x40), (std::array<uint8_t, 3>{0, 0, 0}));
}

TEST_F(VideoBiosTest, DisplayCombinationIsVgaColour) {
  const svga::RealModeCallStruct call = RealModeInt(*pc, 0x10, Ax(0x1A00));
  // AL = 1Ah tells the caller that the function exists; BL = 08h is a VGA with a colour display,
  // and BH = 0 means no second display.
  EXPECT_EQ(call.eax & 0xFF, 0x1Au);
  EXPECT_EQ(call.ebx & 0xFFFF, 0x0008u);
}

TEST_F(VideoBiosTest, WithoutVesaBiosFunction4FLeavesAx) {
  std::string error;
  MachineConfig config;
  config.card = "vga";  // a card without a VESA BIOS
  const std::unique_ptr<VirtualPc> vga_pc = VirtualPc::Create(config, error);
  // An ASSERT, because the loop below dereferences the machine.
  ASSERT_NE(vga_pc, nullptr) << error;
  for (uint32_t ax : {0x4F00u, 0x4F01u, 0x4F02u, 0x4F0Au}) {
    svga::RealModeCallStruct call = Ax(ax);
    // A nonzero BX makes a stray write to it visible. Callers detect VESA by AL = 4Fh on return,
    // so AX must come back as it went in.
    call.ebx = 0x0101;
    call = RealModeInt(*vga_pc, 0x10, call);
    EXPECT_EQ(call.eax, ax);
    EXPECT_EQ(call.ebx, 0x0101u);
  }
}

TEST_F(VideoBiosTest, UnknownFunctionsAndModesChangeNothing) {
  svga::RealModeCallStruct call = Ax(0x5F00);
  call.ebx = 0xFFFF;
  call = RealModeInt(*pc, 0x10, call);
  EXPECT_EQ(call.eax, 0x5F00u);
  EXPECT_EQ(call.ebx, 0xFFFFu);
  // The mode set for 12h is ignored here, so the data area still shows mode 3 from the start of
  // the machine.
  RealModeInt(*pc, 0x10, Ax(0x0012));
  EXPECT_EQ(byteAt(bda::kVideoMode), 0x03);
}

// An extension that answers one function, to show where the VESA BIOS plugs in.
class AnswerExtension : public ServiceExtension {
 public:
  explicit AnswerExtension(uint16_t function) : function_(function) {}
  bool handle(CpuContext& cpu) override {
    // Returning false with the registers untouched hands the call back to the video BIOS. The mask
    // leaves the upper half of EAX out of the comparison.
    if ((cpu.regs.eax & 0xFFFF) != function_) return false;
    cpu.regs.eax = 0x004F;
    return true;
  }

 private:
  uint16_t function_;
};

TEST_F(VideoBiosTest, AnAttachedVesaBiosAnswersFunction4F) {
  AnswerExtension vesa(0x4F00);
  pc->videoBios().setVesaBios(&vesa);
  EXPECT_EQ(RealModeInt(*pc, 0x10, Ax(0x4F00)).eax, 0x004Fu);
  EXPECT_EQ(RealModeInt(*pc, 0x10, Ax(0x4F03)).eax, 0x4F03u);  // what it does not answer
  EXPECT_EQ(RealModeInt(*pc, 0x10, Ax(0x1A00)).eax & 0xFF, 0x1Au);
  // The extension is a local that dies before the fixture's machine does, so the pointer is taken
  // back first.
  pc->videoBios().setVesaBios(nullptr);
}

}  // namespace
}  // namespace vpc
