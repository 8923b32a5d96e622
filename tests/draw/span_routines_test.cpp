// Horizontal and vertical lines and filled rectangles: the documented edge cases, window
// crossings with the exact bank calls, and random figures on every card shape compared
// pixel for pixel with a flat reference and with drawing into an image.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "banking/fake_card.h"
#include "draw/draw_fixture.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/svga256.h"

namespace draw_test {
namespace {

using svga::gs;
using svga::Rect16;

// With 640 bytes per row, a 512 KB card holds 819 whole rows (524160 bytes) and 128 bytes of one
// more. The window is 65536 bytes, so its end falls inside row 102, at column 256, and figures
// near that row need a bank change.
constexpr int32_t kBpr = 640;
constexpr CardShape kCard{512 * 1024, 65536, 65536, WindowLayout::single};

// One figure and the picture it must leave. Both are functions, so gs.routines is looked up when
// the case runs, after the card is installed, and not while the case list is being built.
struct EdgeCase {
  std::string name;
  svga::Box view;
  std::function<void()> draw;
  std::function<void(FlatRaster&)> expected;  // drawn with the whole screen as the view
};

class SpanEdgeCases : public ::testing::TestWithParam<EdgeCase> {};

// The reference raster gets the size of the whole video memory, not just of the view, so a stray
// pixel outside the view or in the bytes after the last whole row also fails the comparison. A
// case whose expected function is empty demands an untouched screen.
TEST_P(SpanEdgeCases, DrawExactlyTheExpectedPixels) {
  FakeCard card(kCard);
  InstallCard(card, kBpr);
  SetViewFields(GetParam().view);
  GetParam().draw();
  FlatRaster expected(kBpr, gs.logy, card.vram.size());
  GetParam().expected(expected);
  EXPECT_TRUE(SamePicture(card.Screen(), expected.pixels, kBpr));
}

const svga::Box kWhole{0, 0, kBpr - 1, 819};

INSTANTIATE_TEST_SUITE_P(
    Documented, SpanEdgeCases,
    ::testing::Values(
        EdgeCase{"HLineEndpointsReversed", kWhole, [] { gs.routines.hLine(10, 4, 5, 9); },
                 [](FlatRaster& f) { f.horizontal(5, 4, 10, 9); }},
        EdgeCase{"HLineClippedLeft", kWhole, [] { gs.routines.hLine(-5, 4, 10, 9); },
                 [](FlatRaster& f) { f.horizontal(0, 4, 10, 9); }},
        EdgeCase{"HLineClippedBothEnds",
                 {100, 0, 200, 819},
                 [] { gs.routines.hLine(-900, 4, 9000, 9); },
                 [](FlatRaster& f) { f.horizontal(100, 4, 200, 9); }},
        EdgeCase{"HLineOnRowOutsideView",
                 {0, 5, 639, 819},
                 [] { gs.routines.hLine(0, 4, 639, 9); },
                 [](FlatRaster&) {}},
        EdgeCase{"VLineOnePixel", kWhole, [] { gs.routines.vLine(33, 7, 7, 9); },
                 [](FlatRaster& f) { f.put(33, 7, 9); }},
        EdgeCase{"VLineEndpointsReversed", kWhole, [] { gs.routines.vLine(33, 9, 3, 9); },
                 [](FlatRaster& f) { f.vertical(33, 3, 9, 9); }},
        EdgeCase{"VLineClipped",
                 {0, 50, 639, 60},
                 [] { gs.routines.vLine2(33, -100, 1000, 9); },
                 [](FlatRaster& f) { f.vertical(33, 50, 60, 9); }},
        EdgeCase{"VLineLeftOfView",
                 {40, 0, 639, 819},
                 [] { gs.routines.vLine(33, 0, 100, 9); },
                 [](FlatRaster&) {}},
        EdgeCase{"VLineXorTwiceRestores", kWhole,
                 [] {
                   // XOR with the same value twice gives back the old pixel, so rows 100 to 150
                   // return to the background and only 10 to 99 and 151 to 200 stay 0x5A. The
                   // expected picture can use plain writes because the background is 0, and 0 XOR
                   // 0x5A is 0x5A.
                   gs.routines.vLineXor(20, 10, 200, 0x5A);
                   gs.routines.vLineXor(20, 100, 150, 0x5A);
                 },
                 [](FlatRaster& f) {
                   f.vertical(20, 10, 99, 0x5A);
                   f.vertical(20, 151, 200, 0x5A);
                 }},
        // Offset 3 * 640 + 1 = 1921: (-1921) mod 4 = 3 bytes before the first boundary.
        EdgeCase{"NarrowRectBeforeAlignment", kWhole,
                 [] {
                   // The three bytes of the first row are 1921 to 1923 and the boundary is 1924,
                   // so the row ends before any aligned group of four starts. 640 is a multiple of
                   // 4, so all 38 rows have this same phase.
                   const Rect16 r{1, 3, 3, 40};
                   gs.routines.fillRect(&r, 9);
                 },
                 [](FlatRaster& f) {
                   f.rectangle({1, 3, 3, 40}, 9);
                 }},
        EdgeCase{"RectReversedIsEmpty", kWhole,
                 [] {
                   // Right is left minus one, a width of 0. Unlike the line routines, which accept
                   // their ends in either order, a rectangle with reversed sides draws nothing.
                   const Rect16 r{10, 3, 9, 40};
                   gs.routines.fillRect(&r, 9);
                 },
                 [](FlatRaster&) {}},
        EdgeCase{"RectClippedToView",
                 {5, 6, 50, 60},
                 [] {
                   // Each side is clipped by itself: left goes from -10 to 5, top from -10 to 6
                   // and bottom from 700 to 60, while right stays at 20 because it is already
                   // inside the view.
                   const Rect16 r{-10, -10, 20, 700};
                   gs.routines.fillRect(&r, 9);
                 },
                 [](FlatRaster& f) {
                   f.rectangle({5, 6, 20, 60}, 9);
                 }},
        EdgeCase{"RectWholeRowsAtOnce", kWhole,
                 [] {
                   // Rows as wide as the screen have no gap between them, so the 31 rows form one
                   // run of 19840 bytes, offsets 57600 to 77439, which passes the window end at
                   // 65536.
                   const Rect16 r{0, 90, 639, 120};  // rows 102/103 hold the window end
                   gs.routines.fillRect(&r, 9);
                 },
                 [](FlatRaster& f) {
                   f.rectangle({0, 90, 639, 120}, 9);
                 }}),
    [](const ::testing::TestParamInfo<EdgeCase>& case_info) { return case_info.param.name; });

// A figure placed on a window end: the picture is the same as without a crossing, and the
// window moves exactly as the routine's contract says.
enum class Figure { hline, vline, rect };

// The figure is given by byte offset, since window ends are offsets and not coordinates. Bank
// numbers count granules of the card in use: offset 65536 is bank 1 with 64 KB granules but bank
// 16 with 4 KB ones.
struct CrossingCase {
  std::string name;
  CardShape card;
  int32_t bpr;
  Figure figure;
  int32_t start_offset;
  int32_t extent;  // pixels along the line; for a rectangle its width, 3 rows high
  int32_t bank_before;
  std::vector<BankCall> expected_calls;
};

class WindowCrossings : public ::testing::TestWithParam<CrossingCase> {};

TEST_P(WindowCrossings, DrawTheSamePictureAndMoveTheWindowAsSpecified) {
  const CrossingCase& c = GetParam();
  FakeCard card(c.card);
  InstallCard(card, c.bpr);
  svga::setBothBanks(c.bank_before);
  // Forget the bank call that set up the starting position, so that the list holds only what the
  // routine under test asks for.
  card.calls.clear();
  const int32_t x = c.start_offset % c.bpr, y = c.start_offset / c.bpr;
  FlatRaster expected(c.bpr, gs.logy, card.vram.size());
  const uint8_t colour = 0xC3;
  // Ends are inclusive, hence the minus one: 20 pixels from offset 65530 are columns 250 to 269 at
  // 640 bytes per row, 6 of them before the window end and 14 after it.
  switch (c.figure) {
    case Figure::hline:
      gs.routines.hLine(x, y, x + c.extent - 1, colour);
      expected.horizontal(x, y, x + c.extent - 1, colour);
      break;
    case Figure::vline:
      gs.routines.vLine(x, y, y + c.extent - 1, colour);
      expected.vertical(x, y, y + c.extent - 1, colour);
      break;
    case Figure::rect: {
      const Rect16 r{static_cast<int16_t>(x), static_cast<int16_t>(y),
                     static_cast<int16_t>(x + c.extent - 1), static_cast<int16_t>(y + 2)};
      gs.routines.fillRect(&r, colour);
      expected.rectangle(r, colour);
      break;
    }
  }
  // Compares kind, bank, number and order of the calls. A needless bank switch leaves the picture
  // right and would be noticed only here.
  EXPECT_EQ(card.calls, c.expected_calls);
  EXPECT_TRUE(SamePicture(card.Screen(), expected.pixels, c.bpr));
  EXPECT_TRUE(card.GuardsIntact());
}

constexpr CardShape k64kGranule{512 * 1024, 65536, 65536, WindowLayout::single};
// The window is still 65536 bytes but can start at any multiple of 4096, so one offset can be
// reached through several banks. Offset 65530 lies in granule 15, and with bank 15 the window
// covers 61440 to 126975.
constexpr CardShape k4kGranule{512 * 1024, 65536, 4096, WindowLayout::separate};

BankCall OneWindow(int32_t bank) { return {BankCallKind::one_window, bank}; }
// Cards with separate windows are expected to move only the write window, because plain lines and
// fills never need to read the screen.
BankCall WriteOnly(int32_t bank) { return {BankCallKind::write, bank}; }

// With 4 KB granules a horizontal line that runs off the window steps one granule: bank 1 covers
// 4096 to 69631, enough for the rest. A column or rectangle instead maps the granule of the next
// pixel needed. The column from 4030 in steps of 800 first leaves bank 0 at 65630, in granule 16.
// The rectangle at 94100 ends its first row at 94189, inside bank 7, which reaches 94207; its next
// row starts at 94900, in granule 23. A figure whose last pixel is still inside the window must
// cause no call.
INSTANTIATE_TEST_SUITE_P(
    WindowEnds, WindowCrossings,
    ::testing::Values(
        // 65530 is row 102, column 250 at 640 bytes per row; row 81, column 730 at 800.
        CrossingCase{
            "HLineCrossesInWindow", k64kGranule, 640, Figure::hline, 65530, 20, 0, {OneWindow(1)}},
        CrossingCase{"HLineMapsThenCrosses",
                     k64kGranule,
                     640,
                     Figure::hline,
                     65530,
                     20,
                     5,
                     {OneWindow(0), OneWindow(1)}},
        CrossingCase{"HLineEndsOnWindowEnd", k64kGranule, 640, Figure::hline, 65516, 20, 0, {}},
        CrossingCase{"HLineStartsOnWindowEnd",
                     k64kGranule,
                     640,
                     Figure::hline,
                     65536,
                     20,
                     0,
                     {OneWindow(1)}},
        CrossingCase{
            "HLineStepsOneGranule", k4kGranule, 800, Figure::hline, 65530, 20, 0, {WriteOnly(1)}},
        CrossingCase{"HLineMappedNeedsNoStep",
                     k4kGranule,
                     800,
                     Figure::hline,
                     65530,
                     20,
                     40,
                     {WriteOnly(15)}},
        // A column crossing a window end continues in the next window at the same column.
        CrossingCase{"VLineNextWindow",
                     k64kGranule,
                     640,
                     Figure::vline,
                     101 * 640 + 300,
                     5,
                     0,
                     {OneWindow(1)}},
        CrossingCase{"VLineMapsThenNextWindow",
                     k4kGranule,
                     800,
                     Figure::vline,
                     5 * 800 + 30,
                     100,
                     0,
                     {WriteOnly(16)}},
        CrossingCase{"VLineLastPixelOnWindowEnd",
                     k64kGranule,
                     640,
                     Figure::vline,
                     100 * 640 + 256,
                     3,
                     0,
                     {OneWindow(1)}},
        CrossingCase{"VLineNoStepAfterLastPixel",
                     k64kGranule,
                     640,
                     Figure::vline,
                     100 * 640 + 256,
                     2,
                     0,
                     {}},
        CrossingCase{"RectRowCrossesWindowEnd",
                     k64kGranule,
                     640,
                     Figure::rect,
                     101 * 640 + 300,
                     100,
                     0,
                     {OneWindow(1)}},
        CrossingCase{"RectMapsFirstRow",
                     k4kGranule,
                     800,
                     Figure::rect,
                     81 * 800 + 700,
                     90,
                     40,
                     {WriteOnly(15)}},
        CrossingCase{"RectNextWindowBetweenRows",
                     k4kGranule,
                     800,
                     Figure::rect,
                     117 * 800 + 500,
                     90,
                     7,
                     {WriteOnly(23)}}),
    [](const ::testing::TestParamInfo<CrossingCase>& case_info) { return case_info.param.name; });

// Random spans, columns, rectangles and pixels with random views: the card shows what the
// flat reference shows, and an image drawn with the same calls holds the same picture.
class RandomFigures : public ::testing::TestWithParam<Screen> {};

// The figures pile up on three pictures, the card, the image and the reference, which are compared
// once after the loop. The seed is fixed so that a failing sequence can be repeated.
TEST_P(RandomFigures, MatchTheReferenceAndTheImage) {
  const Screen& screen = GetParam();
  FakeCard card(screen.card);
  InstallCard(card, screen.bpr);
  const int32_t width = screen.bpr, height = gs.logy;
  ImageScreen image(width, height);
  FlatRaster expected(width, height, card.vram.size());
  Random random(42);
  for (int i = 0; i < 600; ++i) {
    const svga::Box view = random.view(width, height);
    const int32_t kind = random.range(0, 4);
    // Coordinates run up to 50 beyond each edge, so clipping is met on all sides. The pairs are
    // not sorted, so lines also come with their ends reversed.
    const int32_t a = random.range(-50, width + 50), b = random.range(-50, width + 50);
    const int32_t c = random.range(-50, height + 50), d = random.range(-50, height + 50);
    // Colour 0 is left out because on a blank background it would hide a missing pixel, and as an
    // XOR value it would change nothing.
    const uint8_t colour = static_cast<uint8_t>(random.range(1, 255));
    expected.setView(view);
    // Run twice per figure, once for each target. It sets the view itself, so that both are
    // clipped by the same box whatever the change of target did to the shared state.
    const auto draw = [&] {
      SetViewFields(view);
      switch (kind) {
        case 0: gs.routines.hLine(a, c, b, colour); break;
        case 1: gs.routines.vLine(a, c, d, colour); break;
        case 2: gs.routines.vLineXor(a, c, d, colour); break;
        case 3: {
          // Sorted sides, because a reversed rectangle is empty and about three in four unsorted
          // ones would test nothing.
          const Rect16 r{static_cast<int16_t>(std::min(a, b)), static_cast<int16_t>(std::min(c, d)),
                         static_cast<int16_t>(std::max(a, b)),
                         static_cast<int16_t>(std::max(c, d))};
          gs.routines.fillRect(&r, colour);
          break;
        }
        default: gs.routines.putPixel(a, c, colour); break;
      }
    };
    switch (kind) {
      case 0: expected.horizontal(a, c, b, colour); break;
      case 1: expected.vertical(a, c, d, colour); break;
      case 2: expected.vertical(a, c, d, colour, true); break;
      case 3:
        expected.rectangle(
            {static_cast<int16_t>(std::min(a, b)), static_cast<int16_t>(std::min(c, d)),
             static_cast<int16_t>(std::max(a, b)), static_cast<int16_t>(std::max(c, d))},
            colour);
        break;
      default: expected.put(a, c, colour); break;
    }
    // There is only one gs, so card and image take turns as the target. From the second round on,
    // the image is still installed here.
    card.Resume();
    draw();
    InstallImage(image);
    draw();
  }
  card.Resume();
  EXPECT_TRUE(SamePicture(card.Screen(), expected.pixels, width));
  // Must follow the card comparison, which needs the reference at the full size of video memory.
  expected.pixels.resize(image.pixels.size());  // the image holds whole rows only
  EXPECT_TRUE(SamePicture(image.pixels, expected.pixels, width));
  EXPECT_TRUE(card.GuardsIntact());
  EXPECT_EQ(card.refused_banks, 0);
}

INSTANTIATE_TEST_SUITE_P(Cards, RandomFigures, ::testing::ValuesIn(Screens()), ScreenName);

// A page origin that puts the drawing past the end of an image: nothing may be written
// outside it (the image's window cannot move).
TEST(ImageTarget, DrawingBeyondTheImageWritesNothing) {
  ImageScreen image(64, 48);
  InstallImage(image);
  // The origin counts bytes. The image has 64 * 48 = 3072 of them, so 2560 leaves room for 8 rows,
  // and row 8 of the drawing would begin exactly at 3072.
  gs.page_origin = 64 * 40;
  const Rect16 r{0, 0, 63, 47};
  gs.routines.fillRect(&r, 4);
  gs.routines.vLine(7, 0, 47, 3);
  gs.routines.vLineXor(8, 0, 47, 3);
  gs.routines.putPixel(5, 20, 1);
  gs.routines.hLine(0, 10, 63, 2);
  gs.routines.xorPixel(1, 30, 5);
  // Row 40 of the drawing would lie at byte 5125, beyond the image, and such a pixel reads as 0.
  EXPECT_EQ(gs.routines.getPixel(5, 40), 0);
  // Rows 0..7 of the drawing are the image's rows 40..47; the rest would lie beyond it.
  FlatRaster expected(64, 48);
  // The reference has no page origin, so it is given the final rows directly. The order matters:
  // the XOR column turns the fill colour 4 into 7.
  expected.rectangle({0, 40, 63, 47}, 4);
  expected.vertical(7, 40, 47, 3);
  expected.vertical(8, 40, 47, 3, true);
  EXPECT_TRUE(SamePicture(image.pixels, expected.pixels, 64));
  // gs outlives this test, so a leftover origin would shift the drawing of later ones. The checks
  // above do not stop the test on failure, so these lines are still reached.
  gs.page_origin = 0;
  gs.lib_flags = 0;
}

}  // namespace
}  // namespace draw_test
