// The VESA BIOS's information functions: the controller block of 4F00h in its 1.x and 2.0
// forms, the mode list, the mode information of 4F01h for each window layout, and cards
// without a VESA BIOS.
#include <gtest/gtest.h>

#include <vector>

#include "machine/cards/generic_vesa_card.h"
#include "machine/cpu/real_mode_cpu.h"
#include "vesa_fixture.h"

namespace vpc {
namespace {

using testing::kVbeFailed;
using testing::kVbeOk;
using testing::VesaMachine;

// Calls the information functions of a fresh virtual PC and reads the answer back out of the DOS
// buffer, byte offset by byte offset. The block tests fill the buffer with this sentinel first, so
// a zero found later was written by the BIOS and a sentinel was left alone. The fill comes first,
// then the "VBE2" request where a case makes one, then the call. Strings and the mode list lie
// outside the block, and the helpers reach them through the far pointers stored in it.
constexpr uint8_t kSentinel = 0xA5;

// Puts the request where the BIOS looks for it, in the first four bytes of the buffer. It must run
// after fillBuffer, which would overwrite it, and before 4F00h, which replaces it with "VESA".
void AskForVbe2(VesaMachine& machine) {
  const char* signature = "VBE2";
  for (uint32_t at = 0; at < 4; ++at)
    machine.pc->memory().writeByte(VesaMachine::kBuffer + at, uint8_t(signature[at]));
}

// Walks the words behind the list pointer and leaves the FFFFh terminator out of the result. The
// limit ends the loop when no terminator comes, so a result of exactly limit entries means that
// none was seen in that many words.
std::vector<uint16_t> ModeList(VesaMachine& machine, size_t limit = 64) {
  std::vector<uint16_t> modes;
  // The pointer has its segment in the high word: C0001234h would be C000h * 16 + 1234h = C1234h.
  for (uint32_t at = VesaMachine::Linear(machine.bufferDword(14)); modes.size() < limit; at += 2) {
    const uint16_t mode = machine.word(at);
    if (mode == 0xFFFF) break;
    modes.push_back(mode);
  }
  return modes;
}

// The version and the form of the block are separate fields because a 2.0 BIOS that is not asked
// for "VBE2" reports 0200h in the short block. The modes are compared in order, not as a set.
struct ControllerCase {
  const char* card;
  uint32_t vram_kb;
  bool ask_vbe2;
  uint16_t version;
  bool vbe2_block;
  std::vector<uint16_t> modes;
};

class ControllerInfoTest : public ::testing::TestWithParam<ControllerCase> {};

TEST_P(ControllerInfoTest, WritesTheBlockOfItsVersion) {
  const ControllerCase& c = GetParam();
  VesaMachine machine(c.card, c.vram_kb);
  machine.fillBuffer(kSentinel);
  if (c.ask_vbe2) AskForVbe2(machine);
  ASSERT_EQ(machine.call(0x4F00).ax, kVbeOk);

  EXPECT_EQ(machine.bufferByte(0), 'V');
  EXPECT_EQ(machine.bufferByte(1), 'E');
  EXPECT_EQ(machine.bufferByte(2), 'S');
  EXPECT_EQ(machine.bufferByte(3), 'A');
  EXPECT_EQ(machine.bufferWord(4), c.version);
  const VesaPersonality& personality = *machine.pc->card().vesaPersonality();
  EXPECT_EQ(machine.string(machine.bufferDword(6)), personality.oem_string);
  EXPECT_EQ(machine.bufferDword(10), 0u);  // fixed 6-bit DAC, VGA compatible
  // Memory is counted in 64 KB units, so 4096 KB reads as 64 and 512 KB as 8.
  EXPECT_EQ(machine.bufferWord(18), c.vram_kb / 64);
  EXPECT_EQ(ModeList(machine), c.modes);

  if (c.vbe2_block) {
    EXPECT_EQ(machine.bufferWord(20), 0x0100);
    EXPECT_EQ(machine.string(machine.bufferDword(22)), "Virtual PC");
    EXPECT_EQ(machine.string(machine.bufferDword(26)), "Generic SVGA");
    EXPECT_EQ(machine.string(machine.bufferDword(30)), "Rev. 1.00");
    // After the sentinel fill, zeros up to byte 511 show that the BIOS wrote the whole 512-byte
    // block.
    for (uint32_t at = 34; at < 512; ++at) ASSERT_EQ(machine.bufferByte(at), 0) << at;
  } else {
    // The 256-byte block: reserved bytes zero, the caller's memory beyond it untouched.
    for (uint32_t at = 20; at < 256; ++at) ASSERT_EQ(machine.bufferByte(at), 0) << at;
    for (uint32_t at = 256; at < 512; ++at) ASSERT_EQ(machine.bufferByte(at), kSentinel) << at;
  }
}

// Mode 107h needs 1280 * 1024 = 1,310,720 bytes, so a 1024 KB card drops it. With 512 KB (524,288
// bytes) mode 105h goes too, at 786,432 bytes, while 103h still fits with 480,000.
const std::vector<uint16_t> kAllModes = {0x100, 0x101, 0x103, 0x105, 0x107, 0x03, 0x13};

INSTANTIATE_TEST_SUITE_P(
    Cards, ControllerInfoTest,
    ::testing::Values(
        ControllerCase{"vesa", 4096, true, 0x0200, true, kAllModes},
        // A 2.0 BIOS not asked for "VBE2" hands out the old block, still as version 2.0.
        ControllerCase{"vesa", 4096, false, 0x0200, false, kAllModes},
        // A 1.2 BIOS knows nothing of "VBE2".
        ControllerCase{
            "vesa-1window-4k", 1024, true, 0x0102, false, {0x100, 0x101, 0x103, 0x105, 0x03, 0x13}},
        // Only the modes the memory holds are listed.
        ControllerCase{
            "vesa-reversed-rw", 512, true, 0x0200, true, {0x100, 0x101, 0x103, 0x03, 0x13}},
        ControllerCase{"vesa-2windows", 2048, false, 0x0200, false, kAllModes}),
    [](const ::testing::TestParamInfo<ControllerCase>& case_info) {
      // The index serves as the name because card names contain hyphens, which GoogleTest does not
      // accept, and "vesa" occurs twice.
      return "case" + std::to_string(case_info.index);
    });

TEST(VesaInfo, PlainVgaAnswersNoVesaFunction) {
  VesaMachine machine("vga");
  machine.fillBuffer(kSentinel);
  for (uint16_t function : {0x4F00, 0x4F01, 0x4F02, 0x4F03, 0x4F05, 0x4F0A}) {
    // AX coming back unchanged means that nobody handled the call. 101h is passed in BX for 4F02h
    // and in CX for 4F01h, so both get a mode number that a VESA card would know.
    EXPECT_EQ(machine.call(function, 0x101, 0x101).ax, function) << std::hex << function;
  }
  EXPECT_EQ(machine.bufferByte(0), kSentinel);
}

TEST(VesaInfo, FunctionsTheBiosDoesNotHaveLeaveAxAlone) {
  VesaMachine machine("vesa-1window-4k");
  // 4F04h exists in no BIOS here; 4F09h and 4F0Ah are VBE 2.0.
  for (uint16_t function : {0x4F04, 0x4F09, 0x4F0A, 0x4F0B}) {
    EXPECT_EQ(machine.call(function).ax, function) << std::hex << function;
  }
}

TEST(VesaInfo, AModeListWithoutTerminatorRunsOnPastWhatACallerCopies) {
  VesaMachine machine("vesa");
  // The personality is edited before 4F00h, so that the call builds its list with the fault on.
  // The cast to a reference throws if the card is of another type.
  dynamic_cast<GenericVesaCard&>(machine.pc->card())
      .editPersonality()
      .faults.mode_list_unterminated = true;
  ASSERT_EQ(machine.call(0x4F00).ax, kVbeOk);
  const std::vector<uint16_t> words = ModeList(machine, 256);
  ASSERT_EQ(words.size(), 256u) << "an FFFFh came within 256 entries";
  // The real modes still come first. Taking seven entries is within bounds because the size was
  // asserted above.
  EXPECT_EQ(std::vector<uint16_t>(words.begin(), words.begin() + 7), kAllModes);
}

TEST(VesaInfo, BufferOutsideRamIsRefused) {
  VesaMachine machine("vesa");
  // The registers are filled by hand because VesaMachine::call always points ES:DI at the DOS
  // buffer.
  svga::RealModeCallStruct regs{};
  regs.eax = 0x4F00;
  regs.es = 0xC000;  // the video ROM
  // The interrupt itself is carried out and returns true; the refusal shows only in AX.
  ASSERT_TRUE(machine.pc->simulateRealModeInterrupt(0x10, regs));
  EXPECT_EQ(uint16_t(regs.eax), kVbeFailed);
  // 55h is the first byte of the ROM signature; a block written here would have put a 'V' in its
  // place.
  EXPECT_EQ(machine.byte(0xC0000), 0x55);
}

// In the window attributes bit 0 means the window exists, bit 1 that it can be read and bit 2 that
// it can be written. So 07h is read and write, 05h write only, 03h read only, and 01h a window
// that claims neither.
struct ModeInfoCase {
  const char* card;
  uint16_t mode;
  uint8_t a_attributes, b_attributes;
  uint16_t granularity_kb;
  uint16_t a_segment, b_segment;
  uint16_t width, height;
  bool framebuffer;
};

class ModeInfoTest : public ::testing::TestWithParam<ModeInfoCase> {};

TEST_P(ModeInfoTest, DescribesTheModeAndItsWindows) {
  const ModeInfoCase& c = GetParam();
  VesaMachine machine(c.card);
  machine.fillBuffer(kSentinel);
  ASSERT_EQ(machine.call(0x4F01, 0, c.mode).ax, kVbeOk);
  const uint16_t attributes = machine.bufferWord(0);
  // The mask leaves out bit 7, the framebuffer bit, which depends on the card and is checked next.
  EXPECT_EQ(attributes & 0x7F, 0x1B);  // supported, extended information, colour, graphics
  EXPECT_EQ((attributes & 0x80) != 0, c.framebuffer);
  EXPECT_EQ(machine.bufferByte(2), c.a_attributes);
  EXPECT_EQ(machine.bufferByte(3), c.b_attributes);
  EXPECT_EQ(machine.bufferWord(4), c.granularity_kb);
  EXPECT_EQ(machine.bufferWord(6), 64);
  EXPECT_EQ(machine.bufferWord(8), c.a_segment);
  EXPECT_EQ(machine.bufferWord(10), c.b_segment);
  EXPECT_EQ(machine.bufferWord(16), c.width);  // bytes per scan line
  EXPECT_EQ(machine.bufferWord(18), c.width);
  EXPECT_EQ(machine.bufferWord(20), c.height);
  EXPECT_EQ(machine.bufferByte(24), 1);  // planes
  EXPECT_EQ(machine.bufferByte(25), 8);
  EXPECT_EQ(machine.bufferByte(27), 4);  // packed pixel
  const uint32_t vram = machine.pc->videoMemoryKb() * 1024;
  // The field holds the number of extra pages, one less than the pages that fit. With 4096 KB and
  // 640x480, 4,194,304 / 307,200 gives 13 whole pages, stored as 12.
  EXPECT_EQ(machine.bufferByte(29), vram / (uint32_t(c.width) * c.height) - 1);
  EXPECT_EQ(machine.bufferDword(40), c.framebuffer ? 0xE0000000u : 0u);
  // Nothing past the 256-byte block.
  EXPECT_EQ(machine.bufferByte(256), kSentinel);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ModeInfoTest,
    ::testing::Values(
        ModeInfoCase{"vesa", 0x101, 0x07, 0x00, 64, 0xA000, 0x0000, 640, 480, true},
        ModeInfoCase{"vesa-1window-4k", 0x100, 0x07, 0x00, 4, 0xA000, 0x0000, 640, 400, false},
        ModeInfoCase{"vesa-1window-16k", 0x103, 0x07, 0x00, 16, 0xA000, 0x0000, 800, 600, false},
        ModeInfoCase{"vesa-2windows", 0x105, 0x07, 0x07, 64, 0xA000, 0xB000, 1024, 768, false},
        ModeInfoCase{"vesa-separate-rw", 0x101, 0x05, 0x03, 64, 0xA000, 0xA000, 640, 480, false},
        ModeInfoCase{"vesa-reversed-rw", 0x101, 0x03, 0x05, 64, 0xA000, 0xA000, 640, 480, false},
        ModeInfoCase{"vesa-a-rw-b-ro", 0x101, 0x07, 0x03, 4, 0xA000, 0xA000, 640, 480, false},
        ModeInfoCase{"vesa-inconsistent", 0x101, 0x07, 0x01, 64, 0xA000, 0xA000, 640, 480, false}),
    [](const ::testing::TestParamInfo<ModeInfoCase>& case_info) {
      return "case" + std::to_string(case_info.index);
    });

TEST(VesaModeInfo, AModeTooLargeForTheMemoryIsNotSupported) {
  VesaMachine machine("vesa-1window-4k", 512);
  ASSERT_EQ(machine.call(0x4F01, 0, 0x105).ax, kVbeOk);
  // The call succeeds even so: a program has to test bit 0 of the attributes as well as AX before
  // it sets the mode.
  EXPECT_EQ(machine.bufferWord(0) & 0x01, 0);
  EXPECT_EQ(machine.setMode(0x105), kVbeFailed);
}

TEST(VesaModeInfo, UnknownModesFail) {
  VesaMachine machine("vesa");
  for (uint16_t mode : {0x102, 0x110, 0x12, 0x00}) {
    EXPECT_EQ(machine.call(0x4F01, 0, mode).ax, kVbeFailed) << std::hex << mode;
  }
}

TEST(VesaModeInfo, StandardVgaModesAreDescribedToo) {
  VesaMachine machine("vesa");
  ASSERT_EQ(machine.call(0x4F01, 0, 0x13).ax, kVbeOk);
  // The whole word is compared, so bit 7 must be clear: mode 13h offers no framebuffer even on a
  // card that has one for 101h.
  EXPECT_EQ(machine.bufferWord(0), 0x1B);
  EXPECT_EQ(machine.bufferWord(18), 320);
  EXPECT_EQ(machine.bufferWord(20), 200);
  EXPECT_EQ(machine.bufferByte(25), 8);
  ASSERT_EQ(machine.call(0x4F01, 0, 0x03).ax, kVbeOk);
  EXPECT_EQ(machine.bufferWord(0) & 0x10, 0);  // text
  EXPECT_EQ(machine.bufferWord(8), 0xB800);
}

TEST(VesaModeInfo, WindowFunctionIsAFarRoutineThatSwitchesBanks) {
  VesaMachine machine("vesa-1window-4k");
  ASSERT_EQ(machine.call(0x4F01, 0, 0x101).ax, kVbeOk);
  // The far pointer at offset 12 lets a program switch banks without an interrupt. It is split
  // into segment and offset for the call below.
  const uint32_t function = machine.bufferDword(12);
  ASSERT_EQ(machine.setMode(0x101), kVbeOk);
  CpuContext cpu;
  cpu.regs.ebx = 0x0000;  // set window A
  cpu.regs.edx = 5;
  ASSERT_TRUE(machine.pc->realModeCpu().callFar(uint16_t(function >> 16), uint16_t(function), cpu));
  EXPECT_EQ(machine.call(0x4F05, 0x0100).dx, 5);
  machine.writeWindow(0xA0000, 0x3C);
  // Bank 5 starts at 5 * 4096 = 20,480 because this card moves its window in 4 KB steps.
  EXPECT_EQ(machine.videoByte(5 * 4096), 0x3C);
}

}  // namespace
}  // namespace vpc
