// Function 4F02h and 4F03h: the picture and frame timing of each mode, what bits 14 and 15
// do, the BIOS data area, and the way back to the VGA modes.
#include <gtest/gtest.h>

#include "machine/bios/bios_data_area.h"
#include "machine/cards/generic_vesa_card.h"
#include "machine/vga/standard_palette.h"
#include "vesa_fixture.h"

namespace vpc {
namespace {

using testing::kVbeFailed;
using testing::kVbeOk;
using testing::VesaMachine;

// Sets modes through 4F02h and compares what the machine then shows: the rendered frame, video
// memory, the BIOS data area and the mode that 4F03h reports. Pixels take the path of a program,
// so the mode is set first, then the bank, then the byte is written through the window, and only
// then is the frame rendered. Expected colours are looked up in the DAC of the same machine.
// Refused modes are tried from the initial text mode 03h, which must survive them.
struct ModeCase {
  uint16_t mode;
  int width;
  int height;
  uint8_t bios_mode;
};

class VesaModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(VesaModeTest, ShowsThePictureWrittenThroughTheWindow) {
  const ModeCase& c = GetParam();
  VesaMachine machine("vesa");
  ASSERT_EQ(machine.setMode(c.mode), kVbeOk);

  // A pixel on the last row, reached through window A at the bank that holds it.
  const uint32_t offset = uint32_t(c.height - 1) * uint32_t(c.width) + 7;
  // Shifting by 16 gives the bank because this card has 64 KB granularity. In 640x480 the offset
  // is 479 * 640 + 7 = 306,567, which is bank 4 and byte 44,423 within the window.
  ASSERT_EQ(machine.setBank(0, uint16_t(offset >> 16)), kVbeOk);
  machine.writeWindow(0xA0000 + (offset & 0xFFFF), 0x21);
  machine.writeWindow(0xA0000, 0x22);  // offset 64 KB x bank, top rows of the bank

  const Frame frame = machine.pc->renderFrame();
  ASSERT_TRUE(frame.graphics);
  ASSERT_EQ(frame.width, c.width);
  ASSERT_EQ(frame.height, c.height);
  EXPECT_EQ(frame.pixel(7, c.height - 1), machine.colourOf(0x21));
  const uint32_t bank_start = offset & ~0xFFFFu;
  // The start of a bank rarely falls on the start of a row. In 640x480 bank 4 begins at 262,144,
  // which is row 409, column 384.
  EXPECT_EQ(frame.pixel(int(bank_start % c.width), int(bank_start / c.width)),
            machine.colourOf(0x22));
  // A pixel nobody wrote shows colour 0, since the mode set cleared the memory.
  EXPECT_EQ(frame.pixel(1, 0), machine.colourOf(0));
  EXPECT_EQ(machine.pc->vga().dac().palette(), StandardDacTable());

  const double refresh_hz = machine.pc->vga().timing().refreshHz();
  EXPECT_GE(refresh_hz, 59.0);
  EXPECT_LE(refresh_hz, 71.0);

  // The data area keeps the mode in one byte, where 101h does not fit, so each extended mode has a
  // separate short number there.
  EXPECT_EQ(machine.byte(bda::kVideoMode), c.bios_mode);
  EXPECT_EQ(machine.word(bda::kVideoColumns), c.width / 8);
  // The row count is stored less one, in whole 16-line rows: 600 / 16 gives 37, stored as 36.
  EXPECT_EQ(machine.byte(bda::kVideoRows), c.height / 16 - 1);
  EXPECT_EQ(machine.call(0x4F03).bx, c.mode);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, VesaModeTest,
    ::testing::Values(ModeCase{0x100, 640, 400, 0x60}, ModeCase{0x101, 640, 480, 0x61},
                      ModeCase{0x103, 800, 600, 0x62}, ModeCase{0x105, 1024, 768, 0x63},
                      ModeCase{0x107, 1280, 1024, 0x64}),
    [](const ::testing::TestParamInfo<ModeCase>& case_info) {
      return std::to_string(case_info.param.width) + "x" + std::to_string(case_info.param.height);
    });

TEST(VesaModeSet, ClearsVideoMemoryUnlessBit15IsSet) {
  VesaMachine machine("vesa-1window-4k");
  ASSERT_EQ(machine.setMode(0x101), kVbeOk);
  machine.setVideoByte(0, 0x11);
  // A byte far beyond the 480,000 that 800x600 displays shows whether the clear reaches past the
  // visible picture.
  machine.setVideoByte(1024 * 1024 - 1, 0x12);
  // 8103h is mode 103h with bit 15 set. The same bit comes back from 4F03h and is mirrored in bit
  // 7 of the video control byte.
  ASSERT_EQ(machine.setMode(0x8103), kVbeOk);
  EXPECT_EQ(machine.videoByte(0), 0x11);
  EXPECT_EQ(machine.videoByte(1024 * 1024 - 1), 0x12);
  EXPECT_EQ(machine.call(0x4F03).bx, 0x8103);
  EXPECT_EQ(machine.byte(bda::kVideoControl) & 0x80, 0x80);
  ASSERT_EQ(machine.setMode(0x0103), kVbeOk);
  EXPECT_EQ(machine.videoByte(0), 0);
  EXPECT_EQ(machine.videoByte(1024 * 1024 - 1), 0);
}

TEST(VesaModeSet, Bit14GivesTheLinearFramebufferWhereTheBiosHasOne) {
  VesaMachine machine("vesa");
  ASSERT_EQ(machine.setMode(0x4101), kVbeOk);
  EXPECT_EQ(machine.call(0x4F03).bx, 0x4101);
  // DPMI 0800h maps a physical address range and returns its linear address in BX:CX. The program
  // must use that address, not E0000000h itself.
  svga::CpuRegisters regs = testing::ProgramRegisters(*machine.pc, 0x0800);
  regs.ebx = 0xE000;  // BX:CX = E0000000h
  regs.ecx = 0x0000;
  regs.esi = 0x0040;  // SI:DI = 4 MB
  regs.edi = 0x0000;
  regs = testing::Dpmi(*machine.pc, regs);
  ASSERT_FALSE(testing::Carry(regs));
  // Only the low halves of the registers carry the result, so the upper halves are masked off.
  const uint32_t linear = (regs.ebx & 0xFFFF) << 16 | (regs.ecx & 0xFFFF);
  uint8_t* framebuffer = machine.pc->hostAddress(linear, svga::MemoryAccess::write);
  ASSERT_NE(framebuffer, nullptr);
  framebuffer[479 * 640 + 639] = 0x30;  // the last pixel, 300 KB in: no bank switch needed
  const Frame frame = machine.pc->renderFrame();
  EXPECT_EQ(frame.pixel(639, 479), machine.colourOf(0x30));
  // A framebuffer mode has no windows to bank.
  EXPECT_EQ(machine.setBank(0, 1), testing::kVbeInvalidInMode);
}

TEST(VesaModeSet, Bit14FailsWithoutAFramebuffer) {
  for (const char* card : {"vesa-1window-4k", "vesa-2windows"}) {
    VesaMachine machine(card);
    EXPECT_EQ(machine.setMode(0x4101), kVbeFailed) << card;
    // A refused mode set must leave the machine in the text mode it started in.
    EXPECT_EQ(machine.byte(bda::kVideoMode), 0x03) << card;
  }
  VesaMachine machine("vesa");
  EXPECT_EQ(machine.setMode(0x4013), kVbeFailed);  // the VGA modes have none either
}

TEST(VesaModeSet, ModesTheBiosDoesNotHaveFail) {
  VesaMachine machine("vesa");
  for (uint16_t mode : {0x102, 0x104, 0x10F, 0x1FF, 0x12}) {
    EXPECT_EQ(machine.setMode(mode), kVbeFailed) << std::hex << mode;
  }
  EXPECT_EQ(machine.byte(bda::kVideoMode), 0x03);
  EXPECT_FALSE(machine.pc->renderFrame().graphics);
}

TEST(VesaModeSet, StandardModesGoThroughTheVgaBios) {
  VesaMachine machine("vesa");
  ASSERT_EQ(machine.setMode(0x101), kVbeOk);
  ASSERT_EQ(machine.setMode(0x13), kVbeOk);
  EXPECT_EQ(machine.byte(bda::kVideoMode), 0x13);
  EXPECT_EQ(machine.call(0x4F03).bx, 0x13);
  // The last pixel is at 199 * 320 + 319 = 63,999, inside the 64 KB window, so mode 13h needs no
  // bank switch.
  machine.writeWindow(0xA0000 + 199 * 320 + 319, 0x40);
  Frame frame = machine.pc->renderFrame();
  ASSERT_EQ(frame.width, 320);
  ASSERT_EQ(frame.height, 200);
  EXPECT_EQ(frame.pixel(319, 199), machine.colourOf(0x40));

  ASSERT_EQ(machine.setMode(0x03), kVbeOk);
  EXPECT_FALSE(machine.pc->renderFrame().graphics);
  EXPECT_EQ(machine.call(0x4F03).bx, 0x03);
}

TEST(VesaModeSet, TheVgaBiosModeSetLeavesTheExtendedModeBehind) {
  VesaMachine machine("vesa-2windows");
  ASSERT_EQ(machine.setMode(0x105), kVbeOk);
  ASSERT_EQ(machine.setBank(0, 3), kVbeOk);
  svga::RealModeCallStruct regs{};
  // AH = 00h with mode 03h goes straight to the VGA BIOS, as a program unaware of VESA would do.
  // The VESA state has to be reset on this path too, or the bank of 3 set above would displace the
  // text.
  regs.eax = 0x0003;
  ASSERT_TRUE(machine.pc->simulateRealModeInterrupt(0x10, regs));
  auto& card = dynamic_cast<GenericVesaCard&>(machine.pc->card());
  EXPECT_EQ(card.extensionRegister(0x01), 0x00);  // packed-pixel mode off
  EXPECT_EQ(card.windowBank(VesaWindow::a), 0u);
  EXPECT_FALSE(machine.pc->renderFrame().graphics);
  // The current mode is what the VGA BIOS set, and the 1024x768 functions are gone.
  EXPECT_EQ(machine.call(0x4F03).bx, 0x03);
  // BL = 01h only asks for the scan line length, yet even that is refused outside an extended
  // mode.
  EXPECT_EQ(machine.call(0x4F06, 0x01).ax, testing::kVbeInvalidInMode);
  // Text shows at B8000h from video memory offset 0 again.
  machine.writeWindow(0xB8000, 'A');
  EXPECT_EQ(machine.videoByte(0), 'A');
}

TEST(VesaModeSet, TwoWindowLayoutsOpenBothWindows) {
  VesaMachine machine("vesa-2windows");
  ASSERT_EQ(machine.setMode(0x101), kVbeOk);
  ASSERT_EQ(machine.setBank(1, 2), kVbeOk);
  // Both writes use offset 5 of their window, so only the banks can separate them: window B lands
  // at 2 * 65,536 + 5 and window A, still at bank 0, at 5.
  machine.writeWindow(0xB0000 + 5, 0x51);
  machine.writeWindow(0xA0000 + 5, 0x50);
  EXPECT_EQ(machine.videoByte(2 * 0x10000 + 5), 0x51);
  EXPECT_EQ(machine.videoByte(5), 0x50);
}

}  // namespace
}  // namespace vpc
