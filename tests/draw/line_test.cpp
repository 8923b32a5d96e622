// DrawLine and the figures built from it: the documented cases, the end-point option, the
// point lists, invalid arguments, and the shape of unclipped lines against the exact line.
#include "svga/draw/lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "banking/fake_card.h"
#include "draw/draw_fixture.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"

namespace draw_test {
namespace {

using svga::gs;
using PixelSet = std::set<std::pair<int32_t, int32_t>>;

// Draws lines, rectangles and point lists into a small 8-bit memory image and compares the set of
// pixels holding a colour with an expected set. SetUp makes the image the drawing surface; a test
// then adjusts the view or option flags in the global state, draws, and reads the result back
// through Lit or At. The parameterised cases pin down exact pixels for chosen lines. The last test
// works on its own larger image and measures random lines against the exact line in floating
// point, erasing each pixel as it is accounted for.
constexpr int32_t kWidth = 96, kHeight = 64;

class Lines : public ::testing::Test {
 protected:
  void SetUp() override { InstallImage(image_); }
  // The option flags live in the global state and outlast the fixture, so a test that sets the
  // skip-first option would otherwise change the lines of the next one.
  void TearDown() override { gs.lib_flags = 0; }

  // Scans the whole picture for bytes equal to the colour, so a stray pixel anywhere makes the set
  // comparison fail. A pixel that exclusive-or turned into another value is not counted.
  PixelSet Lit(uint8_t colour) const {
    PixelSet lit;
    for (int32_t y = 0; y < kHeight; ++y) {
      for (int32_t x = 0; x < kWidth; ++x) {
        if (image_.pixels[y * kWidth + x] == colour) lit.emplace(x, y);
      }
    }
    return lit;
  }
  uint8_t At(int32_t x, int32_t y) const { return image_.pixels[y * kWidth + x]; }
  void Fill(uint8_t value) { std::fill(image_.pixels.begin(), image_.pixels.end(), value); }

  ImageScreen image_{kWidth, kHeight};
};

// Both ends are included; with x1 greater than x2 the set is empty.
PixelSet Row(int32_t y, int32_t x1, int32_t x2) {
  PixelSet row;
  for (int32_t x = x1; x <= x2; ++x) row.emplace(x, y);
  return row;
}

struct LineCase {
  std::string name;
  svga::Box view;
  // Drops the point given as (x1, y1), not the leftmost one: drawn from (10, 0) to (0, 0) the line
  // keeps x 0 to 9.
  bool skip_first;
  int32_t x1, y1, x2, y2;
  PixelSet expected;
};

class LineCases : public Lines, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineCases, LightExactlyThesePixels) {
  const LineCase& c = GetParam();
  SetViewFields(c.view);
  // DrawLine takes the option from the global state rather than as an argument, so it has to be
  // set before the call.
  if (c.skip_first) gs.lib_flags |= svga::kLibLineSkipFirst;
  EXPECT_EQ(svga::DrawLine(c.x1, c.y1, c.x2, c.y2, 7, svga::kLinePlain), svga::kLineDone);
  EXPECT_EQ(Lit(7), c.expected);
}

// View edges are inclusive, hence the minus one on each side.
const svga::Box kAll{0, 0, kWidth - 1, kHeight - 1};

PixelSet Diagonal(int32_t from, int32_t to) {
  PixelSet d;
  for (int32_t i = from; i <= to; ++i) d.emplace(i, i);
  return d;
}

// Where the exact line falls midway between two pixels, the larger coordinate is expected,
// whichever way the line slopes. HalfSlope passes y 0.5 at x 1 and lights (1, 1); HalfSlopeUp
// passes 1.5 there and lights (1, 2); SteepLeft passes x 3.5 at y 1 and lights (4, 1). A line of a
// single point keeps it even with the skip-first option.
INSTANTIATE_TEST_SUITE_P(
    Documented, LineCases,
    ::testing::Values(
        LineCase{"SinglePoint", kAll, false, 5, 5, 5, 5, {{5, 5}}},
        LineCase{"SinglePointDespiteOption", kAll, true, 5, 5, 5, 5, {{5, 5}}},
        LineCase{"ExactDiagonal", kAll, false, 0, 0, 10, 10, Diagonal(0, 10)},
        LineCase{"DiagonalBackwards", kAll, false, 10, 10, 0, 0, Diagonal(0, 10)},
        LineCase{"RightToLeft", kAll, false, 10, 3, 0, 3, Row(3, 0, 10)},
        LineCase{"LeftToRight", kAll, false, 0, 3, 10, 3, Row(3, 0, 10)},
        LineCase{"StopsAtRightEdge", {0, 0, 20, 63}, false, 5, 8, 90, 8, Row(8, 5, 20)},
        LineCase{"WhollyBelowView", {0, 0, 95, 30}, false, 10, 40, 60, 50, {}},
        LineCase{"WhollyRightOfView", {0, 0, 30, 63}, false, 40, 0, 60, 50, {}},
        LineCase{"OptionDropsFirstPoint", kAll, true, 0, 0, 10, 0, Row(0, 1, 10)},
        LineCase{"OptionDropsFirstPointReversed", kAll, true, 10, 0, 0, 0, Row(0, 0, 9)},
        LineCase{"OptionOnDiagonal", kAll, true, 0, 0, 4, 4, Diagonal(1, 4)},
        LineCase{"Vertical", kAll, false, 7, 30, 7, 33, {{7, 30}, {7, 31}, {7, 32}, {7, 33}}},
        LineCase{"HalfSlope", kAll, false, 0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        LineCase{"HalfSlopeUp", kAll, false, 0, 2, 4, 0, {{0, 2}, {1, 2}, {2, 1}, {3, 1}, {4, 0}}},
        LineCase{"SteepLeft",
                 kAll,
                 false,
                 4,
                 0,
                 0,
                 8,
                 {{4, 0}, {4, 1}, {3, 2}, {3, 3}, {2, 4}, {2, 5}, {1, 6}, {1, 7}, {0, 8}}}),
    [](const ::testing::TestParamInfo<LineCase>& case_info) { return case_info.param.name; });

// 0x0F ^ 0xFF gives 0xF0 for the point, and 0x0F ^ 0x0F gives 0 along row 9. The background stays
// at 0x0F, so looking for zero finds the line alone.
TEST_F(Lines, ExclusiveOrSinglePointAndLine) {
  Fill(0x0F);
  svga::DrawLine(5, 5, 5, 5, 0xFF, svga::kLineXor);
  EXPECT_EQ(At(5, 5), 0xF0);
  svga::DrawLine(0, 9, 20, 9, 0x0F, svga::kLineXor);
  EXPECT_EQ(Lit(0x00), Row(9, 0, 20));
}

// The two lines run in opposite directions, so one loses its left end (0, 0) and the other its
// right end (10, 1). A pixel combined twice would return to 0 and be missing from the set.
TEST_F(Lines, OptionWithExclusiveOrChangesOnlyTheLaterPoints) {
  gs.lib_flags |= svga::kLibLineSkipFirst;
  svga::DrawLine(0, 0, 10, 0, 1, svga::kLineXor);
  svga::DrawLine(10, 1, 0, 1, 1, svga::kLineXor);
  EXPECT_EQ(Lit(1), [] {
    PixelSet both = Row(0, 1, 10);
    const PixelSet second = Row(1, 0, 9);
    both.insert(second.begin(), second.end());
    return both;
  }());
}

TEST_F(Lines, RectangleOutline) {
  EXPECT_EQ(svga::DrawRectangle(0, 0, 9, 9, 3, svga::kLinePlain), svga::kLineDone);
  PixelSet outline;
  for (int32_t i = 0; i <= 9; ++i) {
    outline.insert({{i, 0}, {i, 9}, {0, i}, {9, i}});
  }
  EXPECT_EQ(Lit(3), outline);
}

// A corner belongs to two sides, and combining it twice cancels out: 0x10 ^ 0x01 ^ 0x01 is 0x10
// again. Pixels inside a side are combined once and become 0x11.
TEST_F(Lines, ExclusiveOrRectangleLeavesItsCornersUnchanged) {
  Fill(0x10);
  svga::DrawRectangle(2, 3, 12, 13, 0x01, svga::kLineXor);
  for (const auto& [x, y] :
       std::vector<std::pair<int32_t, int32_t>>{{2, 3}, {12, 3}, {2, 13}, {12, 13}}) {
    EXPECT_EQ(At(x, y), 0x10) << x << "," << y;
  }
  EXPECT_EQ(At(7, 3), 0x11);
  EXPECT_EQ(At(2, 8), 0x11);
}

TEST_F(Lines, PolygonStopsAfterTwentyFiveSegmentsAndCloses) {
  // 30 points on one row, two apart, no terminator: segments join points 0..25 only.
  std::vector<int32_t> points;
  // The list goes on for four points past index 25, so a routine that ran further would light
  // pixels to the right of x 50.
  for (int32_t i = 0; i < 30; ++i) {
    points.push_back(2 * i);
    points.push_back(4);
  }
  svga::DrawPolyline(points.data(), 1, svga::kLinePlain);
  EXPECT_EQ(Lit(1), Row(4, 0, 50));
  Fill(0);
  // A zigzag shows the closing line: from the 26th point (50, 5) back to (0, 5).
  for (int32_t i = 0; i < 30; ++i) points[2 * i + 1] = (i % 2 == 0) ? 5 : 6;
  svga::DrawPolygon(points.data(), 2, svga::kLinePlain);
  const PixelSet lit = Lit(2);
  EXPECT_TRUE(lit.count({25, 5}));   // on the closing line only
  EXPECT_FALSE(lit.count({52, 5}));  // the 27th point is never reached
  EXPECT_FALSE(lit.count({51, 6}));
}

TEST_F(Lines, PointListsEndAtTheFirstXOfMinusOne) {
  const int32_t points[] = {1, 1, 20, 1, 20, 10, -1, 0, 40, 40};
  const int32_t* last = svga::DrawPolyline(points, 4, svga::kLinePlain);
  // The result points at the x of the last point used, here the third pair (20, 10), not at the
  // terminator.
  EXPECT_EQ(last, points + 4);
  EXPECT_FALSE(Lit(4).count({1, 10}));
  svga::DrawPolygon(points, 5, svga::kLinePlain);
  // At x 10 the exact closing line is at y 1 + 9 * 9 / 19, about 5.26, which rounds to 5. Neither
  // of the other two sides passes there.
  EXPECT_TRUE(Lit(5).count({10, 5}));  // the closing diagonal from (20, 10) to (1, 1)
  EXPECT_FALSE(Lit(5).count({40, 40}));
}

// With one point there is no segment to join, so the polyline lights nothing and returns that same
// point, while the polygon still lights it. A null list is accepted by both: the polyline hands
// back null and the polygon reports done.
TEST_F(Lines, APolygonOfOnePointDrawsThatPoint) {
  const int32_t points[] = {8, 9, -1, 0};
  EXPECT_EQ(svga::DrawPolyline(points, 6, svga::kLinePlain), points);
  EXPECT_TRUE(Lit(6).empty());
  svga::DrawPolygon(points, 6, svga::kLinePlain);
  EXPECT_EQ(Lit(6), (PixelSet{{8, 9}}));
  EXPECT_EQ(svga::DrawPolyline(nullptr, 6, svga::kLinePlain), nullptr);
  EXPECT_EQ(svga::DrawPolygon(nullptr, 6, svga::kLinePlain), svga::kLineDone);
}

// A mode of 3 or -1 is refused, and coordinates must fit a signed 16-bit value. Both limits,
// -32768 and 32767, are still accepted, and that line is clipped to the picture instead of being
// refused.
TEST_F(Lines, InvalidArgumentsDrawNothing) {
  EXPECT_EQ(svga::DrawLine(0, 0, 10, 10, 1, 3), svga::kLineInvalid);
  EXPECT_EQ(svga::DrawLine(0, 0, 10, 10, 1, -1), svga::kLineInvalid);
  EXPECT_EQ(svga::DrawLine(0, 0, 40000, 10, 1, svga::kLinePlain), svga::kLineInvalid);
  EXPECT_EQ(svga::DrawLine(-32769, 0, 10, 10, 1, svga::kLinePlain), svga::kLineInvalid);
  EXPECT_TRUE(Lit(1).empty());
  EXPECT_EQ(svga::DrawLine(-32768, 0, 32767, 1, 1, svga::kLinePlain), svga::kLineDone);
  EXPECT_FALSE(Lit(1).empty());
}

TEST_F(Lines, NothingIsDrawnWithoutAnEstablishedMode) {
  gs.graph_on = -1;
  svga::DrawLine(0, 0, 30, 20, 1, svga::kLinePlain);
  EXPECT_TRUE(Lit(1).empty());
  // TearDown resets only the option flags, so the mode has to be restored here.
  gs.graph_on = 1;
}

// An unclipped line has one pixel per step of its major axis, lights both end points, and
// keeps within half a pixel of the exact line plus the 16-bit truncation of its slope.
TEST(LineShape, FollowsTheExactLine) {
  constexpr int32_t kSize = 700;
  ImageScreen image(kSize, kSize);
  InstallImage(image);
  Random random(5);
  for (int i = 0; i < 3000; ++i) {
    const int32_t x1 = random.range(0, kSize - 1), y1 = random.range(0, kSize - 1);
    const int32_t x2 = random.range(0, kSize - 1), y2 = random.range(0, kSize - 1);
    // Runs through 1 to 255 and never yields 0, which marks an unlit pixel.
    const int32_t colour = 1 + i % 255;
    svga::DrawLine(x1, y1, x2, y2, colour, svga::kLinePlain);
    const int32_t dx = x2 - x1, dy = y2 - y1;
    const bool x_major = std::abs(dx) > std::abs(dy);
    const int32_t steps = std::max(std::abs(dx), std::abs(dy));
    const int32_t major_sign = (x_major ? dx : dy) < 0 ? -1 : 1;
    for (int32_t step = 0; step <= steps; ++step) {
      const int32_t major = (x_major ? x1 : y1) + major_sign * step;
      // When both ends coincide steps is 0, and the start point is taken directly to avoid
      // dividing by zero.
      const double exact =
          steps == 0 ? (x_major ? y1 : x1)
                     : (x_major ? y1 + double(dy) * step / steps : x1 + double(dx) * step / steps);
      // Distance from the near end of the run, where the error term starts at one half.
      const int32_t from_start = major_sign > 0 ? step : steps - step;
      // Cutting the slope to 16 fraction bits loses less than 1/65536 per step, so the permitted
      // error grows with the distance from the low end. After 699 steps it is 0.5 + 700 / 65536,
      // about 0.511.
      const double tolerance = 0.5 + (from_start + 1) / 65536.0;
      int32_t found = 0;
      for (int32_t minor = static_cast<int32_t>(std::floor(exact)) - 2; minor <= exact + 2;
           ++minor) {
        const int32_t x = x_major ? major : minor, y = x_major ? minor : major;
        if (x < 0 || y < 0 || x >= kSize || y >= kSize) continue;
        uint8_t& pixel = image.pixels[static_cast<size_t>(y) * kSize + x];
        if (pixel != colour) continue;
        ++found;
        ASSERT_LE(std::abs(minor - exact), tolerance)
            << "line " << x1 << "," << y1 << " " << x2 << "," << y2;
        // Erasing here leaves a blank picture for the next line, and means that anything left
        // after the last one was lit off its line.
        pixel = 0;
      }
      ASSERT_EQ(found, 1) << "line " << x1 << "," << y1 << " " << x2 << "," << y2 << " step "
                          << step;
    }
  }
  // Every pixel a line lit was found on it and cleared.
  EXPECT_TRUE(
      std::all_of(image.pixels.begin(), image.pixels.end(), [](uint8_t b) { return b == 0; }));
  gs.lib_flags = 0;
}

}  // namespace
}  // namespace draw_test
