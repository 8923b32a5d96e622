// Functions 4F06h-4F09h: the logical scan line length and the display start in pixels,
// as the rendered picture shows them, and the palette.
#include <gtest/gtest.h>

#include "machine/cards/generic_vesa_card.h"
#include "machine/vga/vga_registers.h"
#include "vesa_fixture.h"

namespace vpc {
namespace {

using testing::kVbeFailed;
using testing::kVbeInvalidInMode;
using testing::kVbeOk;
using testing::VesaMachine;

// One request to 4F06h and its outcome. For a refused request bytes_per_line is the width the mode
// had before, so the same checks also show that a failure changes nothing.
struct WidthCase {
  uint32_t vram_kb;
  uint16_t mode;
  uint16_t requested;
  uint16_t ax;
  uint16_t bytes_per_line;  // what 4F06h get reports afterwards
};

class LogicalWidthTest : public ::testing::TestWithParam<WidthCase> {};

TEST_P(LogicalWidthTest, SetsOrRefusesTheWidth) {
  const WidthCase& c = GetParam();
  VesaMachine machine("vesa-1window-16k", c.vram_kb);
  ASSERT_EQ(machine.setMode(c.mode), kVbeOk);
  const testing::Vbe set = machine.call(0x4F06, 0x00, c.requested);
  ASSERT_EQ(set.ax, c.ax);
  const testing::Vbe get = machine.call(0x4F06, 0x01);
  ASSERT_EQ(get.ax, kVbeOk);
  // BX counts bytes and CX pixels; they agree because these modes hold one byte per pixel.
  EXPECT_EQ(get.bx, c.bytes_per_line);
  EXPECT_EQ(get.cx, c.bytes_per_line);
  // Integer division drops the part line: 1 MB at 1008 bytes gives 1040 lines.
  EXPECT_EQ(get.dx, c.vram_kb * 1024 / c.bytes_per_line);
  if (c.ax == kVbeOk) {
    EXPECT_EQ(set.bx, c.bytes_per_line);
    EXPECT_EQ(set.cx, c.bytes_per_line);
  }
  // Row 1 of the picture starts where the line length says.
  machine.setVideoByte(c.bytes_per_line, 0x44);
  EXPECT_EQ(machine.pc->renderFrame().pixel(0, 1), machine.colourOf(0x44));
}

// A width must be at least the screen's, and the screen's lines at that width must fit the memory.
// 1001 rounds up to 126 units of 8, or 1008. 2184 x 480 is 1048320, just under 1 MB, while 2192 x
// 480 is 1052160 and fails. 8192 x 400 would fit 4 MB, so there it is the register limit that
// refuses, with its own code.
INSTANTIATE_TEST_SUITE_P(
    Widths, LogicalWidthTest,
    ::testing::Values(WidthCase{1024, 0x103, 1024, kVbeOk, 1024},
                      WidthCase{1024, 0x101, 1001, kVbeOk, 1008},  // up to the 8-byte unit
                      WidthCase{1024, 0x101, 2184, kVbeOk, 2184},  // 480 lines of it fill 1 MB
                      // Too long for the memory, shorter than the screen: the width stays.
                      WidthCase{1024, 0x101, 2192, kVbeFailed, 640},
                      WidthCase{1024, 0x103, 4096, kVbeFailed, 800},
                      WidthCase{1024, 0x103, 640, kVbeFailed, 800},
                      // Past the chip's offset register (1023 units of 8 bytes).
                      WidthCase{4096, 0x100, 8192, 0x024F, 640}));

TEST(VesaLogicalWidth, MaximumIsWhatMemoryAndChipAllow) {
  VesaMachine small("vesa-1window-16k", 1024);
  ASSERT_EQ(small.setMode(0x101), kVbeOk);
  EXPECT_EQ(small.call(0x4F06, 0x03).bx, 2184);  // 1 MB / 480 lines, in whole units
  EXPECT_EQ(small.call(0x4F06, 0x01).bx, 640);   // and the width it had is back
  VesaMachine large("vesa", 4096);
  ASSERT_EQ(large.setMode(0x100), kVbeOk);
  // Memory would allow 10485 bytes for 400 lines, so the chip's limit decides: 1023 units of 8.
  EXPECT_EQ(large.call(0x4F06, 0x03).bx, 8184);
}

// Subfunction 02h takes the length in bytes where 00h takes pixels; at 8 bits per pixel both mean
// 1280.
TEST(VesaLogicalWidth, BytesForm) {
  VesaMachine machine("vesa");
  ASSERT_EQ(machine.setMode(0x101), kVbeOk);
  EXPECT_EQ(machine.call(0x4F06, 0x02, 1280).ax, kVbeOk);
  EXPECT_EQ(machine.call(0x4F06, 0x01).bx, 1280);
}

// With the check off, 4096 is accepted although 1 MB then holds 256 lines, fewer than the 480 on
// screen. The cast is to a reference and throws if the card is of another type.
TEST(VesaLogicalWidth, AnUncheckingBiosReportsTheWidthItWasGiven) {
  VesaMachine machine("vesa-1window-16k", 1024);
  dynamic_cast<GenericVesaCard&>(machine.pc->card())
      .editPersonality()
      .faults.logical_width_unchecked = true;
  ASSERT_EQ(machine.setMode(0x101), kVbeOk);
  EXPECT_EQ(machine.call(0x4F06, 0x00, 4096).ax, kVbeOk);
  const testing::Vbe get = machine.call(0x4F06, 0x01);
  EXPECT_EQ(get.cx, 4096);
  EXPECT_EQ(get.dx, 256);
  // A new mode set forgets it.
  ASSERT_EQ(machine.setMode(0x101), kVbeOk);
  EXPECT_EQ(machine.call(0x4F06, 0x01).cx, 640);
}

// The refusal code depends on the VBE version: the newer card names the wrong mode, the 1.2 card
// reports plain failure. Mode 13h shows that a graphics mode is not enough; it has to be an
// extended one.
TEST(VesaLogicalWidth, OnlyInExtendedModes) {
  VesaMachine vbe2("vesa");
  EXPECT_EQ(vbe2.call(0x4F06, 0x01).ax, kVbeInvalidInMode);  // text mode
  VesaMachine vbe12("vesa-separate-rw");
  EXPECT_EQ(vbe12.call(0x4F06, 0x01).ax, kVbeFailed);  // VBE 1.2 has no code 03h
  ASSERT_EQ(vbe12.setMode(0x13), kVbeOk);
  EXPECT_EQ(vbe12.call(0x4F07, 0x00, 1, 1).ax, kVbeFailed);
}

// A display start in pixels. In the cases below panning is the remainder of x by 4: 383 is 95 x 4
// + 3 and pans by 3, while 8 pans by 0.
struct StartCase {
  uint16_t x;
  uint16_t y;
  uint8_t panning;  // what the attribute controller pans by
};

class DisplayStartTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(DisplayStartTest, MovesTheRenderedPicture) {
  const StartCase& c = GetParam();
  VesaMachine machine("vesa", 1024);
  ASSERT_EQ(machine.setMode(0x101), kVbeOk);
  // Lines of 1024 bytes leave room to move a 640-pixel picture sideways, and 1 MB then holds 1024
  // of them. Start 383, 543 puts the picture's far edges at 1023 both ways.
  ASSERT_EQ(machine.call(0x4F06, 0x00, 1024).ax, kVbeOk);
  const uint32_t offset = uint32_t(c.y) * 1024 + c.x;
  machine.setVideoByte(offset, 0x61);
  machine.setVideoByte(offset + 1024 * 10 + 5, 0x62);

  ASSERT_EQ(machine.call(0x4F07, 0x00, c.x, c.y).ax, kVbeOk);
  const testing::Vbe get = machine.call(0x4F07, 0x01);
  EXPECT_EQ(get.ax, kVbeOk);
  EXPECT_EQ(get.cx, c.x);
  EXPECT_EQ(get.dx, c.y);
  EXPECT_EQ(machine.pc->vga().reg(VgaUnit::attribute, vga::kArHorizontalPanning), c.panning);
  const Frame frame = machine.pc->renderFrame();
  EXPECT_EQ(frame.pixel(0, 0), machine.colourOf(0x61));
  EXPECT_EQ(frame.pixel(5, 10), machine.colourOf(0x62));
}

INSTANTIATE_TEST_SUITE_P(Starts, DisplayStartTest,
                         ::testing::Values(StartCase{0, 0, 0}, StartCase{8, 1, 0},
                                           StartCase{3, 100, 3}, StartCase{383, 543, 3},
                                           StartCase{1023, 0, 3}));

TEST(VesaDisplayStart, BeyondVideoMemoryFails) {
  VesaMachine machine("vesa", 1024);
  ASSERT_EQ(machine.setMode(0x101), kVbeOk);
  EXPECT_EQ(machine.call(0x4F07, 0x00, 0, 1639).ax, kVbeFailed);  // 1639 x 640 > 1 MB
  EXPECT_EQ(machine.call(0x4F07, 0x01).dx, 0);
  EXPECT_EQ(machine.call(0x4F07, 0x05).ax, kVbeFailed);
}

TEST(VesaPalette, SetAndGetInVbeOrder) {
  VesaMachine machine("vesa");
  ASSERT_EQ(machine.setMode(0x101), kVbeOk);
  // Blue, green, red, alignment.
  testing::WriteBytes(*machine.pc, VesaMachine::kBuffer,
                      {0x01, 0x02, 0x03, 0x00, 0x3F, 0x20, 0x10, 0x00});
  ASSERT_EQ(machine.call(0x4F09, 0x00, 2, 0xFE).ax, kVbeOk);
  // The DAC keeps red first, so the buffer's 01 02 03 arrives reversed.
  EXPECT_EQ(machine.pc->vga().dac().entry(0xFE), (std::array<uint8_t, 3>{0x03, 0x02, 0x01}));
  EXPECT_EQ(machine.pc->vga().dac().entry(0xFF), (std::array<uint8_t, 3>{0x10, 0x20, 0x3F}));
  // The filler shows how far the read writes: one entry is four bytes, so byte 4 must still be
  // EEh, and the alignment byte must come back as 0.
  machine.fillBuffer(0xEE, 16);
  ASSERT_EQ(machine.call(0x4F09, 0x01, 1, 0xFF).ax, kVbeOk);
  EXPECT_EQ(machine.bufferDword(0), 0x0010203Fu);
  EXPECT_EQ(machine.bufferByte(4), 0xEE);
  // Two entries from FFh would need entry 256.
  EXPECT_EQ(machine.call(0x4F09, 0x00, 2, 0xFF).ax, kVbeFailed);  // past entry 255
  EXPECT_EQ(machine.call(0x4F09, 0x02, 1, 0).ax, 0x024F);         // no secondary palette
}

// Eight bits are asked for in BH, yet the answer is six. The set call still reports success, so a
// caller has to look at BH and not at AX to learn the width in force.
TEST(VesaPalette, DacWidthIsSixBits) {
  VesaMachine machine("vesa-1window-4k");
  EXPECT_EQ(machine.call(0x4F08, 0x0801).bx >> 8, 6);
  const testing::Vbe set = machine.call(0x4F08, 0x0800);
  EXPECT_EQ(set.ax, kVbeOk);
  EXPECT_EQ(set.bx >> 8, 6);
}

}  // namespace
}  // namespace vpc
