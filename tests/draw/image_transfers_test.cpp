// The image transfers: the documented edge cases on one banked screen, then random
// transfers on every card shape, the linear framebuffer and a memory image, compared pixel
// for pixel with the tile rule applied to a flat copy of the screen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "banking/fake_card.h"
#include "draw/draw_fixture.h"
#include "draw/image_block.h"
#include "draw/surfaces.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/svga256.h"

namespace draw_test {
namespace {

using svga::gs;
using svga::Rect16;

// Runs the putImage, putImageTransparent, getImage and getImageTiled entries of gs.routines and
// compares the result with plain per-pixel loops. For puts, the prediction is a flat byte vector
// indexed y * bpr + x, painted by PutReference or a short loop; for the random gets it is a second
// ImageBlock that starts with the same contents as the first. The tests share the global gs, so a
// card or surface has to be set up before a routine is called or a view is set. Rectangles and
// views include both of their end coordinates throughout. Many tests finish with tailIntact, which
// shows that the image record was not overrun.
constexpr int32_t kBpr = 640;
// 512 * 1024 bytes at 640 per row give 819 whole rows with 128 bytes left over. Offset 65536 falls
// at row 102, column 256, so that boundary cuts through a row instead of falling between two.
constexpr CardShape kCard{512 * 1024, 65536, 65536, WindowLayout::single};

// The tile rule on a flat screen: every pixel of the rectangle inside the view shows image
// pixel ((px - ax) mod W, (py - ay) mod H); with a key, image pixels equal to it are skipped.
void PutReference(std::vector<uint8_t>& screen, int32_t bpr, const svga::Box& view,
                  const Rect16& rect, const ImageBlock& image, int32_t ax, int32_t ay,
                  int32_t key = -1) {
  // Both ends are inclusive, so the overlap runs from the larger start to the smaller end. A
  // reversed rectangle, or one outside the view, gives a start beyond its end and the loop body
  // never runs.
  for (int32_t y = std::max<int32_t>(rect.y1, view.y1); y <= std::min<int32_t>(rect.y2, view.y2);
       ++y) {
    for (int32_t x = std::max<int32_t>(rect.x1, view.x1); x <= std::min<int32_t>(rect.x2, view.x2);
         ++x) {
      // The index depends on the screen position and the anchor, not on where clipping began, so a
      // clipped edge does not shift the pattern. With ax = 5 and width 10, screen column 0 gives
      // -5, which TileIndex turns into image column 5.
      const uint8_t value =
          image.at(TileIndex(x, ax, image.width()), TileIndex(y, ay, image.height()));
      // A negative key means that no pixel is skipped. Otherwise only the low byte counts: a key
      // of 0x100 skips pixels of value 0.
      if (key >= 0 && value == static_cast<uint8_t>(key)) continue;
      screen[static_cast<size_t>(y) * bpr + x] = value;
    }
  }
}

// For non-negative coordinates the result lies in 1..251, so the pattern itself never yields 0,
// the value used as the key in the random puts.
uint8_t Pattern(int32_t x, int32_t y) { return static_cast<uint8_t>(1 + (7 * x + 13 * y) % 251); }

// One row of the edge case table. The fixture sets the view, runs draw on the real card, then runs
// expected on a zeroed flat screen and compares the two.
struct EdgeCase {
  // Becomes the suffix of the test name, so it must be unique in the table and, as GoogleTest
  // requires, contain only letters and digits.
  std::string name;
  svga::Box view;
  // Takes a non-const block because record(), which the routines need, is not a const method.
  std::function<void(ImageBlock&)> draw;
  // Gets the same image after draw has run, and writes only the pixels that should differ from
  // zero.
  std::function<void(std::vector<uint8_t>&, const ImageBlock&)> expected;
};

class PutImageEdgeCases : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(PutImageEdgeCases, DrawExactlyTheExpectedPixels) {
  FakeCard card(kCard);
  InstallCard(card, kBpr);
  // Set after the card is installed and before draw, since the routines are expected to clip to
  // these fields.
  SetViewFields(GetParam().view);
  ImageBlock image(10, 10);
  // Outside column 3 the values are 1 to 100 and no two are alike, so a swapped or shifted row or
  // column changes the picture; pixel (6, 7) holds 77, for example. Column 3 is zero to give the
  // key 0 cases something to skip.
  image.fill(
      [](int32_t x, int32_t y) { return static_cast<uint8_t>(x == 3 ? 0 : 10 * y + x + 1); });
  GetParam().draw(image);
  // Covers all of the card's memory, including the bytes after the last whole row. Starting from
  // zero relies on a new card showing zeros.
  std::vector<uint8_t> expected(card.vram.size(), 0);
  GetParam().expected(expected, image);
  EXPECT_TRUE(SamePicture(card.Screen(), expected, kBpr));
  EXPECT_TRUE(image.tailIntact());
}

// Row 818 is the last one that fits completely: 819 * 640 = 524160 of the 524288 bytes.
const svga::Box kWhole{0, 0, kBpr - 1, 818};
// 81 columns by 61 rows, since both ends count. No side touches the edge of the screen, so
// clipping to the screen alone would give a different picture.
const svga::Box kInner{20, 30, 100, 90};

void Put(ImageBlock& image, Rect16 rect, int32_t ax, int32_t ay) {
  gs.routines.putImage(&rect, image.record(), ax, ay);
}
// The keyed routine takes its anchor as a pointer to a Point, where putImage takes two integers.
void PutKeyed(ImageBlock& image, Rect16 rect, int32_t ax, int32_t ay, int32_t key) {
  const svga::Point anchor{ax, ay};
  gs.routines.putImageTransparent(&rect, image.record(), &anchor, key);
}
// Captures by copy, because the returned function is stored in the table and runs long after the
// arguments here are gone.
auto Expect(Rect16 rect, int32_t ax, int32_t ay, svga::Box view = kWhole, int32_t key = -1) {
  return [=](std::vector<uint8_t>& screen, const ImageBlock& image) {
    PutReference(screen, kBpr, view, rect, image, ax, ay, key);
  };
}

INSTANTIATE_TEST_SUITE_P(Documented, PutImageEdgeCases,
                         ::testing::Values(EdgeCase{
                                               "OnceAtItsPlace", kWhole,
                                               [](ImageBlock& i) {
                                                 Put(i, {0, 0, 9, 9}, 0, 0);
                                               },
                                               [](std::vector<uint8_t>& s, const ImageBlock& i) {
                                                 for (int y = 0; y < 10; ++y)
                                                   for (int x = 0; x < 10; ++x)
                                                     s[y * kBpr + x] = i.at(x, y);
                                               }},
                                           EdgeCase{
                                               "AnchorFiveRightStartsAtColumnFive", kWhole,
                                               [](ImageBlock& i) {
                                                 Put(i, {0, 0, 9, 9}, 5, 0);
                                               },
                                               [](std::vector<uint8_t>& s, const ImageBlock& i) {
                                                 for (int y = 0; y < 10; ++y)
                                                   for (int x = 0; x < 10; ++x)
                                                     s[y * kBpr + x] = i.at((x + 5) % 10, y);
                                               }},
                                           EdgeCase{
                                               "AnchorRightOfTheRectangleActsAsOneTileFurtherLeft",
                                               kWhole,
                                               [](ImageBlock& i) {
                                                 // At column 0 the difference is -15, whose
                                                 // non-negative remainder by 10 is 5, the same as for
                                                 // an anchor of 5. The expectation is therefore
                                                 // written with 5.
                                                 Put(i, {0, 0, 9, 9}, 15, 0);
                                               },
                                               Expect({0, 0, 9, 9}, 5, 0)},
                                           EdgeCase{"TallerRectangleRepeatsVertically", kWhole,
                                                    [](ImageBlock& i) {
                                                      Put(i, {0, 0, 9, 29}, 0, 0);
                                                    },
                                                    Expect({0, 0, 9, 29}, 0, 0)},
                                           EdgeCase{"TiledOverTheScreenFromTheOrigin", kWhole,
                                                    [](ImageBlock& i) {
                                                      // 64 tiles fit across exactly, but 819 rows make 81
                                                      // tiles and 9 rows of another, so the bottom tiles
                                                      // are cut short.
                                                      Put(i, {0, 0, kBpr - 1, 818}, 0, 0);
                                                    },
                                                    Expect({0, 0, kBpr - 1, 818}, 0, 0)},
                                           EdgeCase{"ClippedAtTheLeftEdge", kInner,
                                                    [](ImageBlock& i) {
                                                      // Drawing starts at column 20, which must show image
                                                      // column (20 - 5) mod 10 = 5. A routine that
                                                      // restarted the tile at the clipped edge would show
                                                      // column 0.
                                                      Put(i, {5, 40, 44, 60}, 5, 40);
                                                    },
                                                    Expect({5, 40, 44, 60}, 5, 40, kInner)},
                                           EdgeCase{"ClippedAtTheRightEdge", kInner,
                                                    [](ImageBlock& i) {
                                                      // Columns 90 to 100 remain, 11 in all, so the last
                                                      // visible one already belongs to the second tile.
                                                      Put(i, {90, 40, 130, 60}, 90, 40);
                                                    },
                                                    Expect({90, 40, 130, 60}, 90, 40, kInner)},
                                           EdgeCase{"ClippedAtTheTopEdge", kInner,
                                                    [](ImageBlock& i) {
                                                      Put(i, {30, 0, 50, 45}, 30, 0);
                                                    },
                                                    Expect({30, 0, 50, 45}, 30, 0, kInner)},
                                           EdgeCase{"ClippedAtTheBottomEdge", kInner,
                                                    [](ImageBlock& i) {
                                                      Put(i, {30, 80, 50, 200}, 30, 80);
                                                    },
                                                    Expect({30, 80, 50, 200}, 30, 80, kInner)},
                                           EdgeCase{"ClippedOnEverySide", kInner,
                                                    [](ImageBlock& i) {
                                                      // The first visible pixel (20, 30) shows image pixel
                                                      // (3, 7), from 20 + 3 = 23 and 30 + 7 = 37, each
                                                      // taken mod 10.
                                                      Put(i, {-100, -100, 900, 900}, -3, -7);
                                                    },
                                                    Expect({-100, -100, 900, 900}, -3, -7, kInner)},
                                           EdgeCase{
                                               "WhollyOutsideTheView", kInner,
                                               [](ImageBlock& i) {
                                                 // The rows match the view exactly and the left edge
                                                 // is one column past its last column, 100, so
                                                 // treating that bound as exclusive by mistake would
                                                 // draw a column.
                                                 Put(i, {101, 30, 140, 90}, 0, 0);
                                               },
                                               [](std::vector<uint8_t>&, const ImageBlock&) {}},
                                           EdgeCase{
                                               "EmptyRectangle", kWhole,
                                               [](ImageBlock& i) {
                                                 // x1 is greater than x2. With inclusive ends this is
                                                 // how a rectangle becomes empty; equal ends would
                                                 // still cover one column.
                                                 Put(i, {9, 0, 0, 9}, 0, 0);
                                               },
                                               [](std::vector<uint8_t>&, const ImageBlock&) {}},
                                           EdgeCase{
                                               "KeyZeroKeepsTheScreenUnderZeroPixels", kWhole,
                                               [](ImageBlock& i) {
                                                 const Rect16 under{0, 0, 9, 9};
                                                 // The background must differ from zero, or a skipped
                                                 // zero pixel would look the same as a drawn one.
                                                 // Image column 3 should still show 77 afterwards.
                                                 gs.routines.fillRect(&under, 77);
                                                 PutKeyed(i, {0, 0, 9, 9}, 0, 0, 0);
                                               },
                                               [](std::vector<uint8_t>& s, const ImageBlock& i) {
                                                 for (int y = 0; y < 10; ++y)
                                                   for (int x = 0; x < 10; ++x)
                                                     s[y * kBpr + x] =
                                                         i.at(x, y) == 0 ? 77 : i.at(x, y);
                                               }},
                                           EdgeCase{"KeyUsesOnlyItsLowByte", kWhole,
                                                    [](ImageBlock& i) {
                                                      PutKeyed(i, {0, 0, 29, 19}, 2, 1, 0x100);
                                                    },
                                                    Expect({0, 0, 29, 19}, 2, 1, kWhole, 0)},
                                           EdgeCase{"KeyedTileClippedByTheView", kInner,
                                                    [](ImageBlock& i) {
                                                      // Value 13 occurs once per tile, at image pixel (2,
                                                      // 1). With the anchor at (1, 1), the first such gap
                                                      // inside the view is at screen (23, 32).
                                                      PutKeyed(i, {0, 0, 300, 300}, 1, 1, 13);
                                                    },
                                                    Expect({0, 0, 300, 300}, 1, 1, kInner, 13)}),
                         [](const auto& param_info) { return param_info.param.name; });

TEST(PutImageLimits, AnImageWiderThan8192PixelsDrawsNothingButTheKeyedFormHasNoLimit) {
  FakeCard card(kCard);
  InstallCard(card, kBpr);
  // One pixel over the limit of 8192 for the plain put. One row is enough, as only the width
  // matters here.
  ImageBlock wide(8193, 1);
  wide.fill([](int32_t, int32_t) { return uint8_t{9}; });
  const Rect16 rect{0, 0, 99, 0};
  gs.routines.putImage(&rect, wide.record(), 0, 0);
  // This check has to come before the keyed put, which draws over the same pixels.
  EXPECT_EQ(card.Screen()[0], 0);
  const svga::Point anchor{0, 0};
  // No image pixel is 0, so this key skips nothing and the whole row from 0 to 99 is drawn; the
  // last column is the one checked.
  gs.routines.putImageTransparent(&rect, wide.record(), &anchor, 0);
  EXPECT_EQ(card.Screen()[99], 9);
}

TEST(ImageTransferDepths, OnlyEightBitImagesAreMoved) {
  FakeCard card(kCard);
  InstallCard(card, kBpr);
  const Rect16 under{0, 0, 9, 9};
  gs.routines.fillRect(&under, 44);
  // Only the depth word of the header changes; the block keeps one byte per pixel. The screen
  // holds 44 and the image 3, so a put that went ahead would show 3 on the screen, and a get would
  // leave 44 in the image.
  for (int32_t depth : {1, 4, 15, 16, 24}) {
    ImageBlock image(10, 10, depth);
    image.fill([](int32_t, int32_t) { return uint8_t{3}; });
    const Rect16 rect{0, 0, 9, 9};
    const svga::Point anchor{0, 0};
    gs.routines.putImage(&rect, image.record(), 0, 0);
    gs.routines.putImageTransparent(&rect, image.record(), &anchor, 0);
    gs.routines.getImage(&rect, image.record(), 0, 0);
    gs.routines.getImageTiled(&rect, image.record(), 0, 0);
    EXPECT_EQ(card.Screen()[5 * kBpr + 5], 44) << depth;
    EXPECT_EQ(image.at(5, 5), 3) << depth;
  }
}

TEST(GetImage, ARectangleLargerThanThePlacementCopiesOnlyTheOverlap) {
  FakeCard card(kCard);
  InstallCard(card, kBpr);
  // The modulus 253 does not divide the row length: each row starts 134 further on than the one
  // above (640 mod 253), so reading from a neighbouring row is noticed.
  for (size_t i = 0; i < card.vram.size(); ++i) card.vram[i] = static_cast<uint8_t>(i % 253);
  // The memory was filled directly and not through the drawing routines, so the card is reloaded
  // before anything reads it.
  card.Reload();
  ImageBlock image(20, 10);
  image.fill([](int32_t, int32_t) { return uint8_t{0xEE}; });
  const Rect16 rect{-50, -50, 1000, 1000};
  // The image lies over screen columns 100 to 119 and rows 200 to 209. The rectangle covers all of
  // that and reaches past the screen, so every image pixel must be replaced.
  gs.routines.getImage(&rect, image.record(), 100, 200);
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 20; ++x)
      ASSERT_EQ(image.at(x, y), card.vram[(200 + y) * kBpr + 100 + x] % 256) << x << "," << y;
  EXPECT_TRUE(image.tailIntact());

  ImageBlock partly(20, 10);
  partly.fill([](int32_t, int32_t) { return uint8_t{0xEE}; });
  const Rect16 corner{105, 203, 110, 300};  // overlaps columns 5..10, rows 3..9
  gs.routines.getImage(&corner, partly.record(), 100, 200);
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 20; ++x) {
      // The rectangle goes on to row 300, but the image ends at row 9, so y needs no upper test.
      // Pixels outside must keep their 0xEE filling.
      const bool inside = x >= 5 && x <= 10 && y >= 3;
      ASSERT_EQ(partly.at(x, y), inside ? card.vram[(200 + y) * kBpr + 100 + x] : 0xEE);
    }
  EXPECT_TRUE(partly.tailIntact());
  EXPECT_EQ(gs.viewx1, 0);  // the view is not left changed
  EXPECT_EQ(gs.viewx2, kBpr - 1);
}

class TransfersOnEverySurface : public ::testing::TestWithParam<Surface> {};

TEST_P(TransfersOnEverySurface, PutsEqualTheTileRule) {
  // Built first, because the gs sizes and routines used below belong to the surface under test.
  SurfaceUnderTest surface(GetParam());
  // A running copy: each round paints the same put onto it, so at the end it must match the result
  // of all 60 puts, overlaps included.
  std::vector<uint8_t> expected = surface.screen();
  const int32_t bpr = GetParam().bpr;
  // The seed depends on the row length alone, not on the time, so a failing run can be repeated.
  Random random(0x1A6E + bpr);
  for (int32_t round = 0; round < 60; ++round) {
    const svga::Box view = random.view(gs.logx, gs.logy);
    SetViewFields(view);
    ImageBlock image(random.range(1, 90), random.range(1, 50));
    const int32_t zero_every = random.range(2, 5);
    image.fill([&](int32_t x, int32_t y) {
      // Zeros lie on diagonals for the keyed puts to skip. Adding round makes successive images
      // differ; the sum can wrap to 0 as well, as with 251 + 5, which does no harm because the
      // reference reads the same image.
      return static_cast<uint8_t>((x + y) % zero_every == 0 ? 0 : Pattern(x, y) + round);
    });
    const int16_t x1 = static_cast<int16_t>(random.range(-60, gs.logx + 20));
    const int16_t y1 = static_cast<int16_t>(random.range(-60, gs.logy + 20));
    // The far corner is the near one plus a non-negative size, so the rectangle is never reversed,
    // though it may lie partly or wholly outside the view.
    const Rect16 rect{x1, y1, static_cast<int16_t>(x1 + random.range(0, 400)),
                      static_cast<int16_t>(y1 + random.range(0, 200))};
    // Anchors go far beyond the image size on both sides, so many differences are negative and
    // span several tiles. For column 0, anchor 2000 and width 90, the remainder is -20, which
    // becomes image column 70.
    const int32_t ax = random.range(-2000, 2000);
    const int32_t ay = random.range(-2000, 2000);
    if (random.range(0, 1) == 0) {
      gs.routines.putImage(&rect, image.record(), ax, ay);
      PutReference(expected, bpr, view, rect, image, ax, ay);
    } else {
      const svga::Point anchor{ax, ay};
      gs.routines.putImageTransparent(&rect, image.record(), &anchor, 0);
      PutReference(expected, bpr, view, rect, image, ax, ay, 0);
    }
    ASSERT_TRUE(image.tailIntact());
  }
  EXPECT_TRUE(SamePicture(surface.screen(), expected, bpr));
  EXPECT_TRUE(surface.intact());
}

TEST_P(TransfersOnEverySurface, GetsCopyTheScreen) {
  SurfaceUnderTest surface(GetParam());
  // Read once for all rounds, since a get must not change the screen.
  const std::vector<uint8_t> screen = surface.screen();
  const int32_t bpr = GetParam().bpr;
  Random random(0x6E7 + bpr);
  for (int32_t round = 0; round < 60; ++round) {
    ImageBlock image(random.range(1, 120), random.range(1, 60));
    image.fill([](int32_t x, int32_t y) { return static_cast<uint8_t>(x ^ y); });
    ImageBlock expected(image.width(), image.height());
    // Starts equal to the image, so pixels the get should not touch are compared too. Sizes up to
    // 120 by 60 keep x ^ y below 128, so it fits in a byte.
    expected.fill([](int32_t x, int32_t y) { return static_cast<uint8_t>(x ^ y); });
    if (random.range(0, 1) == 0) {
      // Keeps the whole placement on the screen; only the rectangle below may reach beyond it.
      const int32_t x = random.range(0, gs.logx - image.width());
      const int32_t y = random.range(0, gs.logy - image.height());
      // The corners are drawn independently, so the rectangle may be reversed. The reference loops
      // then copy nothing, and the routine must leave the image alone as well.
      const Rect16 rect{static_cast<int16_t>(random.range(-30, gs.logx)),
                        static_cast<int16_t>(random.range(-30, gs.logy)),
                        static_cast<int16_t>(random.range(0, gs.logx + 30)),
                        static_cast<int16_t>(random.range(0, gs.logy + 30))};
      gs.routines.getImage(&rect, image.record(), x, y);
      for (int32_t j = std::max<int32_t>(rect.y1, y);
           j <= std::min<int32_t>(rect.y2, y + image.height() - 1); ++j)
        for (int32_t i = std::max<int32_t>(rect.x1, x);
             i <= std::min<int32_t>(rect.x2, x + image.width() - 1); ++i)
          expected.at(i - x, j - y) = screen[static_cast<size_t>(j) * bpr + i];
    } else {
      const int16_t x1 = static_cast<int16_t>(random.range(0, gs.logx - 1));
      const int16_t y1 = static_cast<int16_t>(random.range(0, gs.logy - 1));
      // The far corner is held to the last screen column and row, because the reference loop below
      // reads the screen without clipping.
      const Rect16 rect{x1, y1,
                        static_cast<int16_t>(random.range(x1, std::min(gs.logx - 1, x1 + 300))),
                        static_cast<int16_t>(random.range(y1, std::min(gs.logy - 1, y1 + 150)))};
      const int32_t ax = random.range(-500, 500);
      const int32_t ay = random.range(-500, 500);
      gs.routines.getImageTiled(&rect, image.record(), ax, ay);
      // When the rectangle is larger than the image, several screen pixels fall on one image pixel
      // and the last one written stays. With width 20 and ax = 0, columns 5 and 25 both go to
      // image column 5, and 25 wins. The order, left to right and top to bottom, is thus part of
      // the expected result.
      for (int32_t j = rect.y1; j <= rect.y2; ++j)
        for (int32_t i = rect.x1; i <= rect.x2; ++i)
          expected.at(TileIndex(i, ax, image.width()), TileIndex(j, ay, image.height())) =
              screen[static_cast<size_t>(j) * bpr + i];
    }
    // Compared in every round, since each round has its own image; the message gives the round and
    // pixel of the first difference.
    for (int32_t j = 0; j < image.height(); ++j)
      for (int32_t i = 0; i < image.width(); ++i)
        ASSERT_EQ(image.at(i, j), expected.at(i, j))
            << "round " << round << " at " << i << "," << j;
    ASSERT_TRUE(image.tailIntact());
  }
  EXPECT_TRUE(surface.intact());
}

// Runs both random tests once for each entry of Surfaces(), whose names become the test suffixes
// and so must be unique.
INSTANTIATE_TEST_SUITE_P(Surfaces, TransfersOnEverySurface, ::testing::ValuesIn(Surfaces()),
                         [](const auto& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace draw_test
