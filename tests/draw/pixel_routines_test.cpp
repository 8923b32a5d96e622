// Single pixels: clipping, the address rule on banked cards, exclusive-or, the RGB forms.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "banking/fake_card.h"
#include "draw/draw_fixture.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/svga256.h"

namespace draw_test {
namespace {

using svga::gs;

// Checks the single-pixel routines by calling them through the global routine table on a simulated
// banked card and comparing the card's memory with plain y * row length + x addressing. Writes and
// reads reach that memory through movable windows, so some tests displace a window first or
// inspect the bank numbers afterwards. The colour tests also lend a conversion table and a palette
// to the global state, which the RGB forms use to turn components into a byte and a byte back into
// components.
constexpr CardShape kCard{512 * 1024, 65536, 4096, WindowLayout::separate};

struct ClipCase {
  std::string name;
  int32_t x, y;
  // Whether the pixel lies in the view, whose edges are inclusive: (100, 200) is written and (101,
  // 200) is not.
  bool written;
};

class PutPixelClip : public ::testing::TestWithParam<ClipCase> {};

TEST_P(PutPixelClip, WritesOnlyInsideTheView) {
  FakeCard card(kCard);
  InstallCard(card, 640);
  SetViewFields({10, 20, 100, 200});
  gs.routines.putPixel(GetParam().x, GetParam().y, 7);
  const std::vector<uint8_t>& screen = card.Screen();
  // Counting over the whole screen also catches a clipped pixel that landed at another address,
  // such as on a neighbouring row.
  const size_t lit = static_cast<size_t>(std::count(screen.begin(), screen.end(), 7));
  EXPECT_EQ(lit, GetParam().written ? 1u : 0u);
  if (GetParam().written) {
    EXPECT_EQ(screen[GetParam().y * 640 + GetParam().x], 7);
  }
}

// Beside the two corners, each side is tried exactly one pixel out, so an edge comparison that is
// off by one fails a case of its own.
INSTANTIATE_TEST_SUITE_P(ViewEdges, PutPixelClip,
                         ::testing::Values(ClipCase{"BottomRightCorner", 100, 200, true},
                                           ClipCase{"TopLeftCorner", 10, 20, true},
                                           ClipCase{"RightOfView", 101, 200, false},
                                           ClipCase{"BelowView", 100, 201, false},
                                           ClipCase{"LeftOfView", 9, 20, false},
                                           ClipCase{"AboveView", 10, 19, false},
                                           ClipCase{"FarNegative", -70000, -5, false}),
                         [](const ::testing::TestParamInfo<ClipCase>& case_info) {
                           return case_info.param.name;
                         });

class PixelsOnScreens : public ::testing::TestWithParam<Screen> {};

TEST_P(PixelsOnScreens, PutAndGetFollowTheAddressRule) {
  FakeCard card(GetParam().card);
  const int32_t bpr = GetParam().bpr;
  InstallCard(card, bpr);
  const int32_t rows = gs.logy;
  // Takes the same writes without any banking; when a random position repeats, the later colour
  // wins in both pictures.
  FlatRaster expected(bpr, rows, card.vram.size());
  Random random(1);
  for (int i = 0; i < 3000; ++i) {
    const int32_t x = random.range(0, bpr - 1), y = random.range(0, rows - 1);
    const uint8_t colour = static_cast<uint8_t>(random.range(1, 255));
    gs.routines.putPixel(x, y, colour);
    expected.put(x, y, colour);
  }
  ASSERT_TRUE(SamePicture(card.Screen(), expected.pixels, bpr));

  // i * 13 alone repeats every 256 bytes, so a read from the wrong bank could return the right
  // value. The added i >> 9 shifts the sequence: the byte 4 KB further on differs by 8.
  for (size_t i = 0; i < card.vram.size(); ++i)
    card.vram[i] = static_cast<uint8_t>(i * 13 + (i >> 9));
  // The memory was changed directly and not through a window, so the card has to reload before the
  // routines read it.
  card.Reload();
  SetViewFields({5, 5, 6, 6});  // reading does not clip
  for (int i = 0; i < 3000; ++i) {
    const int32_t x = random.range(0, bpr - 1), y = random.range(0, rows - 1);
    ASSERT_EQ(gs.routines.getPixel(x, y), card.vram[static_cast<size_t>(y) * bpr + x]);
  }
  EXPECT_TRUE(card.GuardsIntact());
  EXPECT_EQ(card.refused_banks, 0);
}

TEST_P(PixelsOnScreens, ExclusiveOrCombinesWithWhatIsThere) {
  FakeCard card(GetParam().card);
  const int32_t bpr = GetParam().bpr;
  InstallCard(card, bpr);
  for (size_t i = 0; i < card.vram.size(); ++i) card.vram[i] = static_cast<uint8_t>(i * 7);
  // Copied before any pixel is drawn, so pixels hit more than once gather the same chain of
  // exclusive-ors in both pictures.
  std::vector<uint8_t> expected = card.vram;
  card.Reload();
  Random random(2);
  for (int i = 0; i < 3000; ++i) {
    const int32_t x = random.range(0, bpr - 1), y = random.range(0, gs.logy - 1);
    const uint8_t colour = static_cast<uint8_t>(random.range(1, 255));
    // Pull the read window elsewhere, so the byte must be read from the pixel's own bank.
    if (i % 3 == 0) svga::setReadBank(gs.max_bank - gs.banks_per_window + 1);
    gs.routines.xorPixel(x, y, colour);
    expected[static_cast<size_t>(y) * bpr + x] ^= colour;
  }
  EXPECT_TRUE(SamePicture(card.Screen(), expected, bpr));
}

INSTANTIATE_TEST_SUITE_P(Cards, PixelsOnScreens, ::testing::ValuesIn(Screens()), ScreenName);

TEST(ExclusiveOrPixel, MapsBothWindowsOntoThePixelsBank) {
  FakeCard card(kCard);
  InstallCard(card, 640);
  // With 64 KB windows over 4 KB granules, a read window at bank 40 spans banks 40 to 55 and
  // already covers the pixel. The routine is still expected to move it to 46, along with the write
  // window.
  svga::setReadBank(40);
  gs.routines.xorPixel(3, 300, 1);  // offset 192003, bank 46 in 4 KB granules
  EXPECT_EQ(gs.w_bank, 46);
  EXPECT_EQ(gs.r_bank, 46);
}

// Lends both tables to the global state as raw pointers while the fixture owns them. TearDown
// clears the pointers before the members are destroyed, so no later test follows them.
class ColourRoutines : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallCard(card_, 640);
    // Keeps the low byte of the result, so cell 31 holds 158, and cells next to each other hold
    // different bytes.
    for (int cell = 0; cell < 32768; ++cell)
      table_->index[cell] = static_cast<uint8_t>(cell * 5 + 3);
    for (int i = 0; i < 256; ++i) {
      palette_->entry[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                            static_cast<uint8_t>(i * 3), 0xEE};  // flags byte must not show
    }
    gs.current_conversion = table_.get();
    gs.current_palette = palette_.get();
  }
  void TearDown() override {
    gs.current_conversion = nullptr;
    gs.current_palette = nullptr;
  }
  uint8_t ScreenAt(int32_t x, int32_t y) {
    return card_.Screen()[static_cast<size_t>(y) * 640 + x];
  }

  FakeCard card_{kCard};
  std::unique_ptr<svga::ConversionTable> table_ = std::make_unique<svga::ConversionTable>();
  std::unique_ptr<svga::Palette> palette_ = std::make_unique<svga::Palette>();
};

// 255 reduced to five bits is 31, and red fills the lowest five bits of the cell number. In the
// packed form red is the lowest byte.
TEST_F(ColourRoutines, RedGoesThroughCell31) {
  gs.routines.putPixelRgb(600, 400, 255, 0, 0);
  EXPECT_EQ(ScreenAt(600, 400), table_->index[31]);
  gs.routines.putPixelPacked(601, 400, 0xFF);
  EXPECT_EQ(ScreenAt(601, 400), table_->index[31]);
}

TEST_F(ColourRoutines, ComponentsPickTheirCell) {
  struct Case {
    int32_t red, green, blue;
    int cell;
  };
  // The cell is red / 8 + 32 * (green / 8) + 1024 * (blue / 8) in whole numbers. So (16, 255, 100)
  // gives 2 + 992 + 12288 = 13282, and components below 8 all fall into cell 0.
  const Case cases[] = {{0, 0, 0, 0},
                        {8, 0, 0, 1},
                        {0, 8, 0, 32},
                        {0, 0, 8, 1024},
                        {7, 7, 7, 0},
                        {255, 255, 255, 32767},
                        {16, 255, 100, 12 * 1024 + 31 * 32 + 2}};
  int32_t x = 0;
  for (const Case& c : cases) {
    gs.routines.putPixelRgb(x, 10, c.red, c.green, c.blue);
    // The top byte 0xAB carries no colour and must not affect the cell, so both forms have to give
    // the same byte.
    gs.routines.putPixelPacked(
        x, 11, static_cast<uint32_t>(c.red | (c.green << 8) | (c.blue << 16)) | 0xAB000000u);
    EXPECT_EQ(ScreenAt(x, 10), table_->index[c.cell]) << c.red << "," << c.green << "," << c.blue;
    EXPECT_EQ(ScreenAt(x, 11), table_->index[c.cell]);
    ++x;
  }
}

TEST_F(ColourRoutines, RgbFormsClipToTheView) {
  // Both pixels lie one step beyond an inclusive edge. White maps to cell 32767, which holds 254,
  // so a write that was not clipped would show against the zero screen.
  SetViewFields({0, 0, 10, 10});
  gs.routines.putPixelRgb(11, 5, 255, 255, 255);
  gs.routines.putPixelPacked(5, 11, 0xFFFFFF);
  const std::vector<uint8_t>& screen = card_.Screen();
  EXPECT_TRUE(std::all_of(screen.begin(), screen.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(ColourRoutines, ReadingBackGivesThePaletteEntryOutsideTheViewToo) {
  card_.vram[300 * 640 + 500] = 77;
  card_.Reload();
  SetViewFields({0, 0, 10, 10});
  // Entry 77 is red 77, green 255 - 77 = 178 and blue 3 * 77 = 231, with red in the lowest byte.
  // The fourth palette byte must leave the top eight bits zero.
  EXPECT_EQ(gs.routines.getPixelRgb(500, 300), 77u | (178u << 8) | (231u << 16));
  EXPECT_EQ(gs.routines.getPixel(500, 300), 77);
}

TEST_F(ColourRoutines, WithoutTablesNothingIsWrittenAndBlackIsRead) {
  gs.current_conversion = nullptr;
  gs.current_palette = nullptr;
  gs.routines.putPixelRgb(1, 1, 255, 0, 0);
  EXPECT_EQ(ScreenAt(1, 1), 0);
  // A nonzero pixel proves that the black result comes from the absent palette and not from an
  // empty screen.
  card_.vram[0] = 9;
  card_.Reload();
  EXPECT_EQ(gs.routines.getPixelRgb(0, 0), 0u);
}

}  // namespace
}  // namespace draw_test
