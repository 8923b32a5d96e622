// The pixel stream: RGB pixels through the conversion table, row wrap, window crossings,
// and the view.
#include "svga/draw/pixel_stream.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "banking/fake_card.h"
#include "svga/core/graphics_state.h"

namespace draw_test {
namespace {

using svga::gs;

// A table whose every cell gives a distinct-looking index, so a wrong cell shows.
std::unique_ptr<svga::ConversionTable> ScrambledTable() {
  auto table = std::make_unique<svga::ConversionTable>();
  for (int cell = 0; cell < 32768; ++cell) {
    table->index[cell] = static_cast<uint8_t>((cell * 37 + (cell >> 8)) | 1);
  }
  return table;
}

// The table cell of a colour: 5 bits of blue, green, red from the top.
int CellOf(svga::PackedRGB colour) {
  const int red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
  return (blue >> 3) * 1024 + (green >> 3) * 32 + (red >> 3);
}

// The colour of the stream's i-th pixel: each component a multiple of 8 apart.
svga::PackedRGB ColourOf(int i) {
  return static_cast<uint32_t>((i * 8) & 0xFF) | (static_cast<uint32_t>((i * 24) & 0xFF) << 8) |
         (static_cast<uint32_t>((i * 40) & 0xFF) << 16);
}

class PixelStream : public ::testing::TestWithParam<CardShape> {
 protected:
  void SetUp() override {
    table_ = ScrambledTable();
    gs.current_conversion = table_.get();
  }
  void TearDown() override { gs.current_conversion = nullptr; }
  std::unique_ptr<svga::ConversionTable> table_;
};

// A block of rows that crosses window ends, written as one stream, lands where a plain
// loop over the same pixels puts them; only pixels inside the view are written.
TEST_P(PixelStream, WritesRowsAcrossWindowEnds) {
  FakeCard card(GetParam());
  card.Install(1000);  // rows straddle the window ends at varying columns
  gs.viewx1 = 20;
  gs.viewx2 = 200;
  gs.viewy1 = 60;
  gs.viewy2 = 200;
  const int32_t x = 10, y = 50, width = 300, rows = 160;
  std::vector<uint8_t> expected(card.vram.size(), 0);
  for (int i = 0; i < width * rows; ++i) {
    const int32_t px = x + i % width, py = y + i / width;
    if (px >= 20 && px <= 200 && py >= 60 && py <= 200) {
      expected[py * 1000 + px] = table_->index[CellOf(ColourOf(i))];
    }
  }

  EXPECT_EQ(svga::beginPixelRow(x, y, width), gs.w_win_start);
  for (int i = 0; i < width * rows; ++i) svga::putNextPixel(ColourOf(i), 1);

  EXPECT_EQ(card.Screen(), expected);
  EXPECT_TRUE(card.GuardsIntact());
  EXPECT_EQ(card.refused_banks, 0);
}

TEST_P(PixelStream, OutsideTheViewWritesNothingButStillCrossesBanks) {
  FakeCard card(GetParam());
  card.Install(1024);
  gs.viewx2 = gs.viewy2 = -1;                         // an empty view
  const int32_t start_row = gs.bank_size / 1024 - 1;  // the last row of window 0
  svga::beginPixelRow(0, start_row, 1024);
  const int32_t bank_before = gs.w_bank;
  for (int i = 0; i < 2048; ++i) svga::putNextPixel(0xFFFFFF, 1);
  EXPECT_EQ(gs.w_bank, bank_before + gs.banks_per_window);
  EXPECT_EQ(gs.stream_y, start_row + 2);
  const std::vector<uint8_t>& screen = card.Screen();
  EXPECT_TRUE(std::all_of(screen.begin(), screen.end(), [](uint8_t b) { return b == 0; }));
}

TEST_P(PixelStream, BeginMapsTheFirstPixel) {
  FakeCard card(GetParam());
  card.Install(640);
  const int32_t offset = 400 * 640 + 17;
  const int32_t start = svga::beginPixelRow(17, 400, 10);
  EXPECT_LE(start, offset);
  EXPECT_LT(offset, gs.w_win_end);
  EXPECT_EQ(gs.stream_ofs, offset - start);
  EXPECT_EQ(gs.stream_end_x, 27);
}

INSTANTIATE_TEST_SUITE_P(Cards, PixelStream,
                         ::testing::Values(CardShape{1 << 20, 65536, 65536, WindowLayout::single},
                                           CardShape{1 << 20, 65536, 4096, WindowLayout::separate},
                                           CardShape{1 << 20, 32768, 16384, WindowLayout::single}));

TEST(PixelStreamImage, WritesIntoTheImageAndStopsAtItsEnd) {
  auto table = ScrambledTable();
  gs.current_conversion = table.get();
  ImageScreen image(40, 30);
  image.Install();
  svga::beginPixelRow(30, 28, 20);
  // Runs 40 pixels past the image's last row: they must not be written anywhere.
  for (int i = 0; i < 80; ++i) svga::putNextPixel(ColourOf(i), 1);
  std::vector<uint8_t> expected(40 * 30, 0);
  for (int i = 0; i < 80; ++i) {
    const int32_t px = 30 + i % 20, py = 28 + i / 20;
    if (px < 40 && py < 30) expected[py * 40 + px] = table->index[CellOf(ColourOf(i))];
  }
  EXPECT_EQ(image.pixels, expected);
  gs.lib_flags = 0;
  gs.current_conversion = nullptr;
}

}  // namespace
}  // namespace draw_test
