// Region and span-list fills on every surface (banked cards of several window shapes, a
// linear framebuffer, a memory image): the documented edge cases as exact pixel sets,
// random regions and lists against a flat reference, plain and with a pattern; the cached
// forms through a small stand-in cache.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "draw/draw_fixture.h"
#include "draw/image_block.h"
#include "draw/surfaces.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/fills.h"

namespace draw_test {
namespace {

using svga::Box;
using svga::EdgeRow;
using svga::gs;
using svga::Region;
using svga::SpanList;
using svga::SpanRun;

struct Span {
  int32_t x1, y, x2;
};
using Pairs = std::vector<std::pair<int32_t, int32_t>>;

// An edge table of `rows` rows built from sorted pairs, 12 values to a block, with chains.
class TableRegion {
 public:
  explicit TableRegion(int32_t rows) : rows_(static_cast<size_t>(rows)) {}
  // Restarts the row's first block, then writes the pairs in the order given, chaining a new block
  // whenever the current one holds 12 values. The count is of values, not pairs, and goes up by
  // two, so a pair is never split between blocks. Calling it again for the same row replaces the
  // row.
  void add(int32_t y, const Pairs& pairs) {
    EdgeRow* block = &rows_[static_cast<size_t>(y)];
    *block = EdgeRow{};
    for (const auto& [x1, x2] : pairs) {
      if (block->count == 12) {
        // Held by pointer so that a block keeps its address when the vector grows; the next links
        // of earlier blocks rely on that.
        blocks_.push_back(std::make_unique<EdgeRow>());
        block->next = blocks_.back().get();
        block = block->next;
      }
      // The table stores 16-bit values, so both ends of a pair have to fit that range.
      block->values[block->count] = static_cast<int16_t>(x1);
      block->values[block->count + 1] = static_cast<int16_t>(x2);
      block->count = static_cast<int16_t>(block->count + 2);
    }
  }
  // The result points into this object's rows and must not outlive it. It is marked as sorted, so
  // add must receive the values already arranged as opening and closing ends.
  Region region(int32_t first, int32_t last) {
    return Region{rows_.data(), first, last, svga::kRegionSorted, 0};
  }

 private:
  std::vector<EdgeRow> rows_;
  // Owns the continuation blocks of all rows; the links in the table do not own anything.
  std::vector<std::unique_ptr<EdgeRow>> blocks_;
};

using Paint = std::function<uint8_t(int32_t x, int32_t y)>;

// The reference clipping: both ends and both view edges are inclusive, and a span wholly outside
// paints nothing. Spans painted later overwrite earlier ones, so call order matters when colours
// differ.
void PaintSpan(std::vector<uint8_t>& picture, int32_t bpr, const Box& view, const Span& s,
               const Paint& paint) {
  for (int32_t x = std::max(s.x1, view.x1); x <= std::min(s.x2, view.x2); ++x) {
    if (s.y < view.y1 || s.y > view.y2) continue;
    picture[static_cast<size_t>(s.y) * bpr + x] = paint(x, s.y);
  }
}

// The pattern rule, written out with the tile helper.
Paint PatternPaint(const svga::PatternFill& p, const ImageBlock& image) {
  // Holds the pattern and the image by reference, so both must live as long as the returned
  // function is used.
  return [&p, &image](int32_t x, int32_t y) {
    // The remainder of a negative number is negative or zero in C++, so the size is added and the
    // remainder taken again below. With width 7, anchor 10 and pattern offset 0, x 2 gives -8 % 7
    // = -1, then 6.
    const int64_t column = (int64_t{x} - p.anchor_x + p.pattern_x) % image.width();
    const int64_t row = (int64_t{y} - p.anchor_y + p.pattern_y) % image.height();
    return image.at(static_cast<int32_t>((column + image.width()) % image.width()),
                    static_cast<int32_t>((row + image.height()) % image.height()));
  };
}

class FillsOnEverySurface : public ::testing::TestWithParam<Surface> {};

struct RegionCase {
  std::string name;
  Box view;
  // Each entry is a row number with its pairs; rows not named stay empty.
  std::vector<std::pair<int32_t, Pairs>> rows;
  int32_t first, last;
  // Written as already cut to the view, because these spans are painted against the whole picture.
  std::vector<Span> expected;
};

TEST_P(FillsOnEverySurface, RegionEdgeCasesDrawExactlyTheirPixels) {
  const int32_t bpr = GetParam().bpr;
  // Row 102 of 640 holds the 64 KB window end at column 256 (81/736 at 800, 65/536 at 1000).
  const int32_t end_row = 65536 / bpr, end_column = 65536 % bpr;
  // PairsLeftAndRightOfTheViewPassedOver puts 120 to 130 after 300 to 310, so a pair beyond the
  // right edge must not end the row. AcrossTheWindowEnd overlaps two pairs around the last byte of
  // a 64 KB window, then fills a full row after it.
  const std::vector<RegionCase> cases = {
      {"AllAboveTheView", {0, 50, bpr - 1, 99}, {{10, {{0, 30}}}, {49, {{5, 6}}}}, 10, 49, {}},
      {"AllBelowTheView", {0, 0, bpr - 1, 99}, {{100, {{0, 30}}}}, 100, 100, {}},
      {"StraddlesTheView",
       {0, 20, bpr - 1, 21},
       {{19, {{1, 9}}}, {20, {{1, 9}}}, {21, {{3, 4}}}, {22, {{1, 9}}}},
       19,
       22,
       {{1, 20, 9}, {3, 21, 4}}},
      {"PairsLeftAndRightOfTheViewPassedOver",
       {100, 0, 200, 99},
       {{5, {{10, 20}, {150, 160}, {300, 310}, {120, 130}}}},
       5,
       5,
       {{150, 5, 160}, {120, 5, 130}}},
      {"PairsCutToTheView",
       {100, 0, 200, 99},
       {{6, {{50, 120}, {190, 400}}}},
       6,
       6,
       {{100, 6, 120}, {190, 6, 200}}},
      {"OnePixelAndOddAlignments",
       {0, 0, bpr - 1, 99},
       {{7, {{4, 4}, {9, 9}, {11, 19}}}},
       7,
       7,
       {{4, 7, 4}, {9, 7, 9}, {11, 7, 19}}},
      {"AcrossTheWindowEnd",
       {0, 0, bpr - 1, end_row + 1},
       {{end_row, {{end_column - 9, end_column + 9}, {end_column - 1, end_column}}},
        {end_row + 1, {{0, bpr - 1}}}},
       end_row,
       end_row + 1,
       {{end_column - 9, end_row, end_column + 9}, {0, end_row + 1, bpr - 1}}},
      {"ManyPairsOverAChain",
       {0, 0, bpr - 1, 99},
       {{3,
         [] {
           // 40 pairs are 80 values: six full blocks of 12 and a seventh holding 8.
           Pairs p;
           for (int32_t x = 0; x < 40; ++x) p.push_back({x * 10, x * 10 + 4});
           return p;
         }()}},
       3,
       3,
       [] {
         std::vector<Span> s;
         for (int32_t x = 0; x < 40; ++x) s.push_back({x * 10, 3, x * 10 + 4});
         return s;
       }()},
  };
  for (const RegionCase& c : cases) {
    SurfaceUnderTest surface(GetParam());
    // Starts from what the new surface already shows, so pixels outside the shape are checked for
    // being left alone too.
    std::vector<uint8_t> expected = surface.screen();
    // The row count comes from the global state and is valid only after the surface above has been
    // installed.
    TableRegion table(gs.logy);
    for (const auto& [y, pairs] : c.rows) table.add(y, pairs);
    Region region = table.region(c.first, c.last);
    SetViewFields(c.view);
    gs.routines.fillRegion(&region, 0xC7);
    // Using the whole picture instead of the case's view keeps the expectation independent of
    // PaintSpan's own clipping.
    const Box whole{0, 0, bpr - 1, gs.logy - 1};
    for (const Span& s : c.expected)
      PaintSpan(expected, bpr, whole, s, [](int32_t, int32_t) { return uint8_t{0xC7}; });
    EXPECT_TRUE(SamePicture(surface.screen(), expected, bpr)) << c.name;
    EXPECT_TRUE(surface.intact()) << c.name;
  }
}

TEST_P(FillsOnEverySurface, UnsortedRegionIsSortedThenFilled) {
  SurfaceUnderTest surface(GetParam());
  const int32_t bpr = GetParam().bpr;
  std::vector<uint8_t> expected = surface.screen();
  std::vector<EdgeRow> rows(static_cast<size_t>(gs.logy));
  // Opening and closing edges are mixed: a set bit in start_mask marks the value at that index as
  // opening, so 30 and 10 open while 50 and 20 close. In order they read 10, 20, 30, 50 and give
  // the spans 10 to 20 and 30 to 50.
  const int16_t xs[] = {30, 10, 50, 20};
  rows[40].count = 4;
  for (int32_t i = 0; i < 4; ++i) rows[40].values[i] = xs[i];
  rows[40].start_mask = 0b0011;  // 30 and 10 open
  Region region{rows.data(), 40, 40, 0, 0};
  gs.routines.fillRegion(&region, 9);
  // The fill changes the caller's region: it records that the rows are now sorted.
  EXPECT_EQ(region.flags, svga::kRegionSorted);
  const Box whole{0, 0, bpr - 1, gs.logy - 1};
  for (const Span& s : {Span{10, 40, 20}, Span{30, 40, 50}})
    PaintSpan(expected, bpr, whole, s, [](int32_t, int32_t) { return uint8_t{9}; });
  EXPECT_TRUE(SamePicture(surface.screen(), expected, bpr));
}

TEST_P(FillsOnEverySurface, PatternIsFixedToTheScreenWhereverTheShapeStarts) {
  SurfaceUnderTest surface(GetParam());
  const int32_t bpr = GetParam().bpr;
  ImageBlock image(7, 5);
  // The bytes run from 1 to 47 without repeats, so a shifted pattern shows at once and no tile
  // pixel equals the 0 used for erasing.
  image.fill([](int32_t x, int32_t y) { return static_cast<uint8_t>(1 + x + 10 * y); });
  const svga::PatternFill pattern{0, 0, 0, 0, image.record()};
  // One shape begins 20 rows above the view and the other at its first row. If the pattern were
  // counted from the start of the shape or from the first visible row, one of the comparisons
  // below could fail.
  TableRegion from_above(gs.logy), inside(gs.logy);
  for (int32_t y = 0; y < 40; ++y) from_above.add(y, {{3, 60}});
  for (int32_t y = 20; y < 40; ++y) inside.add(y, {{3, 60}});
  SetViewFields({0, 20, bpr - 1, 39});
  Region a = from_above.region(0, 39);
  gs.routines.fillRegionPattern(&a, &pattern);
  const std::vector<uint8_t> first = surface.screen();
  Region b = inside.region(20, 39);
  // Wipes the shape first; otherwise the second pattern fill could do nothing and still match.
  gs.routines.fillRegion(&b, 0);
  gs.routines.fillRegionPattern(&b, &pattern);
  EXPECT_TRUE(SamePicture(surface.screen(), first, bpr));
  for (int32_t y = 20; y < 40; ++y)
    for (int32_t x = 3; x <= 60; ++x)
      ASSERT_EQ(first[static_cast<size_t>(y) * bpr + x], image.at(x % 7, y % 5)) << x << "," << y;
}

// Random regions and span lists, plain and patterned, with random views and pattern
// placements (negative anchors included): every pixel as the flat reference says.
TEST_P(FillsOnEverySurface, RandomShapesEqualTheReference) {
  SurfaceUnderTest surface(GetParam());
  const int32_t bpr = GetParam().bpr;
  // Made once and carried through all rounds, as the surface is never cleared, so damage to an
  // earlier round's pixels is noticed as well.
  std::vector<uint8_t> expected = surface.screen();
  // The row length is part of the seed, so surfaces of different widths get different shapes.
  Random random(0xF111 + bpr);
  for (int32_t round = 0; round < 24; ++round) {
    const Box view = random.view(gs.logx, gs.logy);
    SetViewFields(view);
    ImageBlock image(random.range(1, 40), random.range(1, 12));
    image.fill([&](int32_t x, int32_t y) { return static_cast<uint8_t>(x * 3 + y * 17 + round); });
    const svga::PatternFill pattern{static_cast<int16_t>(random.range(-3000, 3000)),
                                    static_cast<int16_t>(random.range(-3000, 3000)),
                                    static_cast<int16_t>(random.range(-50, 50)),
                                    static_cast<int16_t>(random.range(-50, 50)), image.record()};
    const bool patterned = random.range(0, 1) == 1;
    const uint8_t colour = static_cast<uint8_t>(random.range(1, 255));
    const Paint paint = patterned ? PatternPaint(pattern, image)
                                  : Paint([colour](int32_t, int32_t) { return colour; });
    std::vector<Span> spans;
    if (random.range(0, 1) == 0) {
      TableRegion table(gs.logy);
      // May be as low as -5 while the table begins at row 0, so the fill has to clip the row range
      // before it looks up a row.
      const int32_t first = random.range(-5, gs.logy - 1);
      const int32_t last = std::min(gs.logy - 1, first + random.range(0, 120));
      for (int32_t y = std::max(first, 0); y <= last; ++y) {
        Pairs pairs;
        // Up to 16 pairs, or 32 values, so a row may need a chain of three blocks; zero pairs
        // leave the row empty.
        for (int32_t n = random.range(0, 16); n > 0; --n) {
          // Pairs may begin or end up to several hundred pixels outside the picture, and may
          // overlap or come in any order.
          const int32_t x1 = random.range(-100, gs.logx + 100);
          pairs.push_back({x1, x1 + random.range(0, 300)});
          spans.push_back({pairs.back().first, y, pairs.back().second});
        }
        table.add(y, pairs);
      }
      Region region = table.region(first, last);
      if (patterned) {
        gs.routines.fillRegionPattern(&region, &pattern);
      } else {
        gs.routines.fillRegion(&region, colour);
      }
    } else {
      std::vector<SpanRun> runs;
      const int32_t x0 = random.range(-100, gs.logx), y0 = random.range(-20, gs.logy - 1);
      int32_t x = x0, y = y0;
      for (int32_t n = random.range(1, 200); n > 0; --n) {
        SpanRun run;
        // About one run in four moves down by one to three rows; the others continue on the same
        // row.
        run.dy = static_cast<int16_t>(random.range(0, 3) == 0 ? random.range(1, 3) : 0);
        run.dx = static_cast<int16_t>(random.range(0, 40));
        run.length = static_cast<int16_t>(random.range(1, 400));
        // A change of row takes x back to the list's start column. On the same row dx counts from
        // one past the end of the previous run.
        if (run.dy != 0) {
          y += run.dy;
          x = x0;
        }
        // dy is never negative here, so nothing after this point could come back into the view.
        // The list may end up empty when it starts below the view.
        if (y > view.y2) break;
        runs.push_back(run);
        x += run.dx;
        // The last pixel is x + length - 1, and x then moves to one past it. For example, from 10
        // a run with dx 1 and length 3 covers 11 to 13, and a following dx of 2 starts at 16.
        spans.push_back({x, y, x + run.length - 1});
        x += run.length;
      }
      const SpanList list{x0, y0, runs.data(), static_cast<int32_t>(runs.size())};
      if (patterned) {
        gs.routines.fillSpansPattern(&list, &pattern);
      } else {
        gs.routines.fillSpans(&list, colour);
      }
    }
    // Overlapping spans need no ordering: within a round a pixel's value depends only on its
    // position, whether plain or patterned.
    for (const Span& s : spans) PaintSpan(expected, bpr, view, s, paint);
    ASSERT_TRUE(SamePicture(surface.screen(), expected, bpr)) << "round " << round;
    ASSERT_TRUE(image.tailIntact());
  }
  EXPECT_TRUE(surface.intact());
}

struct ListCase {
  std::string name;
  Box view;
  int32_t x0, y0;
  std::vector<SpanRun> runs;
  // Written as already cut to the view, like the expected spans of a region case.
  std::vector<Span> expected;
};

// The fourth member of a run is left at zero throughout these tests.
SpanRun MakeRun(int16_t dx, int16_t dy, int16_t length) { return SpanRun{dx, dy, length, 0}; }

TEST_P(FillsOnEverySurface, SpanListEdgeCasesDrawExactlyTheirPixels) {
  const int32_t bpr = GetParam().bpr;
  // Traced for LeavesTheViewOnEverySide, starting at (60, 48): 100 to 199 on row 48 is above; row
  // 50 has 60 to 79 on the left, 100 to 129 inside and 220 onward on the right; row 55 has 60 to
  // 459, cut to 100 to 199; the next run is on row 60, below the view.
  const Box inner{100, 50, 199, 59};
  // MovesLeftFromTheRunsTrueEnd shows that positions follow the uncut runs. The first covers 50 to
  // 129 though only 50 to 99 is drawn, so dx -40 counts from 130 and gives 90. The third run
  // covers -100 to -96 and draws nothing, and the last starts at -95 - 30 = -125 and crosses the
  // whole view.
  const std::vector<ListCase> cases = {
      {"SecondRunTwoRowsDown",
       {0, 0, bpr - 1, 99},
       10,
       5,
       {MakeRun(0, 0, 3), MakeRun(4, 2, 5)},
       {{10, 5, 12}, {14, 7, 18}}},
      {"SameRowRunsFollowEachOther",
       {0, 0, bpr - 1, 99},
       10,
       5,
       {MakeRun(1, 0, 3), MakeRun(2, 0, 2)},
       {{11, 5, 13}, {16, 5, 17}}},
      {"StartsBelowTheView", {0, 0, bpr - 1, 20}, 10, 21, {MakeRun(0, 0, 30)}, {}},
      {"StopsBelowTheView",
       {0, 0, bpr - 1, 20},
       10,
       19,
       {MakeRun(0, 0, 3), MakeRun(0, 1, 3), MakeRun(0, 1, 3), MakeRun(0, -2, 3)},
       {{10, 19, 12}, {10, 20, 12}}},
      // A list crossing the inner view on every side: above, left, right, below.
      {"LeavesTheViewOnEverySide",
       inner,
       60,
       48,
       {MakeRun(40, 0, 100), MakeRun(0, 2, 20), MakeRun(20, 0, 30), MakeRun(90, 0, 200),
        MakeRun(0, 5, 400), MakeRun(39, 5, 2), MakeRun(0, 3, 50)},
       {{100, 50, 129}, {100, 55, 199}}},
      {"MovesLeftFromTheRunsTrueEnd",
       {0, 0, 99, 99},
       50,
       3,
       {MakeRun(0, 0, 80), MakeRun(-40, 0, 10), MakeRun(-200, 0, 5), MakeRun(-30, 0, 500)},
       {{50, 3, 99}, {90, 3, 99}, {0, 3, 99}}},
      {"MovesUp",
       {0, 0, bpr - 1, 99},
       5,
       30,
       {MakeRun(0, 0, 2), MakeRun(0, -10, 2), MakeRun(0, 5, 2)},
       {{5, 30, 6}, {5, 20, 6}, {5, 25, 6}}},
  };
  for (const ListCase& c : cases) {
    // A new surface for each case, so one case's pixels cannot hide or upset the next.
    SurfaceUnderTest surface(GetParam());
    std::vector<uint8_t> expected = surface.screen();
    SetViewFields(c.view);
    const SpanList list{c.x0, c.y0, c.runs.data(), static_cast<int32_t>(c.runs.size())};
    gs.routines.fillSpans(&list, 0x3C);
    const Box whole{0, 0, bpr - 1, gs.logy - 1};
    for (const Span& s : c.expected)
      PaintSpan(expected, bpr, whole, s, [](int32_t, int32_t) { return uint8_t{0x3C}; });
    EXPECT_TRUE(SamePicture(surface.screen(), expected, bpr)) << c.name;
    EXPECT_TRUE(surface.intact()) << c.name;
  }
}

TEST_P(FillsOnEverySurface, NullArgumentsDrawNothing) {
  SurfaceUnderTest surface(GetParam());
  const std::vector<uint8_t> before = surface.screen();
  // The rows 0 to 10 are claimed without a table behind them, so the fill has to test the pointer
  // before it walks the rows.
  Region no_table{nullptr, 0, 10, 0, 0};
  gs.routines.fillRegion(nullptr, 1);
  gs.routines.fillRegion(&no_table, 1);
  gs.routines.fillSpans(nullptr, 1);
  TableRegion table(gs.logy);
  table.add(1, {{0, 10}});
  // A valid region that would draw eleven pixels, so an unchanged screen is due to the absent
  // pattern or image alone.
  Region region = table.region(1, 1);
  gs.routines.fillRegionPattern(&region, nullptr);
  const svga::PatternFill no_image{};
  gs.routines.fillRegionPattern(&region, &no_image);
  EXPECT_TRUE(SamePicture(surface.screen(), before, GetParam().bpr));
}

INSTANTIATE_TEST_SUITE_P(Surfaces, FillsOnEverySurface, ::testing::ValuesIn(Surfaces()),
                         SurfaceName);

// The cached forms on a linear framebuffer: a stand-in cache of small queues (so spans
// meet full queues and page ends) applies flushed entries to a flat copy of the screen.
class CachedFills : public ::testing::Test {
 protected:
  // Eight pages of 64 KB cover the 512 KB of the card exactly.
  static constexpr int32_t kPages = 8;
  static constexpr int32_t kPerPage = 50;

  void SetUp() override {
    card_ = std::make_unique<FakeCard>(
        CardShape{512 * 1024, 512 * 1024, 512 * 1024, WindowLayout::single});
    InstallCard(*card_, 640);
    // The flush hook is a plain function without an object, so it finds the running fixture
    // through this pointer.
    current_ = this;
    flushed_.assign(512 * 1024, 0);
    buffer_.assign(kPages * kPerPage, 0);
    gs.cache_op = 0;
    // Size, shift and mask describe the same 64 KB page and must be changed together: 1 << 16 is
    // 65536, and 0xFFFF keeps the offset within a page.
    gs.cache_page_size = 65536;
    gs.cache_page_shift = 16;
    gs.cache_page_mask = 0xFFFF;
    gs.cache_pages = kPages;
    gs.cache_per_page = kPerPage;
    // One more start than there are pages, so the end of queue i is the start of queue i + 1 for
    // the last page too. The pointers lead into buffer_, which must not be resized after this.
    for (int32_t i = 0; i <= kPages; ++i) gs.cache_start[i] = buffer_.data() + i * kPerPage;
    for (int32_t i = 0; i < kPages; ++i) gs.cache_ptr[i] = gs.cache_start[i];
    gs.routines.flushCache = &Flush;
  }
  // The queues and the fixture are about to go, so the global state has to stop referring to them
  // before the next test.
  void TearDown() override {
    gs.cache_pages = 0;
    gs.routines.flushCache = nullptr;
    current_ = nullptr;
  }
  // Applies each queue in the order it was filled, so a later entry for the same pixel wins. An
  // entry holds the offset within its page in the low 16 bits and the colour above: 0x770005 in
  // page 1 puts 0x77 at 65536 + 5 = 65541.
  static void Flush() {
    ++current_->flushes_;
    for (int32_t page = 0; page < gs.cache_pages; ++page) {
      for (uint32_t* entry = gs.cache_start[page]; entry < gs.cache_ptr[page]; ++entry)
        current_->flushed_[static_cast<size_t>(page) * 65536 + (*entry & 0xFFFF)] =
            static_cast<uint8_t>(*entry >> 16);
      // Without this reset the queue would stay full and its old entries would be applied again by
      // the next flush.
      gs.cache_ptr[page] = gs.cache_start[page];
    }
  }

  std::unique_ptr<FakeCard> card_;
  std::vector<uint32_t> buffer_;
  std::vector<uint8_t> flushed_;
  int32_t flushes_ = 0;
  inline static CachedFills* current_ = nullptr;
};

TEST_F(CachedFills, RegionAndListReachTheScreenThroughTheQueues) {
  std::vector<uint8_t> expected(flushed_.size(), 0);
  const Box view{5, 3, 630, 200};
  SetViewFields(view);
  TableRegion table(gs.logy);
  std::vector<Span> spans;
  for (int32_t y = 0; y < 120; ++y) {
    // Ranges from -20 at y 0 to 479 at y 27, so spans are cut at the left edge 5 as well as at the
    // right edge 630, where the second pair reaches 631.
    const int32_t x1 = (y * 37) % 500 - 20;
    table.add(y, {{x1, x1 + 140}, {x1 + 150, x1 + 152}});
    spans.push_back({x1, y, x1 + 140});
    spans.push_back({x1 + 150, y, x1 + 152});
  }
  Region region = table.region(0, 119);
  gs.routines.fillRegionCached(&region, 0x77);
  // Every entry carries one pixel, and 117 visible rows of up to 144 pixels need some hundreds of
  // refills.
  EXPECT_GT(flushes_, 100);  // every queue holds 50 entries
  const std::vector<SpanRun> runs = {MakeRun(0, 0, 300), MakeRun(0, 1, 300), MakeRun(10, 1, 600)};
  const SpanList list{0, 101, runs.data(), 3};  // rows 101..103 hold the first cache page end
  gs.routines.fillSpansCached(&list, 0x78);
  for (const Span& s : spans)
    PaintSpan(expected, 640, view, s, [](int32_t, int32_t) { return uint8_t{0x77}; });
  // Painted after the region because the list is filled after it and replaces the region's colour
  // where they overlap. The last run starts at 10, its dx being counted from the list's start
  // column.
  for (const Span& s : {Span{0, 101, 299}, Span{0, 102, 299}, Span{10, 103, 609}})
    PaintSpan(expected, 640, view, s, [](int32_t, int32_t) { return uint8_t{0x78}; });
  EXPECT_TRUE(SamePicture(flushed_, expected, 640));
  // A cached fill must not return with entries still waiting, so all queues are back at their
  // start.
  for (int32_t page = 0; page < kPages; ++page) EXPECT_EQ(gs.cache_ptr[page], gs.cache_start[page]);
  // The screen itself is written only by the flush.
  EXPECT_TRUE(SamePicture(card_->Screen(), std::vector<uint8_t>(card_->vram.size(), 0), 640));
}

// The flush counter separates the cases: a valid shape flushes once even when no pixel is visible,
// while a null region or a region without a table returns without flushing.
TEST_F(CachedFills, FlushOnceEvenWhenNothingIsInsideButNotForNullArguments) {
  TableRegion table(gs.logy);
  table.add(300, {{0, 10}});
  Region outside = table.region(300, 300);
  SetViewFields({0, 0, 639, 99});
  gs.routines.fillRegionCached(&outside, 1);
  EXPECT_EQ(flushes_, 1);
  gs.routines.fillRegionCached(nullptr, 1);
  Region no_table{nullptr, 0, 0, 0, 0};
  gs.routines.fillRegionCached(&no_table, 1);
  EXPECT_EQ(flushes_, 1);
  const std::vector<SpanRun> runs = {MakeRun(0, 0, 5), MakeRun(0, 200, 5)};
  const SpanList list{0, 99, runs.data(), 2};  // its second run lies below the view
  gs.routines.fillSpansCached(&list, 1);
  // The five pixels on row 99 fit into one queue, so this call adds just its closing flush.
  EXPECT_EQ(flushes_, 2);
}

}  // namespace
}  // namespace draw_test
