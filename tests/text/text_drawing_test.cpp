// Text in the seven styles: what each returns, which glyph routine each cell goes
// through, the background fill, the colours and the pattern origin along the text.
#include "svga/text/text_drawing.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "banking/fake_card.h"
#include "draw/draw_fixture.h"
#include "draw/image_block.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/svga256.h"
#include "text/font_builder.h"

namespace text_test {
namespace {

using svga::gs;

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 32;

// 'A' is a full 4 x 4 block, 'B' one dot; the cell is 4 x 4.
FontSpec Spec() {
  // A cell of 4 and a spacing of 1 make the advance 5, which the positions in the tests rest on.
  // The one layer is red 0xF8 at intensity 0x80, so shading halves a colour.
  return {.cell_width = 4,
          .cell_height = 4,
          .first_char = 'A',
          .spacing = 1,
          .layers = {0x80000000u | 0x0000F8u}};
}
// 0x20 draws four pixels, and 0xA0 goes to the next row and draws four more. 'A' is the first
// character, so it is glyph 0 and 'B' is glyph 1.
const std::vector<std::vector<uint8_t>> kGlyphs = {{0x20, 0xA0, 0xA0, 0xA0, 0xE0}, {0x00, 0xE0}};

struct Call {
  // Tells which routine was called: true for drawGlyph, false for drawGlyphClipped.
  bool fast;
  int32_t x, y;
  uint32_t glyph;
  int32_t colour, mode;
};

class TextDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    screen_.Install();
    svga::InstallSvga256Routines();
    current_ = this;
    for (int cell = 0; cell < 32768; ++cell) table_->index[cell] = static_cast<uint8_t>(cell % 251);
    palette_->entry[6] = {200, 100, 40, 0};
    gs.current_conversion = table_.get();
    gs.current_palette = palette_.get();
  }
  void TearDown() override {
    gs = svga::GraphicsState{};
    current_ = nullptr;
  }
  // Swaps both glyph routines for recorders, so a test sees the calls but gets no pixels. The
  // lambdas must become plain function pointers and can capture nothing, hence current_. The casts
  // to int16_t bring negative coordinates back out of the packed words.
  void Record() {
    gs.routines.drawGlyph = [](int32_t xc, int32_t ym, uint32_t g, const svga::Font*) {
      current_->calls_.push_back({true, static_cast<int16_t>(xc), static_cast<int16_t>(ym), g,
                                  (xc >> 16) & 0xFF, (ym >> 16) & 0xFF});
      return 0;
    };
    gs.routines.drawGlyphClipped = [](int32_t xc, int32_t ym, uint32_t g, const svga::Font*) {
      current_->calls_.push_back({false, static_cast<int16_t>(xc), static_cast<int16_t>(ym), g,
                                  (xc >> 16) & 0xFF, (ym >> 16) & 0xFF});
      return 0;
    };
  }
  uint8_t At(int32_t x, int32_t y) const {
    return screen_.pixels[static_cast<size_t>(y) * kWidth + x];
  }

  draw_test::ImageScreen screen_{kWidth, kHeight};
  OwnedFont font_{Spec(), kGlyphs};
  std::vector<Call> calls_;
  std::unique_ptr<svga::ConversionTable> table_ = std::make_unique<svga::ConversionTable>();
  std::unique_ptr<svga::Palette> palette_ = std::make_unique<svga::Palette>();
  static inline TextDrawing* current_ = nullptr;
};

TEST_F(TextDrawing, ResultsOfRefusedAndInvisibleTexts) {
  svga::Font* f = font_.font();
  // A 4-bit tile, which the pattern form refuses with -2, apart from the -1 for a missing font,
  // text or routine.
  draw_test::ImageBlock four_bit(2, 2, 4);
  EXPECT_EQ(svga::DrawFontText(nullptr, 0, 0, "A"), -1);
  EXPECT_EQ(svga::DrawFontText(f, 0, 0, nullptr), -1);
  EXPECT_EQ(svga::DrawText(0, 0, "A"), -1);  // no current font
  EXPECT_EQ(svga::DrawFontTextPattern(f, 0, 0, "A", four_bit.record(), 0, 0), -2);
  Record();
  // A small view inside the screen, so that text outside it would still have real pixels to land
  // on.
  gs.viewx1 = 10, gs.viewy1 = 10, gs.viewx2 = 40, gs.viewy2 = 20;
  EXPECT_EQ(svga::DrawFontTextColour(f, 12, 21, "AB", 3), 0);  // one row below the view
  EXPECT_EQ(svga::DrawFontTextColour(f, 12, 5, "AB", 3), 0);   // y + cell height < viewy1
  EXPECT_EQ(svga::DrawFontTextColour(f, 41, 12, "AB", 3), 0);  // right of the view
  EXPECT_TRUE(calls_.empty());
  // Comes last because it removes the recorder. The text is visible this time, so the missing
  // routine is reached and gives -1 where invisible text gives 0.
  gs.routines.drawGlyph = nullptr;
  EXPECT_EQ(svga::DrawFontTextColour(f, 12, 12, "A", 3), -1);
}

TEST_F(TextDrawing, CellsTouchingTheRightEdgeUseTheFastRoutine) {
  Record();
  gs.viewx1 = 0, gs.viewy1 = 0, gs.viewx2 = 20, gs.viewy2 = 20;
  // Advance 5: cells at 11, 16 (16 + 4 = viewx2: fast) and 21 (past the view: not drawn).
  EXPECT_EQ(svga::DrawFontTextColour(font_.font(), 11, 16, "ABA", 9), 21);
  ASSERT_EQ(calls_.size(), 2u);
  EXPECT_TRUE(calls_[0].fast);
  EXPECT_TRUE(calls_[1].fast);
  EXPECT_EQ(calls_[1].glyph, 1u);
  EXPECT_EQ(calls_[1].colour, 9);
  EXPECT_EQ(calls_[1].mode, 2);
  calls_.clear();
  svga::DrawFontTextColour(font_.font(), 12, 16, "AB", 9);  // 17 + 4 > viewx2; y + 4 = viewy2
  ASSERT_EQ(calls_.size(), 2u);
  EXPECT_TRUE(calls_[0].fast);
  EXPECT_FALSE(calls_[1].fast);
  calls_.clear();
  // Here the bottom edge decides: 17 + 4 = 21 lies past 20, so the cell is clipped although it
  // fits across. Shaded text also shows up as mode 1.
  svga::DrawFontTextShaded(font_.font(), 2, 17, "A", 9);  // y + 4 > viewy2
  EXPECT_FALSE(calls_.at(0).fast);
  EXPECT_EQ(calls_[0].mode, 1);
}

TEST_F(TextDrawing, CharactersLeftOfTheViewArePassedOverWithTheSameFinalX) {
  Record();
  gs.viewx1 = 20, gs.viewy1 = 0, gs.viewx2 = 63, gs.viewy2 = 31;
  // Skipped characters still count their advance: 1 + 6 * 5 = 31, the same as if each had been
  // drawn.
  EXPECT_EQ(svga::DrawFontText(font_.font(), 1, 2, "AAAAAB"), 31);
  // Cells at 1, 6, 11 end before 20 - 4; 16 reaches into the view (clipped), 21 and 26 fast.
  ASSERT_EQ(calls_.size(), 3u);
  EXPECT_EQ(calls_[0].x, 16);
  EXPECT_FALSE(calls_[0].fast);
  EXPECT_TRUE(calls_[1].fast);
  EXPECT_EQ(calls_[2].glyph, 1u);
  EXPECT_EQ(calls_[2].mode, 0);
}

TEST_F(TextDrawing, OpaqueStylesFillTheAdvanceOverTheCellHeight) {
  // A background other than 0 and other than the fill colour shows both missing fill and fill that
  // goes too far.
  std::fill(screen_.pixels.begin(), screen_.pixels.end(), 1);
  EXPECT_EQ(svga::DrawFontTextColourOpaque(font_.font(), 3, 2, "BB", 7, 4), 13);
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      // The fill takes in column 13, the returned x itself, and the four rows of the cell. The
      // first cell's fill likewise reaches column 8, where the second 'B' has its dot, so that dot
      // must be drawn after it.
      uint8_t expected = (x >= 3 && x <= 13 && y >= 2 && y <= 5) ? 4 : 1;
      if ((x == 3 || x == 8) && y == 2) expected = 7;  // the dots of the two B's
      ASSERT_EQ(At(x, y), expected) << x << "," << y;
    }
  }
  svga::DrawFontTextOpaque(font_.font(), 30, 10, "A", 2);
  EXPECT_EQ(At(30, 10), table_->index[31]);  // layer colour red 0xF8
  // Column 34 is the spacing after the four columns of 'A', and row 13 is the cell's last, so this
  // pixel can only come from the fill.
  EXPECT_EQ(At(34, 13), 2);
}

TEST_F(TextDrawing, ShadedHalvesThePaletteColour) {
  svga::DrawFontTextShaded(font_.font(), 0, 0, "A", 6);
  // Palette entry 6 is (200, 100, 40), and half of it is (100, 50, 20). That is cell 2 * 1024 + 6
  // * 32 + 12 = 2252, which holds 2252 % 251 = 244.
  EXPECT_EQ(At(1, 1), table_->index[(20 >> 3) * 1024 + (50 >> 3) * 32 + (100 >> 3)]);
}

TEST_F(TextDrawing, PatternRunsOnOrStaysWithEachGlyph) {
  // The advance of 5 is no multiple of the width 7, so the two styles differ in the second glyph:
  // it starts at tile column (2 + 5) % 7 = 0 when the pattern runs on and at column 2 when it
  // stays.
  draw_test::ImageBlock tile(7, 1);
  tile.fill([](int32_t x, int32_t) { return static_cast<uint8_t>(100 + x); });
  svga::DrawFontTextPattern(font_.font(), 0, 0, "AA", tile.record(), 2, 0);
  svga::DrawFontTextPatternFixed(font_.font(), 0, 8, "AA", tile.record(), 2, 0);
  for (int32_t px = 0; px < 4; ++px) {
    EXPECT_EQ(At(px, 0), 100 + (2 + px) % 7);
    EXPECT_EQ(At(5 + px, 0), 100 + (2 + 5 + px) % 7);  // the origin moved on by the advance
    EXPECT_EQ(At(5 + px, 8), 100 + (2 + px) % 7);      // the same origin in every glyph
  }
}

TEST_F(TextDrawing, CachedTextReservesGoesThroughTheCacheAndFlushes) {
  // Static so that lambdas without captures can reach them. They keep their values between runs of
  // the test, so they are set to zero by hand.
  static int reserves, flushes, cached;
  reserves = flushes = cached = 0;
  gs.lib_flags |= svga::kLibTextCached;
  gs.routines.reserveCache = [](int32_t first, int32_t last, int32_t entries) {
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 1000);
    ++reserves;
    // The first grant of 32 entries covers two cells of 4 x 4 = 16. The third cell needs a second
    // reservation, which is granted in full.
    return reserves == 1 ? 32 : entries;  // room for two cells first
  };
  gs.routines.flushCache = [] { ++flushes; };
  gs.routines.cacheGlyph = [](int32_t, int32_t, uint32_t, const svga::Font*) {
    return ++cached, 0;
  };
  // With the recorders in place, an empty call list shows that no cell went to the screen
  // directly.
  Record();
  svga::DrawFontTextColour(font_.font(), 0, 0, "AAA", 3);
  EXPECT_EQ(cached, 3);
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(reserves, 2);  // 32 - 16 left less than a cell after the second
  EXPECT_EQ(flushes, 1);
}

}  // namespace
}  // namespace text_test
