// The glyph routines of the 8-bit set: codes decoded to exact pixels in every colour mode
// and layer count, clipping at each view edge, glyphs across window ends on banked
// screens, pattern origins and the screen-cache forms.
#include "svga/draw/glyph_routines.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "banking/fake_card.h"
#include "banking/test_machine.h"
#include "draw/draw_fixture.h"
#include "draw/image_block.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/platform/machine.h"
#include "text/font_builder.h"

namespace text_test {
namespace {

using draw_test::FakeCard;
using draw_test::FlatRaster;
using draw_test::ImageBlock;
using draw_test::ImageScreen;
using svga::gs;

// Packs x into the low word and the colour into the high word. The mask matters for negative x:
// without it the sign bits of -3 would fill the colour half, while with it the low word is 0xFFFD,
// which the routine has to read back as signed.
int32_t XColour(int32_t x, int32_t colour) { return (x & 0xFFFF) | (colour << 16); }
// Same packing with the colour mode on top; y = -1 in mode 2 becomes 0x0002FFFF.
int32_t YMode(int32_t y, int32_t mode) { return (y & 0xFFFF) | (mode << 16); }

// A glyph of every code class: skips, draws of 1..8, next row, move down, three layers.
const std::vector<uint8_t> kBusyGlyph = {0x30, 0x81, 0x12, 0xC1, 0x20, 0x41, 0x00, 0xD0, 0x82, 0x23,
                                         0x80, 0x80, 0x13, 0xD5, 0xC3, 0x30, 0x80, 0x07, 0xE0};

class GlyphOnImage : public ::testing::Test {
 protected:
  static constexpr int32_t kSize = 40;
  void SetUp() override {
    screen_.Install();
    svga::InstallSvga256Routines();
    // The factor 7 is odd, so 256 neighbouring cells hold 256 different bytes, and a lookup that
    // lands one cell off gives a different colour.
    for (int cell = 0; cell < 32768; ++cell)
      table_->index[cell] = static_cast<uint8_t>(cell * 7 + 1);
    palette_->entry[9] = {200, 100, 50, 0};
    // The state takes plain pointers to objects the fixture owns, so TearDown has to reset it
    // before the members are destroyed.
    gs.current_conversion = table_.get();
    gs.current_palette = palette_.get();
  }
  // Also drops the installed routines and any view a test has set, so the next test starts from
  // the default state.
  void TearDown() override { gs = svga::GraphicsState{}; }
  uint8_t At(int32_t x, int32_t y) const {
    return screen_.pixels[static_cast<size_t>(y) * kSize + x];
  }

  // The picture the dots make at (x, y), each layer in its own colour, clipped to `view`.
  std::vector<uint8_t> Expected(const std::vector<uint8_t>& codes, int32_t x, int32_t y,
                                const std::vector<uint8_t>& layer_colours, svga::Box view) const {
    // Dots are put down in the order they are decoded, so where layers overlap the later one
    // shows. `layer_colours` needs an entry for each layer the codes reach, because the lookup is
    // not bounds-checked.
    FlatRaster raster(kSize, kSize);
    raster.setView(view);
    for (const Dot& dot : ReferenceDots(codes))
      raster.put(x + dot.x, y + dot.y, layer_colours[dot.layer]);
    return raster.pixels;
  }

  ImageScreen screen_{kSize, kSize};
  std::unique_ptr<svga::ConversionTable> table_ = std::make_unique<svga::ConversionTable>();
  std::unique_ptr<svga::Palette> palette_ = std::make_unique<svga::Palette>();
};

struct DecodeCase {
  std::string name;
  std::vector<uint8_t> codes;
  // Positions are relative to the cell's top left corner; the test adds its own draw position to
  // them.
  std::vector<std::pair<int32_t, int32_t>> pixels;  // cell positions set, all layers
};

class GlyphCodes : public GlyphOnImage, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(GlyphCodes, SetExactlyTheirPixels) {
  const DecodeCase& c = GetParam();
  // The 24 x 20 cell drawn at (3, 5) ends at column 26 and row 24. It therefore fits the 40 x 40
  // picture, as the unclipped routine requires.
  OwnedFont font({.cell_width = 24, .cell_height = 20}, {c.codes});
  ASSERT_EQ(font.validation(), 0);
  gs.routines.drawGlyph(XColour(3, 77), YMode(5, 2), 0, font.font());
  std::vector<uint8_t> expected(kSize * kSize, 0);
  // Cell pixel (1, 1) is expected at column 4 of row 6, index 6 * 40 + 4 = 244. Whatever is not
  // listed must stay 0, so a stray pixel fails the test as surely as a lost one.
  for (auto [x, y] : c.pixels) expected[static_cast<size_t>(y + 5) * kSize + x + 3] = 77;
  EXPECT_TRUE(draw_test::SamePicture(screen_.pixels, expected, kSize));
}

// How the codes read: below 0x40 the low nibble skips and the high nibble n draws 1 << n pixels,
// so 0x2F skips 15 and draws four. Adding 0x80 first moves to column 0 of the next row. 0xC2 moves
// down three rows, 0xDA starts the next layer at the cell's corner, and 0xE0 or 0xF7 ends the
// glyph, leaving what follows undrawn. The last case goes down 1 + 1 + 16 + 1 rows to row 19, the
// bottom row of its cell.
INSTANTIATE_TEST_SUITE_P(
    Codes, GlyphCodes,
    ::testing::ValuesIn(std::vector<DecodeCase>{
        {"SkipOneDrawTwo", {0x11, 0xE0}, {{1, 0}, {2, 0}}},
        {"DrawFourAfterFifteen", {0x2F, 0xE0}, {{15, 0}, {16, 0}, {17, 0}, {18, 0}}},
        {"DrawEight",
         {0x30, 0xE0},
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}}},
        {"LongSkip", {0x53, 0x00, 0xE0}, {{20, 0}}},
        {"NextRowResetsTheColumn", {0x05, 0x81, 0xE0}, {{5, 0}, {1, 1}}},
        {"MoveDownThree", {0x01, 0xC2, 0x00, 0xE0}, {{1, 0}, {0, 3}}},
        {"MoveDownSixteen", {0xCF, 0x00, 0xE0}, {{0, 16}}},
        {"LayerGoesBackToTheCorner",
         {0x32, 0xDA, 0x00, 0xE0},
         {{0, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}}},
        {"AnyEndCodeEnds", {0x00, 0xF7, 0x30}, {{0, 0}}},
        {"DrawOnRowCellHeight", {0xC0, 0xC0, 0xCF, 0x80, 0xE0}, {{0, 19}}},
    }),
    [](const auto& param_info) { return param_info.param.name; });

// The font holds one glyph, so index 1 is the first one out of range. The clipped call takes the
// largest unsigned value, which would pass a signed comparison as -1.
TEST_F(GlyphOnImage, IndexAtGlyphCountDrawsNothing) {
  OwnedFont font({}, {{0x30, 0xE0}});
  gs.routines.drawGlyph(XColour(0, 5), YMode(0, 2), 1, font.font());
  gs.routines.drawGlyphClipped(XColour(0, 5), YMode(0, 2), 0xFFFFFFFFu, font.font());
  EXPECT_EQ(std::count(screen_.pixels.begin(), screen_.pixels.end(), 0), kSize * kSize);
}

// One colour per layer: mode 2 the index itself, mode 0 each layer's PackedRGB through the
// conversion table, mode 1 the index's palette entry scaled by the layer's intensity.
TEST_F(GlyphOnImage, LayersTakeTheirColourByMode) {
  // Red is the lowest byte, then green and blue, with the intensity on top: 0xFF0000F8 is red 0xF8
  // at intensity 0xFF.
  const uint32_t red_full = 0xFF0000F8u, grey_half = 0x80404040u, dim_blue = 0x40F00000u;
  OwnedFont font({.cell_width = 10, .layers = {red_full, grey_half, dim_blue}}, {kBusyGlyph});
  ASSERT_EQ(font.validation(), 0);
  // The table is indexed by five bits of each component, blue highest. Red 0xF8 alone gives cell
  // 31, whose entry is 31 * 7 + 1 = 218.
  auto converted = [&](int r, int g, int b) {
    return table_->index[(b >> 3) * 1024 + (g >> 3) * 32 + (r >> 3)];
  };
  struct ModeCase {
    int32_t mode;
    std::vector<uint8_t> colours;
  };
  // Mode 7 is expected to act like mode 2. In mode 1 a component is multiplied by the intensity
  // and divided by 256, rounding down: palette entry 9 is (200, 100, 50), which gives (199, 99,
  // 49) at 0xFF, (100, 50, 25) at 0x80 and (50, 25, 12) at 0x40.
  const std::vector<ModeCase> cases = {
      {2, {9, 9, 9}},
      {7, {9, 9, 9}},
      {0, {converted(0xF8, 0, 0), converted(0x40, 0x40, 0x40), converted(0, 0, 0xF0)}},
      {1, {converted(199, 99, 49), converted(100, 50, 25), converted(50, 25, 12)}},
  };
  for (const ModeCase& c : cases) {
    // The modes draw at the same place, so pixels left from one would hide those the next fails to
    // draw.
    std::fill(screen_.pixels.begin(), screen_.pixels.end(), 0);
    // Index 9 is passed in mode 0 as well, where the expected colours come from the layers alone.
    gs.routines.drawGlyph(XColour(4, 9), YMode(6, c.mode), 0, font.font());
    EXPECT_TRUE(draw_test::SamePicture(
        screen_.pixels, Expected(kBusyGlyph, 4, 6, c.colours, {0, 0, kSize - 1, kSize - 1}), kSize))
        << "mode " << c.mode;
  }
}

TEST_F(GlyphOnImage, TwoLayersOfOneRowEachInModesTwoAndZero) {
  // The second layer starts again at the top and 0xC1 takes it down two rows, so row 1 has to stay
  // empty. The layers' intensity bytes are zero, which must not darken them in mode 0.
  OwnedFont font({.layers = {0x000000F8u, 0x0000F800u}}, {{0x30, 0xD0, 0xC1, 0x30, 0xE0}});
  gs.routines.drawGlyph(XColour(0, 31), YMode(0, 2), 0, font.font());
  EXPECT_EQ(At(7, 0), 31);
  EXPECT_EQ(At(7, 2), 31);
  EXPECT_EQ(At(0, 1), 0);
  gs.routines.drawGlyph(XColour(0, 31), YMode(0, 0), 0, font.font());
  // The index passed and the table cell are both 31, but the cell holds 218, so a routine that
  // wrote the raw index would fail here.
  EXPECT_EQ(At(0, 0), table_->index[31]);
  EXPECT_EQ(At(0, 2), table_->index[31 * 32]);
}

struct ClipCase {
  std::string name;
  int32_t x;
  int32_t y;
};

class GlyphClipping : public GlyphOnImage, public ::testing::WithParamInterface<ClipCase> {};

// A view inset in the picture; the cell hangs over each of its edges in turn.
TEST_P(GlyphClipping, DrawsExactlyThePixelsInsideTheView) {
  // Both corners are inclusive: the view covers columns 10 to 29 and rows 10 to 27, leaving a
  // margin on every side where a badly clipped pixel would show.
  const svga::Box view{10, 10, 29, 27};
  // The routine clips to the view in the state, while the reference raster clips to the box it is
  // given, so the two must be the same.
  gs.viewx1 = view.x1, gs.viewy1 = view.y1, gs.viewx2 = view.x2, gs.viewy2 = view.y2;
  OwnedFont font({.cell_width = 10, .cell_height = 8, .layers = {1, 2, 3}}, {kBusyGlyph});
  ASSERT_EQ(font.validation(), 0);
  const ClipCase& c = GetParam();
  gs.routines.drawGlyphClipped(XColour(c.x, 40), YMode(c.y, 2), 0, font.font());
  EXPECT_TRUE(draw_test::SamePicture(screen_.pixels,
                                     Expected(kBusyGlyph, c.x, c.y, {40, 40, 40}, view), kSize));
}

// The 10 x 8 cell at x = 7 loses columns 7 to 9, and at x = 24 it loses columns 30 to 33. At x =
// -2 it ends at column 7 and at y = 1 it ends at row 8, both outside the view, so nothing may be
// drawn.
INSTANTIATE_TEST_SUITE_P(ViewEdges, GlyphClipping,
                         ::testing::ValuesIn(std::vector<ClipCase>{
                             {"Inside", 12, 12},
                             {"LeftByThree", 7, 14},
                             {"WhollyLeft", -2, 14},
                             {"RightByFour", 24, 14},
                             {"TopByTwo", 14, 8},
                             {"AboveTheView", 14, 1},
                             {"BottomCutsEveryLayer", 14, 22},
                             {"BelowTheView", 14, 28},
                             {"TopLeftCorner", 5, 6},
                             {"BottomRightCorner", 26, 25},
                         }),
                         [](const auto& param_info) { return param_info.param.name; });

TEST_F(GlyphOnImage, ClippedFromMinusThreeDrawsColumnThreeOnwards) {
  gs.viewx1 = 0;
  OwnedFont font({}, {{0x30, 0xB0, 0xE0}});
  screen_.pixels.assign(screen_.pixels.size(), 0);
  gs.routines.drawGlyphClipped(XColour(-3, 8), YMode(-1, 2), 0, font.font());
  // Row 0 of the cell lies above the view, row 1 is screen row 0; cell columns 3..7.
  for (int32_t x = 0; x < kSize; ++x) EXPECT_EQ(At(x, 0), x < 5 ? 8 : 0) << x;
  EXPECT_EQ(At(0, 1), 0);
}

// A 2 x 2 pattern, and a 3 x 3 one that wraps inside an eight-pixel run; origins of any
// sign count as their non-negative remainder.
TEST_F(GlyphOnImage, PatternPixelsFollowTheCellAndTheOrigin) {
  // Tile values are distinct and non-zero, 10 to 18 here and 50 to 53 below, so a pixel tells
  // which tile position it came from and cannot pass for background.
  ImageBlock tile3(3, 3);
  tile3.fill([](int32_t x, int32_t y) { return static_cast<uint8_t>(10 + x + 3 * y); });
  ImageBlock tile2(2, 2);
  tile2.fill([](int32_t x, int32_t y) { return static_cast<uint8_t>(50 + x + 2 * y); });
  // The second layer begins after row 1 and moves down to row 3. This checks that the pattern row
  // goes back to the top along with the drawing position.
  const std::vector<uint8_t> codes = {0x30, 0x81, 0x12, 0xD0, 0xC2, 0x20, 0xE0};
  OwnedFont font({}, {codes});
  struct Case {
    ImageBlock* tile;
    int32_t origin_x, origin_y;
  };
  for (const Case& c : std::vector<Case>{
           {&tile2, 0, 0}, {&tile3, 0, 0}, {&tile3, 4, -1}, {&tile3, -7, 5}, {&tile2, -1, -3}}) {
    // The pattern forms take font, tile and origin through this record, and x and y as plain
    // numbers, since there is no colour or mode to pack.
    const svga::GlyphPattern pattern{font.font(), c.tile->record(), c.origin_x, c.origin_y};
    for (bool clipped : {false, true}) {
      std::fill(screen_.pixels.begin(), screen_.pixels.end(), 0);
      (clipped ? gs.routines.drawGlyphPatternClipped : gs.routines.drawGlyphPattern)(6, 3, 0,
                                                                                     &pattern);
      FlatRaster raster(kSize, kSize);
      const int32_t w = c.tile->width(), h = c.tile->height();
      for (const Dot& dot : ReferenceDots(codes)) {
        // The remainder in C++ takes the sign of the dividend, so the width is added before the
        // second one: origin -7 on a width of 3 gives -1, then 2, and the cell's first column
        // shows tile column 2.
        const int32_t column = (((c.origin_x % w) + w) % w + dot.x) % w;
        const int32_t row = (((c.origin_y % h) + h) % h + dot.y) % h;
        raster.put(6 + dot.x, 3 + dot.y, c.tile->at(column, row));
      }
      EXPECT_TRUE(draw_test::SamePicture(screen_.pixels, raster.pixels, kSize))
          << w << "x" << h << " origin " << c.origin_x << "," << c.origin_y
          << (clipped ? " clipped" : "");
    }
  }
}

// Glyphs at random places of banked screens, many of them across window ends.
class GlyphsOnCards : public ::testing::TestWithParam<draw_test::Screen> {};

TEST_P(GlyphsOnCards, EveryRowIsDrawnWhateverWindowItCrosses) {
  const draw_test::Screen& screen = GetParam();
  FakeCard card(screen.card);
  draw_test::InstallCard(card, screen.bpr);
  // The second glyph draws long runs: 24 pixels in row 0, then 25 in row 1, then 24 in row 16
  // after a jump of 15 rows. A window end can therefore fall inside a run or between two rows.
  OwnedFont font(
      {.cell_width = 24, .cell_height = 16},
      {kBusyGlyph, {0x30, 0x30, 0x30, 0x80, 0x30, 0x30, 0x30, 0xCE, 0x30, 0x30, 0x30, 0xE0}});
  ImageBlock tile(5, 3);
  tile.fill([](int32_t x, int32_t y) { return static_cast<uint8_t>(100 + x + 5 * y); });
  const svga::GlyphPattern pattern{font.font(), tile.record(), 0, 0};
  FlatRaster expected(gs.logx, gs.logy, card.vram.size());
  // A fixed seed makes a failure repeat with the same positions.
  draw_test::Random random(0x6E7F);
  // Whole rows per window: 65536 bytes at 640 bytes a row give 102. The remainder is dropped, so a
  // window can end in the middle of a row.
  const int32_t window_rows = screen.card.window_bytes / screen.bpr;
  for (int i = 0; i < 300; ++i) {
    // Rows near a window end: the cell's rows straddle it at some column.
    const int32_t y =
        std::clamp(random.range(1, 8) * window_rows + random.range(-17, 1), 0, gs.logy - 18);
    // The dots reach column 24 and row 16 of a glyph, so starting no further than logx - 25 and
    // logy - 18 keeps them on the screen for the routines that do not clip.
    const int32_t x = random.range(0, gs.logx - 25);
    // Two glyphs against three routines repeat every six rounds, so each pairing is drawn 50
    // times.
    const uint32_t glyph = static_cast<uint32_t>(i % 2);
    // Stays within 1 to 250, so a glyph is never drawn in the background value 0.
    const auto colour = static_cast<uint8_t>(1 + i % 250);
    // The two branches differ in kind, so the result is a temporary vector that this reference
    // keeps alive for the round. The second list must match the font's glyph 1.
    const auto& codes =
        glyph == 0 ? kBusyGlyph : std::vector<uint8_t>{0x30, 0x30, 0x30, 0x80, 0x30, 0x30,
                                                       0x30, 0xCE, 0x30, 0x30, 0x30, 0xE0};
    switch (i % 3) {
      case 0: gs.routines.drawGlyph(XColour(x, colour), YMode(y, 2), glyph, font.font()); break;
      case 1:
        gs.routines.drawGlyphClipped(XColour(x, colour), YMode(y, 2), glyph, font.font());
        break;
      default: gs.routines.drawGlyphPattern(x, y, glyph, &pattern); break;
    }
    for (const Dot& dot : ReferenceDots(codes)) {
      // The origin is (0, 0) of the cell and not of the screen, so the tile is read at the dot's
      // own position.
      expected.put(x + dot.x, y + dot.y, i % 3 == 2 ? tile.at(dot.x % 5, dot.y % 3) : colour);
    }
  }
  // Compared once after all the rounds: glyphs overlap, and the raster received them in the same
  // order as the card.
  EXPECT_TRUE(draw_test::SamePicture(card.Screen(), expected.pixels, screen.bpr));
  EXPECT_TRUE(card.GuardsIntact());
}

INSTANTIATE_TEST_SUITE_P(Cards, GlyphsOnCards, ::testing::ValuesIn(draw_test::Screens()),
                         draw_test::ScreenName);

// The cache forms: queues of a fake cache with 32 KB pages, flushed into a flat picture.
class GlyphCache : public ::testing::Test {
 protected:
  static constexpr int32_t kBpr = 640;
  static constexpr int32_t kPages = 16;
  void SetUp() override {
    svga::AttachMachine(&machine_);
    draw_test::InstallCard(card_, kBpr);
    current_ = this;
    buffer_.assign(kPages * 4096, 0);
    gs.cache_page_size = 32768;
    // Shift and mask have to agree with the page size: 1 << 15 is 32768, and 0x7FFF keeps the
    // offset within a page.
    gs.cache_page_shift = 15;
    gs.cache_page_mask = 0x7FFF;
    gs.cache_pages = kPages;
    gs.cache_per_page = 4096;
    // One start more than there are pages: a page's queue ends where the next begins, so the last
    // page needs the end of the buffer as its limit.
    for (int32_t i = 0; i <= kPages; ++i) gs.cache_start[i] = buffer_.data() + i * 4096;
    for (int32_t i = 0; i < kPages; ++i) gs.cache_ptr[i] = gs.cache_start[i];
    // The routine table holds a plain function pointer, so Flush is static and finds the running
    // fixture through current_.
    gs.routines.flushCache = &Flush;
    gs.lib_flags |= svga::kLibCacheAllocated;
  }
  void TearDown() override {
    gs = svga::GraphicsState{};
    svga::AttachMachine(nullptr);
  }
  // Collects the queued entries page by page and then rewinds each queue. Without the rewind the
  // next flush would collect the same entries again and the queues would run full.
  static void Flush() {
    ++current_->flushes_;
    for (int32_t page = 0; page < gs.cache_pages; ++page) {
      for (uint32_t* entry = gs.cache_start[page]; entry < gs.cache_ptr[page]; ++entry) {
        current_->entries_.push_back({page, *entry});
      }
      gs.cache_ptr[page] = gs.cache_start[page];
    }
  }
  struct Entry {
    int32_t page;
    uint32_t value;
  };

  draw_test::TestMachine machine_;
  FakeCard card_{{512 * 1024, 32768, 32768, draw_test::WindowLayout::single}};
  std::vector<uint32_t> buffer_;
  std::vector<Entry> entries_;
  int32_t flushes_ = 0;
  static inline GlyphCache* current_ = nullptr;
};

TEST_F(GlyphCache, OffDrawsAndAppendsNothing) {
  // Clears just the flag and leaves the queues usable, so an append made in spite of it would move
  // a cache pointer and be seen.
  gs.lib_flags &= ~svga::kLibCacheAllocated;
  OwnedFont font({.cell_width = 10}, {kBusyGlyph});
  svga::svga256::cacheGlyph(XColour(10, 3), YMode(60, 2), 0, font.font());
  EXPECT_EQ(flushes_, 0);
  for (int32_t i = 0; i < kPages; ++i) EXPECT_EQ(gs.cache_ptr[i], gs.cache_start[i]);
}

TEST_F(GlyphCache, EntriesGoToThePageOfTheirRowsAndFollowTheView) {
  // Rows 52..60 lie at 33280..38400 + x: the second 32 KB page.
  gs.viewx2 = 14;
  OwnedFont font({.cell_width = 10, .cell_height = 8}, {kBusyGlyph});
  // Row 52 starts at 52 * 640 = 33280, which is offset 512 of page 1. From x = 8 the view keeps
  // cell columns 0 to 6 and cuts the rest.
  svga::svga256::cacheGlyph(XColour(8, 21), YMode(52, 2), 0, font.font());
  ImageBlock tile(2, 2);
  tile.fill([](int32_t x, int32_t y) { return static_cast<uint8_t>(60 + x + 2 * y); });
  const svga::GlyphPattern pattern{font.font(), tile.record(), 0, 0};
  svga::svga256::cacheGlyphPattern(2, 54, 0, &pattern);
  FlatRaster cached(kBpr, 100);
  for (const Entry& entry : entries_) {
    ASSERT_EQ(entry.page, 1);
    ASSERT_LT(entry.value & 0xFFFF, 32768u);
    // An entry has the offset within its page in the low word and the colour above it, so the
    // page's base is added back before splitting into column and row.
    const uint32_t offset = 32768 + (entry.value & 0xFFFF);
    cached.put(static_cast<int32_t>(offset % kBpr), static_cast<int32_t>(offset / kBpr),
               static_cast<uint8_t>(entry.value >> 16));
  }
  FlatRaster expected(kBpr, 100);
  expected.setView({0, 0, 14, 99});
  const auto dots = ReferenceDots(kBusyGlyph);
  for (const Dot& dot : dots) expected.put(8 + dot.x, 52 + dot.y, 21);
  // The two glyphs overlap, so the pattern goes in second here too; entries replayed out of order
  // would leave the wrong colour on top.
  for (const Dot& dot : dots) expected.put(2 + dot.x, 54 + dot.y, tile.at(dot.x % 2, dot.y % 2));
  EXPECT_TRUE(draw_test::SamePicture(cached.pixels, expected.pixels, kBpr));
  EXPECT_GT(flushes_, 2);  // flushed as the runs are decoded, not only at the end
}

}  // namespace
}  // namespace text_test
