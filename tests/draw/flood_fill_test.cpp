// The flood fills: the documented edge cases on every surface; as properties over random
// pictures (walls, noise, the workload maze, a border with one gap; seeds on the view
// edges; views smaller than the screen) the filled set is the 4-connected component a
// plain breadth-first search finds, nothing outside it changes, and the recorded edge
// table fills back to the same set; the work memory of a whole 1024x768 worst case is
// bounded and measured, with the fill run on a small thread stack.
#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "bench/maze_workload.h"
#include "draw/draw_fixture.h"
#include "draw/surfaces.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/fills.h"
#include "svga/modes/library_state.h"

namespace draw_test {
namespace {

using svga::Box;
using svga::gs;

// Serves as a queue entry in the reference search and as an inclusive rectangle corner in the
// expected tables, besides being the start of a fill.
struct Seed {
  int32_t x, y;
};

// Chooses both the routine and the meaning of the test value: border fills pixels that differ from
// it, target fills pixels equal to it.
enum class Kind { border, target };

// The plain reference: a breadth-first search over the 4-neighbours inside the view.
std::vector<uint8_t> ReferenceFill(const std::vector<uint8_t>& picture, int32_t bpr,
                                   const Box& view, Seed seed, Kind kind, uint8_t test,
                                   uint8_t colour, size_t* filled = nullptr) {
  // Painting goes into a copy while fillable keeps reading the untouched picture, so a fill colour
  // that equals the test value cannot change which pixels the search accepts.
  std::vector<uint8_t> result = picture;
  const auto fillable = [&](int32_t x, int32_t y) {
    const uint8_t p = picture[static_cast<size_t>(y) * bpr + x];
    return kind == Kind::border ? p != test : p == test;
  };
  std::vector<uint8_t> seen(picture.size(), 0);
  std::deque<Seed> queue;
  size_t count = 0;
  // The seed is indexed without a check against the view, so callers must pass one inside it. An
  // unfillable seed leaves the queue empty, and the picture comes back unchanged with a count of
  // 0.
  if (fillable(seed.x, seed.y)) {
    queue.push_back(seed);
    seen[static_cast<size_t>(seed.y) * bpr + seed.x] = 1;
  }
  while (!queue.empty()) {
    const Seed p = queue.front();
    queue.pop_front();
    result[static_cast<size_t>(p.y) * bpr + p.x] = colour;
    ++count;
    const Seed next[4] = {{p.x - 1, p.y}, {p.x + 1, p.y}, {p.x, p.y - 1}, {p.x, p.y + 1}};
    for (const Seed& n : next) {
      // The view's edges are inclusive, and this test must come before the index below, since a
      // neighbour at x = -1 or one past the last row would address the wrong pixel or none.
      if (n.x < view.x1 || n.x > view.x2 || n.y < view.y1 || n.y > view.y2) continue;
      const size_t i = static_cast<size_t>(n.y) * bpr + n.x;
      if (seen[i] != 0 || !fillable(n.x, n.y)) continue;
      // Marked when queued, not when taken out: a pixel reachable from two neighbours would
      // otherwise be queued twice and counted twice.
      seen[i] = 1;
      queue.push_back(n);
    }
  }
  if (filled != nullptr) *filled = count;
  return result;
}

// Test and colour stay 32 bits wide on the way to the routine, so that cases can pass values above
// 255 or the record request kFloodRecord in place of a colour.
int32_t Fill(Kind kind, Seed seed, int32_t test, int32_t colour) {
  return kind == Kind::border ? gs.routines.floodFillBorder(seed.x, seed.y, test, colour)
                              : gs.routines.floodFill(seed.x, seed.y, test, colour);
}

class FloodOnEverySurface : public ::testing::TestWithParam<Surface> {
 protected:
  // The tests build their surface as a local of the test body, so it is already destroyed when the
  // library state is reset here.
  void TearDown() override { svga::ResetLibraryState(); }
};

// One fill and its full outcome. An empty list of rectangles means that the screen must equal the
// starting picture, whatever the status.
struct FloodCase {
  std::string name;
  Kind kind;
  Box view;
  Seed seed;
  int32_t test, colour;
  int32_t status;
  std::vector<std::pair<Seed, Seed>> expected;  // rectangles (inclusive) that get colour & 255
};

// A picture of 0s with a closed rectangle outline of 5 at (10,10)-(30,20), a 7 at (50, 5) and
// a 7 at (52, 5).
std::vector<uint8_t> OutlinePicture(size_t bytes, int32_t bpr) {
  std::vector<uint8_t> picture(bytes, 0);
  // Both loops include their ends, so the walls close at the corners and the interior is
  // (11,11)-(29,19), the rectangle that several cases expect.
  for (int32_t x = 10; x <= 30; ++x) picture[10 * bpr + x] = picture[20 * bpr + x] = 5;
  for (int32_t y = 10; y <= 20; ++y) picture[y * bpr + 10] = picture[y * bpr + 30] = 5;
  // The two 7s leave (51, 5) as a single 0 between them. In a taller view it is reached from the
  // rows above and below; in a view of row 5 alone that ends at x = 51 it is the whole fill.
  picture[5 * bpr + 50] = 7;
  picture[5 * bpr + 52] = 7;
  return picture;
}

TEST_P(FloodOnEverySurface, EdgeCasesFillExactlyTheirPixels) {
  const int32_t bpr = GetParam().bpr;
  // The right edge is 60 inclusive, which puts the seed at x = 61 outside by one pixel.
  const Box small{0, 0, 60, 40};
  // The values in the modulo case reduce to bytes: 261 & 255 = 5, the outline's value, and 300 &
  // 255 = 44, the colour expected on screen. Where the fill colour is the target, 0 is painted
  // over 0, so the status is kFloodDone and no rectangle is listed.
  const std::vector<FloodCase> cases = {
      {"SeedOutsideTheView", Kind::target, small, {61, 5}, 0, 9, svga::kFloodSeedOutside, {}},
      {"SeedOnTheBoundary", Kind::border, small, {10, 15}, 5, 9, svga::kFloodDone, {}},
      {"SeedNotTheTarget", Kind::target, small, {10, 15}, 0, 9, svga::kFloodDone, {}},
      {"InsideTheOutline",
       Kind::border,
       small,
       {20, 15},
       5,
       9,
       svga::kFloodDone,
       {{{11, 11}, {29, 19}}}},
      {"BoundaryAndColourModulo256",
       Kind::border,
       small,
       {20, 15},
       261,
       300,
       svga::kFloodDone,
       {{{11, 11}, {29, 19}}}},
      {"TargetUpToTheViewEdges",
       Kind::target,
       {40, 2, 55, 8},
       {45, 4},
       0,
       9,
       svga::kFloodDone,
       {{{40, 2}, {55, 4}},
        {{40, 5}, {49, 5}},
        {{51, 5}, {51, 5}},
        {{53, 5}, {55, 5}},
        {{40, 6}, {55, 8}}}},
      {"SeedOnTheRightEdgeWithABlockedLeftNeighbour",
       Kind::target,
       {40, 5, 51, 5},
       {51, 5},
       0,
       9,
       svga::kFloodDone,
       {{{51, 5}, {51, 5}}}},
      {"SeedOnTheTopRow",
       Kind::border,
       {11, 11, 29, 19},
       {15, 11},
       5,
       9,
       svga::kFloodDone,
       {{{11, 11}, {29, 19}}}},
      {"SeedOnTheBottomRow",
       Kind::target,
       {11, 11, 29, 19},
       {15, 19},
       0,
       9,
       svga::kFloodDone,
       {{{11, 11}, {29, 19}}}},
      {"FillColourIsTheTarget", Kind::target, {0, 0, 60, 9}, {0, 0}, 0, 0, svga::kFloodDone, {}},
      {"FillColourIsTheBoundary",
       Kind::border,
       small,
       {20, 15},
       5,
       5,
       svga::kFloodDone,
       {{{11, 11}, {29, 19}}}},
  };
  for (const FloodCase& c : cases) {
    // A new surface and a freshly loaded picture for each case keep one fill from becoming the
    // input of the next.
    SurfaceUnderTest surface(GetParam());
    const std::vector<uint8_t> picture = OutlinePicture(surface.bytes(), bpr);
    surface.load(picture);
    SetViewFields(c.view);
    EXPECT_EQ(Fill(c.kind, c.seed, c.test, c.colour), c.status) << c.name;
    std::vector<uint8_t> expected = picture;
    for (const auto& [from, to] : c.expected)
      for (int32_t y = from.y; y <= to.y; ++y)
        for (int32_t x = from.x; x <= to.x; ++x)
          expected[y * bpr + x] = static_cast<uint8_t>(c.colour);
    EXPECT_TRUE(SamePicture(surface.screen(), expected, bpr)) << c.name;
    EXPECT_TRUE(surface.intact()) << c.name;
  }
}

// Passing kFloodRecord as the colour makes the fill store its spans in gs.recorded_region, and
// fillRegion then paints them in a colour chosen later.
TEST_P(FloodOnEverySurface, RecordModeDrawsNothingAndFillsBackTheSameSet) {
  const int32_t bpr = GetParam().bpr;
  SurfaceUnderTest surface(GetParam());
  const std::vector<uint8_t> picture = OutlinePicture(surface.bytes(), bpr);
  surface.load(picture);
  SetViewFields({0, 0, 60, 40});
  ASSERT_EQ(gs.routines.floodFillBorder(20, 15, 5, svga::kFloodRecord), svga::kFloodDone);
  EXPECT_TRUE(SamePicture(surface.screen(), picture, bpr));
  const svga::Region recorded = gs.recorded_region;
  // The region refers to the shared gs.edge_table, not to a table of its own, so it is used here
  // before another recording is made.
  EXPECT_EQ(recorded.table, gs.edge_table);
  EXPECT_EQ(recorded.flags, svga::kRegionSorted);
  // The outline's walls are on rows 10 and 20, so the recorded interior runs from row 11 to row
  // 19.
  EXPECT_EQ(recorded.first, 11);
  EXPECT_EQ(recorded.last, 19);
  svga::Region region = recorded;
  gs.routines.fillRegion(&region, 9);
  // The 9s already painted differ from the boundary value 5, so they count as open and the same
  // interior is found again.
  gs.routines.floodFillBorder(20, 15, 5, 9);  // the drawing fill draws the same pixels again
  EXPECT_TRUE(SamePicture(surface.screen(),
                          ReferenceFill(picture, bpr, {0, 0, 60, 40}, {20, 15}, Kind::border, 5, 9),
                          bpr));
  // A seed that is not fillable records nothing; fillRegion then draws nothing.
  const std::vector<uint8_t> before = surface.screen();
  // (10, 10) is a corner of the outline and holds 5, not the target 0. The status is still
  // kFloodDone, so the null table is what tells an empty recording from a filled one.
  EXPECT_EQ(gs.routines.floodFill(10, 10, 0, svga::kFloodRecord), svga::kFloodDone);
  EXPECT_EQ(gs.recorded_region.table, nullptr);
  region = gs.recorded_region;
  gs.routines.fillRegion(&region, 1);
  EXPECT_TRUE(SamePicture(surface.screen(), before, bpr));
}

// The order matters to the random test, which casts round % 4 to this type.
enum class Picture { walls, noise, maze, gap_border };

// Walls and the broken border use 0 and 1, noise uses 0 to 3. The buffer has the surface's full
// size, and bytes must be at least the maze's size because std::copy does not grow its
// destination.
std::vector<uint8_t> MakePicture(Picture kind, Random& random, size_t bytes, int32_t bpr,
                                 int32_t rows) {
  std::vector<uint8_t> picture(bytes, 0);
  switch (kind) {
    case Picture::walls: {
      const int32_t percent = random.range(20, 60);
      for (uint8_t& p : picture) p = random.range(0, 99) < percent ? 1 : 0;
      break;
    }
    case Picture::noise:
      for (uint8_t& p : picture) p = static_cast<uint8_t>(random.range(0, 3));
      break;
    case Picture::maze: {
      const std::vector<uint8_t> maze = bench::MazePicture(bpr, rows);
      std::copy(maze.begin(), maze.end(), picture.begin());
      break;
    }
    case Picture::gap_border: {
      // The far corner lies at least two pixels beyond the near one, which leaves room for a gap
      // between the corners: with x1 = 4 and x2 = 6 the gap can only be at x = 5.
      const int32_t x1 = random.range(0, bpr / 2), y1 = random.range(0, rows / 2);
      const int32_t x2 = random.range(x1 + 2, bpr - 1), y2 = random.range(y1 + 2, rows - 1);
      for (int32_t x = x1; x <= x2; ++x) picture[y1 * bpr + x] = picture[y2 * bpr + x] = 1;
      for (int32_t y = y1; y <= y2; ++y) picture[y * bpr + x1] = picture[y * bpr + x2] = 1;
      // The corners are excluded because a hole there would still have walls as its inner
      // neighbours and would not join inside and outside for a 4-connected fill.
      picture[y1 * bpr + random.range(x1 + 1, x2 - 1)] = 0;  // the one gap
      break;
    }
  }
  return picture;
}

// Sixteen rounds give four of each picture kind. The generator's seed depends only on the row
// pitch, so a failing round can be repeated.
TEST_P(FloodOnEverySurface, RandomPicturesFillTheBreadthFirstComponent) {
  const int32_t bpr = GetParam().bpr;
  SurfaceUnderTest surface(GetParam());
  Random random(0xF1D + bpr);
  const int32_t rows = gs.logy;
  for (int32_t round = 0; round < 16; ++round) {
    const Picture kind = static_cast<Picture>(round % 4);
    const std::vector<uint8_t> picture = MakePicture(kind, random, surface.bytes(), bpr, rows);
    surface.load(picture);
    // Banked cards copy a whole window per bank switch; their views stay moderate.
    Box view =
        round % 8 == 0 && !surface.banked() ? Box{0, 0, bpr - 1, rows - 1} : random.view(bpr, rows);
    // Only the far edges are pulled in, to at most 301 by 201 pixels, so the view keeps its origin
    // and cannot become empty.
    if (surface.banked()) {
      view.x2 = std::min(view.x2, view.x1 + 300);
      view.y2 = std::min(view.y2, view.y1 + 200);
    }
    SetViewFields(view);
    // Drawn from the final view, after any clamping, because ReferenceFill needs a seed inside it.
    Seed seed{random.range(view.x1, view.x2), random.range(view.y1, view.y2)};
    // Two draws in five move the seed to the left or bottom edge; the others leave it where it
    // fell.
    switch (random.range(0, 4)) {  // seeds on the view's edges
      case 0: seed.x = view.x1; break;
      case 1: seed.y = view.y2; break;
      default: break;
    }
    const Kind fill_kind = random.range(0, 1) == 0 ? Kind::border : Kind::target;
    // A target fill takes the seed's own value and so has at least one pixel to fill. A border
    // fill may start on its boundary value, which covers the fill that changes nothing.
    const uint8_t here = picture[static_cast<size_t>(seed.y) * bpr + seed.x];
    const uint8_t test =
        fill_kind == Kind::target
            ? here
            : static_cast<uint8_t>(kind == Picture::noise ? random.range(0, 3) : 1);
    // About one fill in five paints with the test value itself; the rest use 2 to 5, which in
    // noise can also match pixels already in the picture.
    const uint8_t colour =
        static_cast<uint8_t>(random.range(0, 4) == 0 ? test : random.range(0, 3) + 2);
    const std::vector<uint8_t> expected =
        ReferenceFill(picture, bpr, view, seed, fill_kind, test, colour);
    const std::string what =
        "round " + std::to_string(round) + " picture " + std::to_string(round % 4);
    // About a third of the rounds record first, check that the screen is still the original, and
    // only then paint through fillRegion. Both routes must end in the same expected picture.
    if (random.range(0, 2) == 0) {
      ASSERT_EQ(Fill(fill_kind, seed, test, svga::kFloodRecord), svga::kFloodDone) << what;
      ASSERT_TRUE(SamePicture(surface.screen(), picture, bpr)) << what;
      svga::Region region = gs.recorded_region;
      // The table is null when the seed was on the boundary; the expected picture then equals the
      // original.
      if (region.table != nullptr) gs.routines.fillRegion(&region, colour);
    } else {
      ASSERT_EQ(Fill(fill_kind, seed, test, colour), svga::kFloodDone) << what;
    }
    ASSERT_TRUE(SamePicture(surface.screen(), expected, bpr)) << what;
    ASSERT_TRUE(surface.intact()) << what;
  }
}

TEST_P(FloodOnEverySurface, RecordsAViewBelowTheVisibleScreen) {
  const int32_t bpr = GetParam().bpr;
  SurfaceUnderTest surface(GetParam());
  const int32_t rows = gs.logy;
  // Set after the surface is built and before recording, so that the edge table has to be sized by
  // the logical rows and not by the 200 visible ones.
  gs.physy = 200;  // a logical screen taller than the visible one
  std::vector<uint8_t> picture(surface.bytes(), 0);
  surface.load(picture);
  // The bottom 40 rows: with 480 logical rows, for example, 440 to 479. The picture is all 0, so
  // the fill covers the whole view and the recorded rows are the view's own.
  SetViewFields({0, rows - 40, 99, rows - 1});
  ASSERT_EQ(gs.routines.floodFill(5, rows - 1, 0, svga::kFloodRecord), svga::kFloodDone);
  EXPECT_GE(gs.edge_table_rows, rows);
  EXPECT_EQ(gs.recorded_region.first, rows - 40);
  EXPECT_EQ(gs.recorded_region.last, rows - 1);
  svga::Region region = gs.recorded_region;
  gs.routines.fillRegion(&region, 6);
  EXPECT_TRUE(SamePicture(
      surface.screen(),
      ReferenceFill(picture, bpr, {0, rows - 40, 99, rows - 1}, {5, rows - 1}, Kind::target, 0, 6),
      bpr));
}

INSTANTIATE_TEST_SUITE_P(Surfaces, FloodOnEverySurface, ::testing::ValuesIn(Surfaces()),
                         SurfaceName);

TEST(FloodFillWorkload, TheMazeRegionHasTheDefinedSize) {
  for (const auto& [width, height, region] :
       {std::tuple{640, 480, 268793}, std::tuple{1024, 768, 688121}}) {
    ImageScreen image(width, height);
    // Assigning the new vector replaces the pixel buffer, so the image is installed only
    // afterwards.
    image.pixels = bench::MazePicture(width, height);
    InstallImage(image);
    ASSERT_EQ(gs.routines.floodFill(4, 4, 0, 2), svga::kFloodDone);
    EXPECT_EQ(std::count(image.pixels.begin(), image.pixels.end(), 2), region) << width;
    // Refilling from 2 to 3 must find the same number of pixels, now with the first fill's output
    // as the target.
    ASSERT_EQ(gs.routines.floodFill(4, 4, 2, 3), svga::kFloodDone);
    EXPECT_EQ(std::count(image.pixels.begin(), image.pixels.end(), 3), region) << width;
  }
  svga::ResetLibraryState();
}

// 128 cells a row: 21 blocks of pairs per scanline, far more overflow blocks than the
// first pool holds. The recording completes and fills back to the drawing fill's set.
TEST(FloodFillWorkload, RecordingTheMazeGrowsTheOverflowPools) {
  ImageScreen image(1024, 768);
  image.pixels = bench::MazePicture(1024, 768);
  const std::vector<uint8_t> picture = image.pixels;
  InstallImage(image);
  ASSERT_EQ(gs.routines.floodFill(4, 4, 0, svga::kFloodRecord), svga::kFloodDone);
  EXPECT_EQ(image.pixels, picture);
  svga::Region region = gs.recorded_region;
  // Row 0 is not part of the region reached from (4, 4), while the last row of the screen is.
  EXPECT_EQ(region.first, 1);
  EXPECT_EQ(region.last, 767);
  gs.routines.fillRegion(&region, 2);
  EXPECT_TRUE(SamePicture(
      image.pixels, ReferenceFill(picture, 1024, {0, 0, 1023, 767}, {4, 4}, Kind::target, 0, 2),
      1024));
  svga::ResetLibraryState();
}

// Worst cases for the pending scans at 1024x768: a comb (every other pixel of every other
// row a wall, so odd rows are single pixels), concentric rings joined by one gap each (one
// long corridor), and noise.
std::vector<uint8_t> WorstCase(int32_t which, int32_t width, int32_t height) {
  std::vector<uint8_t> picture(static_cast<size_t>(width) * height, 0);
  const auto at = [&](int32_t x, int32_t y) -> uint8_t& {
    return picture[static_cast<size_t>(y) * width + x];
  };
  if (which == 0) {
    // Walls at odd x on odd rows leave 512 separate one-pixel spans in a 1024-pixel row, each
    // joined to the open even rows above and below.
    for (int32_t y = 1; y < height; y += 2)
      for (int32_t x = 1; x < width; x += 2) at(x, y) = 1;
  } else if (which == 1) {
    // Rings lie two pixels apart, which makes the corridors between them one pixel wide. For
    // 1024x768 the limit is 2k < 384, so k runs from 1 to 191.
    for (int32_t k = 1; 2 * k < std::min(width, height) / 2; ++k) {
      const int32_t x1 = 2 * k, y1 = 2 * k, x2 = width - 1 - 2 * k, y2 = height - 1 - 2 * k;
      for (int32_t x = x1; x <= x2; ++x) at(x, y1) = at(x, y2) = 1;
      for (int32_t y = y1; y <= y2; ++y) at(x1, y) = at(x2, y) = 1;
      // Even rings open near the top left and odd ones near the bottom right, so the path has to
      // go halfway round between one gap and the next. The gaps sit beside the corners, since an
      // open corner would not connect.
      if (k % 2 == 0) {
        at(x1 + 1, y1) = 0;
      } else {
        at(x2 - 1, y2) = 0;
      }
    }
  } else {
    // 35 % walls: the open pixels still percolate through the whole screen.
    Random random(0x5EED);
    for (uint8_t& p : picture) p = random.range(0, 99) < 35 ? 1 : 0;
    // The fill starts at (0, 0), which the noise may have made a wall.
    at(0, 0) = 0;
  }
  return picture;
}

struct ThreadFill {
  int32_t status = -99;
};

// Uses the state in gs that the creating thread installed. The seed, boundary 1 and colour 2 must
// match the arguments given to ReferenceFill in the test.
void* FillOnThread(void* argument) {
  static_cast<ThreadFill*>(argument)->status = gs.routines.floodFillBorder(0, 0, 1, 2);
  return nullptr;
}

TEST(FloodFillMemory, WorstCasesAt1024x768StayBoundedOnASmallStack) {
  constexpr int32_t kWidth = 1024, kHeight = 768;
  for (int32_t which = 0; which < 3; ++which) {
    // Resetting before each picture keeps work memory grown by the previous one out of this
    // measurement.
    svga::ResetLibraryState();
    ImageScreen image(kWidth, kHeight);
    image.pixels = WorstCase(which, kWidth, kHeight);
    const std::vector<uint8_t> picture = image.pixels;
    InstallImage(image);
    size_t filled = 0;
    const std::vector<uint8_t> expected = ReferenceFill(
        picture, kWidth, {0, 0, kWidth - 1, kHeight - 1}, {0, 0}, Kind::border, 1, 2, &filled);
    // 64 KB of stack: a fill that recursed per span or row would overflow it.
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 64 * 1024);
    pthread_t thread;
    ThreadFill result;
    ASSERT_EQ(pthread_create(&thread, &attributes, &FillOnThread, &result), 0);
    // The thread writes into result and the image, both locals of this loop, so it must have
    // finished before they are read or go out of scope.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(result.status, svga::kFloodDone) << which;
    EXPECT_TRUE(SamePicture(image.pixels, expected, kWidth)) << which;
    // Read before the next reset, which brings the figure back to 0.
    const size_t bytes = svga::FloodFillWorkBytes();
    // The marks (one bit per pixel) and two stamps per row, plus the pending scans.
    const size_t fixed = kWidth / 8 * kHeight + 8 * kHeight;
    ::testing::Test::RecordProperty("work_bytes_" + std::to_string(which), std::to_string(bytes));
    std::printf("worst case %d: %zu pixels filled, %zu bytes of work memory\n", which, filled,
                bytes);
    // The fixed part is 1024 / 8 * 768 = 98304 bytes of marks plus 8 * 768 = 6144 of stamps,
    // 104448 in all; the pending scans may add up to 4 MB.
    EXPECT_LE(bytes, fixed + 4 * 1024 * 1024) << which;
  }
  svga::ResetLibraryState();
  EXPECT_EQ(svga::FloodFillWorkBytes(), 0u);
}

}  // namespace
}  // namespace draw_test
