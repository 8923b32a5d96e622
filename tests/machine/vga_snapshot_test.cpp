// The display parameters the core hands to the renderer.
#include <gtest/gtest.h>

#include "tests/machine/vga_fixture.h"

namespace vpc::testing {
namespace {

// The 400 scan lines of the mode become 200 rows shown twice. The line length comes from CR13:
// 0x28 * 2 * 4 bytes is 320.
TEST(VgaSnapshot, Mode13hIs320x200PackedWithDoubledRows) {
  VgaMachine pc;
  ASSERT_TRUE(pc.core.loadStandardMode(0x13));
  const DisplaySnapshot display = pc.core.snapshot();
  EXPECT_EQ(display.kind, DisplayKind::packed_8bpp);
  EXPECT_EQ(display.width, 320);
  EXPECT_EQ(display.height, 200);
  EXPECT_EQ(display.scan_repeat, 2);
  EXPECT_EQ(display.start_byte, 0u);
  EXPECT_EQ(display.line_bytes, 320u);
  EXPECT_EQ(display.pixel_panning, 0);
  EXPECT_GE(display.line_compare, 399);  // 3FFh: no split
  EXPECT_EQ(display.blanking, Blanking::none);
}

TEST(VgaSnapshot, Mode03hIsText) {
  VgaMachine pc;
  ASSERT_TRUE(pc.core.loadStandardMode(0x03));
  EXPECT_EQ(pc.core.snapshot().kind, DisplayKind::text);
}

// Clearing GR05 removes the 256-colour shift while graphics stays on. The snapshot reports this as
// unsupported instead of drawing it as packed pixels.
TEST(VgaSnapshot, GraphicsWithoutThe256ColourShiftIsNotShown) {
  VgaMachine pc;
  ASSERT_TRUE(pc.core.loadStandardMode(0x13));
  pc.core.setReg(VgaUnit::graphics, 0x05, 0x00);  // planar shift mode
  EXPECT_EQ(pc.core.snapshot().kind, DisplayKind::unsupported);
}

// The two CRTC registers that choose the addressing mode, and the bytes one address unit should
// then cover.
struct AddressingCase {
  uint8_t cr14;
  uint8_t cr17;
  uint32_t unit_bytes;
};

class VgaAddressUnitTest : public ::testing::TestWithParam<AddressingCase> {};

TEST_P(VgaAddressUnitTest, StartAndOffsetScaleWithTheAddressingMode) {
  const AddressingCase c = GetParam();
  VgaMachine pc;
  ASSERT_TRUE(pc.core.loadStandardMode(0x13));
  // CR0C and CR0D are the high and low bytes of the start address, 0x1234. With 4-byte units it
  // becomes byte 0x48D0, and a line is 0x50 * 2 * 4 = 640 bytes.
  pc.outIndexed(0x3D4, 0x0C, 0x12);
  pc.outIndexed(0x3D4, 0x0D, 0x34);
  pc.outIndexed(0x3D4, 0x13, 0x50);
  pc.outIndexed(0x3D4, 0x14, c.cr14);
  pc.outIndexed(0x3D4, 0x17, c.cr17);
  EXPECT_EQ(pc.core.startAddress(), 0x1234u);
  EXPECT_EQ(pc.core.lineOffset(), 0x50u);
  const DisplaySnapshot display = pc.core.snapshot();
  EXPECT_EQ(display.start_byte, 0x1234u * c.unit_bytes);
  EXPECT_EQ(display.line_bytes, 0x50u * 2 * c.unit_bytes);
}

// Bit 6 of CR14 selects doublewords and wins over CR17, so the first two rows both give 4. With it
// clear, bit 6 of CR17 decides between words (0xA3) and bytes (0xE3).
INSTANTIATE_TEST_SUITE_P(Cr14Cr17, VgaAddressUnitTest,
                         ::testing::Values(AddressingCase{0x40, 0xA3, 4},
                                           AddressingCase{0x40, 0xE3, 4},
                                           AddressingCase{0x00, 0xA3, 2},
                                           AddressingCase{0x00, 0xE3, 1}));

struct PanningCase {
  uint8_t ar13;
  int pixels;
};

class VgaPanningTest : public ::testing::TestWithParam<PanningCase> {};

TEST_P(VgaPanningTest, Mode13hPansInHalfPixelSteps) {
  const PanningCase c = GetParam();
  VgaMachine pc;
  ASSERT_TRUE(pc.core.loadStandardMode(0x13));
  pc.in(0x3DA);
  // Index 13h is sent with the palette source bit, so the display stays on while the panning
  // changes.
  pc.out(0x3C0, 0x33);
  pc.out(0x3C0, c.ar13);
  EXPECT_EQ(pc.core.snapshot().pixel_panning, c.pixels);
}

// The low three bits are halved and rounded down: 7 gives 3, and 8 gives 0.
INSTANTIATE_TEST_SUITE_P(Ar13, VgaPanningTest,
                         ::testing::Values(PanningCase{0, 0}, PanningCase{1, 0}, PanningCase{2, 1},
                                           PanningCase{4, 2}, PanningCase{6, 3}, PanningCase{7, 3},
                                           PanningCase{8, 0}));

// CR18 holds the low eight bits, CR07 bit 4 adds 0x100 and CR09 bit 6 adds 0x200. CR07 can be
// written here even under the CR11 protection, because bit 4 is exempt from it.
TEST(VgaSnapshot, LineCompareGathersItsThreeParts) {
  VgaMachine pc;
  ASSERT_TRUE(pc.core.loadStandardMode(0x13));
  pc.outIndexed(0x3D4, 0x18, 0x90);
  pc.outIndexed(0x3D4, 0x07, 0x0F);  // bit 4 clear: line compare bit 8 = 0
  pc.outIndexed(0x3D4, 0x09, 0x01);  // bit 6 clear: bit 9 = 0
  EXPECT_EQ(pc.core.snapshot().line_compare, 0x90);
  pc.outIndexed(0x3D4, 0x07, 0x1F);
  EXPECT_EQ(pc.core.snapshot().line_compare, 0x190);
  pc.outIndexed(0x3D4, 0x09, 0x41);
  EXPECT_EQ(pc.core.snapshot().line_compare, 0x390);
}

TEST(VgaSnapshot, BlankingFromScreenOffAndPaletteSource) {
  VgaMachine pc;
  ASSERT_TRUE(pc.core.loadStandardMode(0x13));
  pc.in(0x3DA);
  pc.out(0x3C0, 0x11);  // index AR11 with the palette source bit clear
  pc.out(0x3C0, 0x05);
  DisplaySnapshot display = pc.core.snapshot();
  EXPECT_EQ(display.blanking, Blanking::overscan);
  EXPECT_EQ(display.overscan_index, 0x05);
  // The data write returned the flip-flop to the index state, so this is an index with the palette
  // source bit set, and the picture comes back.
  pc.out(0x3C0, 0x20);
  EXPECT_EQ(pc.core.snapshot().blanking, Blanking::none);
  // Bit 5 of SR01 turns the screen off. This gives black, not the overscan colour, even though the
  // palette source is on.
  pc.outIndexed(0x3C4, 0x01, 0x21);
  EXPECT_EQ(pc.core.snapshot().blanking, Blanking::black);
}

TEST(VgaSnapshot, CardExtensionsWidenTheCrtcFields) {
  ExtensionCard card;
  card.extensions.start_address_high = 0x30000;
  card.extensions.offset_high = 0x100;
  card.extensions.vertical_display_end_high = 0x400;
  card.extensions.line_compare_high = 0x400;
  card.extensions.packed_pixel_8bpp = true;
  VgaMachine pc(&card);
  ASSERT_TRUE(pc.core.loadStandardMode(0x13));
  // Bit 6 stays set to keep line compare at 0x3FF, while the cleared low bits end the row
  // doubling.
  pc.core.setReg(VgaUnit::crtc, 0x09, 0x40);  // no row repeat
  pc.core.setReg(VgaUnit::crtc, 0x14, 0x00);
  pc.core.setReg(VgaUnit::crtc, 0x17, 0xE3);  // byte mode: one byte per address unit
  pc.core.setReg(VgaUnit::crtc, 0x0D, 0x10);
  EXPECT_EQ(pc.core.startAddress(), 0x30010u);
  // The card's 0x100 joins the 0x28 of the mode. In byte mode a line is then 0x128 * 2 = 0x250
  // bytes.
  EXPECT_EQ(pc.core.lineOffset(), 0x128u);
  const DisplaySnapshot display = pc.core.snapshot();
  EXPECT_EQ(display.kind, DisplayKind::packed_8bpp);
  EXPECT_EQ(display.width, 640);  // one pixel per dot
  EXPECT_EQ(display.start_byte, 0x30010u);
  EXPECT_EQ(display.line_bytes, 0x250u);
  // The extra display end bit adds 1024 lines to the usual 400.
  EXPECT_EQ(display.height, 400 + 0x400);
  EXPECT_EQ(display.line_compare, 0x3FF + 0x400);
}

// Unit 0x10001 times 4 is byte 0x40004. Video memory ends at 0x40000, so the start wraps to byte
// 4.
TEST(VgaSnapshot, StartBeyondVideoMemoryWraps) {
  ExtensionCard card;
  card.extensions.start_address_high = 0x10000;  // 64K units of 4 bytes: exactly 256 KB
  VgaMachine pc(&card);
  ASSERT_TRUE(pc.core.loadStandardMode(0x13));
  pc.core.setReg(VgaUnit::crtc, 0x0D, 0x01);
  EXPECT_EQ(pc.core.snapshot().start_byte, 4u);
}

}  // namespace
}  // namespace vpc::testing
