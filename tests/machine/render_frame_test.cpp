// The renderer on hand-made snapshots. Video memory holds its own address (byte i = i) and
// DAC entry i encodes i in its red and green components, so every pixel says which byte
// of video memory it came from.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "machine/render/renderer.h"

namespace vpc {
namespace {

// Feeds small display snapshots to RenderFrame and checks the frame that comes back. SmallDisplay
// and AddressMemory build a fresh baseline for a test, the test changes a few fields, and
// AddressAt turns a rendered colour back into the memory address it stands for. The parameterised
// suites cover addressing, solid fills and refused sizes; single tests cover the DAC, text and
// empty memory. The memory is 256 bytes because an address must fit in one byte and one DAC index;
// with more, two addresses would give the same colour.
constexpr int kMemoryBytes = 256;

std::vector<uint8_t> AddressMemory() {
  std::vector<uint8_t> memory(kMemoryBytes);
  for (int i = 0; i < kMemoryBytes; ++i) memory[i] = uint8_t(i);
  return memory;
}

// The line is 16 bytes for 8 visible pixels, so confusing the width with the line length shifts
// every row after the first. Fields not set here keep their defaults, and the "plain" case relies
// on those meaning no start offset, no panning and no split.
DisplaySnapshot SmallDisplay() {
  DisplaySnapshot display;
  display.kind = DisplayKind::packed_8bpp;
  display.width = 8;
  display.height = 4;
  display.line_bytes = 16;
  // DAC components hold 6 bits, so an index is split in two: entry 45h gets red 05h and green 01h.
  for (int i = 0; i < 256; ++i) display.dac[i] = {uint8_t(i & 0x3F), uint8_t(i >> 6), 0};
  return display;
}

// Undoes the DAC coding. The renderer widens 6 bits to 8 with the original bits on top, so a shift
// by 2 recovers them: entry 45h is drawn as (14h, 04h), which gives 5 | (1 << 6) = 45h.
int AddressAt(const Frame& frame, int x, int y) {
  const std::array<uint8_t, 3> rgb = frame.pixel(x, y);
  return (rgb[0] >> 2) | ((rgb[1] >> 2) << 6);
}

struct PixelCase {
  const char* name;
  // A plain function pointer, so the lambdas in the case list cannot capture anything.
  void (*setup)(DisplaySnapshot&);
  // Video-memory address of each pixel, rows top to bottom.
  std::array<std::array<int, 8>, 4> expected;
};

class RenderPixelTest : public ::testing::TestWithParam<PixelCase> {};

TEST_P(RenderPixelTest, EveryPixelComesFromTheRightByte) {
  const PixelCase& c = GetParam();
  DisplaySnapshot display = SmallDisplay();
  c.setup(display);
  const std::vector<uint8_t> memory = AddressMemory();
  const Frame frame = RenderFrame(display, memory);
  // The size checks are fatal because the loops below read pixels at fixed coordinates up to
  // (7,3).
  ASSERT_TRUE(frame.graphics);
  ASSERT_EQ(frame.width, 8);
  ASSERT_EQ(frame.height, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(AddressAt(frame, x, y), c.expected[y][x]) << c.name << " at " << x << "," << y;
    }
  }
}

// Builds the expected addresses from the start of each row plus its panning. Panning is given per
// row because a split screen may pan the top part and not the bottom.
std::array<std::array<int, 8>, 4> Rows(std::array<int, 4> row_start, std::array<int, 4> pan) {
  std::array<std::array<int, 8>, 4> rows{};
  for (int y = 0; y < 4; ++y) {
    // The modulo models the wrap at the end of memory: a row starting at 252 shows 252 to 255 and
    // then 0 to 3, and a start of 268 means 12.
    for (int x = 0; x < 8; ++x) rows[y][x] = (row_start[y] + pan[y] + x) % kMemoryBytes;
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Cases, RenderPixelTest,
                         ::testing::Values(PixelCase{"plain", [](DisplaySnapshot&) {},
                                                     Rows({0, 16, 32, 48}, {0, 0, 0, 0})},
                                           PixelCase{"start address",
                                                     [](DisplaySnapshot& d) { d.start_byte = 5; },
                                                     Rows({5, 21, 37, 53}, {0, 0, 0, 0})},
                                           PixelCase{"line offset",
                                                     [](DisplaySnapshot& d) { d.line_bytes = 40; },
                                                     Rows({0, 40, 80, 120}, {0, 0, 0, 0})},
                                           PixelCase{
                                               "panning",
                                               [](DisplaySnapshot& d) { d.pixel_panning = 3; },
                                               Rows({0, 16, 32, 48}, {3, 3, 3, 3})},
                                           PixelCase{"wrap at the end of memory",
                                                     [](DisplaySnapshot& d) { d.start_byte = 220; },
                                                     Rows({220, 236, 252, 268}, {0, 0, 0, 0})},
                                           PixelCase{"line compare",
                                                     [](DisplaySnapshot& d) {
                                                       // A start other than 0 makes the split visible,
                                                       // since the bottom part restarts at byte 0 and not
                                                       // at the start address.
                                                       d.start_byte = 100;
                                                       // The compared line still belongs to the top part:
                                                       // rows 0 and 1 show 100 and 116, and row 2 is the
                                                       // first to restart.
                                                       d.line_compare = 1;
                                                     },
                                                     Rows({100, 116, 0, 16}, {0, 0, 0, 0})},
                                           PixelCase{"split keeps panning",
                                                     [](DisplaySnapshot& d) {
                                                       d.start_byte = 100;
                                                       d.line_compare = 1;
                                                       // Without the compatibility flag the bottom part is
                                                       // panned too, so row 2 begins at byte 2.
                                                       d.pixel_panning = 2;
                                                     },
                                                     Rows({100, 116, 0, 16}, {2, 2, 2, 2})},
                                           PixelCase{
                                               "split ignores panning when compatible",
                                               [](DisplaySnapshot& d) {
                                                 d.start_byte = 100;
                                                 d.line_compare = 1;
                                                 d.pixel_panning = 2;
                                                 // Now panning ends at the split: row 1 begins at 118
                                                 // but row 2 at 0.
                                                 d.panning_compat = true;
                                               },
                                               Rows({100, 116, 0, 16}, {2, 2, 0, 0})},
                                           PixelCase{"line compare on doubled rows",
                                                     [](DisplaySnapshot& d) {
                                                       d.start_byte = 100;
                                                       d.scan_repeat = 2;
                                                       d.line_compare = 2;
                                                     },
                                                     Rows({100, 116, 0, 16}, {0, 0, 0, 0})},
                                           PixelCase{
                                               "line compare zero splits after the first scan line",
                                               [](DisplaySnapshot& d) {
                                                 d.start_byte = 100;
                                                 d.line_compare = 0;
                                               },
                                               Rows({100, 0, 16, 32}, {0, 0, 0, 0})},
                                           PixelCase{"line compare past the screen",
                                                     [](DisplaySnapshot& d) {
                                                       d.start_byte = 100;
                                                       // The largest 10-bit value lies far below the 4
                                                       // visible rows, so no split may occur.
                                                       d.line_compare = 1023;
                                                     },
                                                     Rows({100, 116, 132, 148}, {0, 0, 0, 0})}),
                         [](const ::testing::TestParamInfo<PixelCase>& case_info) {
                           std::string name = case_info.param.name;
                           for (char& c : name) {
                             // GoogleTest accepts letters, digits and underscores in test names,
                             // so the spaces must go. The cast matters because isalnum is
                             // undefined for negative char values.
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

TEST(RenderFrame, DacMaskSelectsTheEntryBeforeThePalette) {
  DisplaySnapshot display = SmallDisplay();
  display.dac_mask = 0x0F;
  // The row starts at 1Ch so that the mask has high bits to remove (1Ch becomes 0Ch), and it
  // crosses into 20h at x = 4, where the index falls back to 0.
  display.start_byte = 0x1C;
  const std::vector<uint8_t> memory = AddressMemory();
  const Frame frame = RenderFrame(display, memory);
  EXPECT_EQ(AddressAt(frame, 0, 0), 0x0C);
  EXPECT_EQ(AddressAt(frame, 3, 0), 0x0F);
  EXPECT_EQ(AddressAt(frame, 4, 0), 0x00);  // byte 20h masked to entry 0
}

TEST(RenderFrame, ComponentsAreWidenedToEightBits) {
  DisplaySnapshot display = SmallDisplay();
  display.dac[0] = {0x3F, 0x20, 0x01};
  const std::vector<uint8_t> memory(kMemoryBytes, 0);
  const Frame frame = RenderFrame(display, memory);
  // Widening repeats the top two bits at the bottom, (c << 2) | (c >> 4): 3Fh gives FFh, 20h gives
  // 80h | 02h = 82h, and 01h gives 04h. Memory is all zero, so even the last pixel uses entry 0.
  EXPECT_EQ(frame.pixel(7, 3), (std::array<uint8_t, 3>{0xFF, 0x82, 0x04}));
}

// One column of 8 by 4 pixels gives a frame as large as the graphics one, so the picture data must
// be present even though the graphics flag is false.
TEST(RenderFrame, TextModeIsDrawnButNotGraphics) {
  DisplaySnapshot display = SmallDisplay();
  display.kind = DisplayKind::text;
  display.text.columns = 1;
  display.text.cell_width = 8;
  display.text.cell_height = 4;
  const Frame frame = RenderFrame(display, AddressMemory());
  EXPECT_FALSE(frame.graphics);
  EXPECT_EQ(frame.rgb.size(), size_t(8 * 4 * 3));
}

struct FillCase {
  DisplayKind kind;
  Blanking blanking;
  std::array<uint8_t, 3> colour;
};

class RenderFillTest : public ::testing::TestWithParam<FillCase> {};

// Memory still holds the address pattern, so a renderer that ignored the blanking or the
// unsupported kind would show varying colours. The overscan case expects index 45h looked up and
// widened: 05h becomes 14h and 01h becomes 04h.
TEST_P(RenderFillTest, WholeFrameIsOneColour) {
  const FillCase c = GetParam();
  DisplaySnapshot display = SmallDisplay();
  display.kind = c.kind;
  display.blanking = c.blanking;
  display.overscan_index = 0x45;  // DAC (05h, 01h, 0)
  const std::vector<uint8_t> memory = AddressMemory();
  const Frame frame = RenderFrame(display, memory);
  ASSERT_TRUE(frame.graphics);
  ASSERT_EQ(frame.rgb.size(), 8u * 4 * 3);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(frame.pixel(x, y), c.colour);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Blanking, RenderFillTest,
    ::testing::Values(FillCase{DisplayKind::packed_8bpp, Blanking::black, {0, 0, 0}},
                      FillCase{DisplayKind::packed_8bpp, Blanking::overscan, {0x14, 0x04, 0}},
                      FillCase{DisplayKind::unsupported, Blanking::none, {0, 0, 0}}));

struct BadSizeCase {
  int width;
  int height;
};

class RenderBadSizeTest : public ::testing::TestWithParam<BadSizeCase> {};

// A refused size gives zero dimensions and no pixel data, not a clipped picture.
TEST_P(RenderBadSizeTest, NonsenseGeometryGivesAnEmptyFrame) {
  const BadSizeCase c = GetParam();
  DisplaySnapshot display = SmallDisplay();
  display.width = c.width;
  display.height = c.height;
  const Frame frame = RenderFrame(display, AddressMemory());
  EXPECT_EQ(frame.width, 0);
  EXPECT_EQ(frame.height, 0);
  EXPECT_TRUE(frame.rgb.empty());
}

// 2^20 by 2^20 is 2^40 pixels, more than a 32-bit product can hold. The 8 by 100000 case is just
// 800,000 pixels, so the height must be refused in its own right.
INSTANTIATE_TEST_SUITE_P(Sizes, RenderBadSizeTest,
                         ::testing::Values(BadSizeCase{0, 4}, BadSizeCase{8, 0}, BadSizeCase{-8, 4},
                                           BadSizeCase{1 << 20, 1 << 20}, BadSizeCase{8, 100000}));

TEST(RenderFrame, EmptyVideoMemoryGivesABlackFrame) {
  DisplaySnapshot display = SmallDisplay();
  // Entry 0 is made white so that a black pixel cannot come from treating missing memory as zero
  // bytes and looking them up. The frame also keeps its width of 8, unlike the refused sizes.
  display.dac[0] = {0x3F, 0x3F, 0x3F};
  const Frame frame = RenderFrame(display, {});
  ASSERT_EQ(frame.width, 8);
  EXPECT_EQ(frame.pixel(0, 0), (std::array<uint8_t, 3>{0, 0, 0}));
}

}  // namespace
}  // namespace vpc
