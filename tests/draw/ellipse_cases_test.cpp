// Ellipses, arcs and the octant walk: the cases that pin the behaviour down as exact pixel
// sets, the walk against its plain 32-bit transcription, and the same figures on every
// card shape and in a memory image.
#include "svga/draw/ellipse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "banking/fake_card.h"
#include "draw/conic_reference.h"
#include "draw/draw_fixture.h"
#include "draw/ellipse_support.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/lines.h"
#include "svga/util/math_tables.h"

namespace draw_test {
namespace {

using svga::gs;
using PixelSet = std::set<std::pair<int32_t, int32_t>>;

constexpr int32_t kWidth = 200, kHeight = 150;
constexpr int32_t kCx = 100, kCy = 70;

class Ellipses : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { svga::numeric::BuildMathTables(); }
  void SetUp() override { InstallImage(image_); }

  PixelSet Lit() const {
    PixelSet lit;
    for (int32_t y = 0; y < kHeight; ++y) {
      for (int32_t x = 0; x < kWidth; ++x) {
        if (image_.pixels[static_cast<size_t>(y) * kWidth + x] != 0) lit.emplace(x, y);
      }
    }
    return lit;
  }
  void Clear() { std::fill(image_.pixels.begin(), image_.pixels.end(), 0); }

  ImageScreen image_{kWidth, kHeight};
};

PixelSet Shifted(const reference::Path& path, int32_t cx = kCx, int32_t cy = kCy) {
  PixelSet set;
  for (const auto& [x, y] : path) set.emplace(cx + x, cy + y);
  return set;
}

PixelSet Row(int32_t y, int32_t x1, int32_t x2) {
  PixelSet row;
  for (int32_t x = x1; x <= x2; ++x) row.emplace(x, y);
  return row;
}

PixelSet Column(int32_t x, int32_t y1, int32_t y2) {
  PixelSet column;
  for (int32_t y = y1; y <= y2; ++y) column.emplace(x, y);
  return column;
}

PixelSet With(PixelSet set, std::pair<int32_t, int32_t> pixel) {
  set.insert(pixel);
  return set;
}

struct EllipseCase {
  std::string name;
  std::function<void()> draw;
  // Computed after the tables are built, and drawn on a clear image of its own.
  std::function<PixelSet(Ellipses&)> expected;
};

class EllipseCases : public Ellipses, public ::testing::WithParamInterface<EllipseCase> {
 public:
  PixelSet Drawn(const std::function<void()>& draw) {
    Clear();
    draw();
    return Lit();
  }
};

TEST_P(EllipseCases, LightExactlyThesePixels) {
  const EllipseCase& c = GetParam();
  const PixelSet expected = c.expected(*this);
  Clear();
  c.draw();
  EXPECT_EQ(Lit(), expected);
}

constexpr int32_t kColour = 9;

// Drawn by another call on a clear image.
std::function<PixelSet(Ellipses&)> SameAs(std::function<void()> other) {
  return [other](Ellipses& fixture) { return static_cast<EllipseCases&>(fixture).Drawn(other); };
}

std::function<PixelSet(Ellipses&)> Fixed(PixelSet set) {
  return [set](Ellipses&) { return set; };
}

std::function<PixelSet(Ellipses&)> ReferenceArc(int32_t a, int32_t b, int32_t theta, int32_t start,
                                                int32_t end) {
  return [=](Ellipses&) { return Shifted(reference::Arc(a, b, theta, start, end)); };
}

INSTANTIATE_TEST_SUITE_P(
    Edges, EllipseCases,
    ::testing::Values(
        EllipseCase{"NoAxesIsTheCentrePixel",
                    [] { svga::DrawEllipse(0, 0, 0x1234, kCx, kCy, kColour); },
                    Fixed({{kCx, kCy}})},
        // cos 0 is FFFFh, so 20 * cos 0 is 19.9997 and rounds down to 19.
        EllipseCase{"NoMinorAxisIsTheCentreAndTheLineOfA",
                    [] { svga::DrawEllipse(20, 0, 0, 100, 100, kColour); },
                    Fixed(With(Row(100, 81, 119), {100, 100}))},
        EllipseCase{"NoMajorAxisIsTheCentreAndTheLineOfB",
                    [] { svga::DrawEllipse(0, 20, 0, 100, 100, kColour); },
                    Fixed(With(Column(100, 81, 119), {100, 100}))},
        // cos of a quarter turn is -12/65536: 20 times it rounds toward minus infinity to
        // -1, so the line leans by one pixel each way.
        EllipseCase{"DegenerateLineRoundsTowardMinusInfinity",
                    [] { svga::DrawEllipse(20, 0, 0x4000, kCx, kCy, kColour); }, SameAs([] {
                      svga::DrawLine(kCx + 1, kCy - 19, kCx - 1, kCy + 19, kColour, 0);
                      gs.routines.putPixel(kCx, kCy, kColour);
                    })},
        EllipseCase{"CircleIsTheClosedWalkFromTheTop",
                    [] { svga::DrawEllipse(50, 50, 0, kCx, kCy, kColour); },
                    [](Ellipses&) { return Shifted(reference::Ellipse(50, 50, 0)); }},
        // 4/60 is above 3/64, but a minor semi-axis below 5 takes the thin tracer.
        EllipseCase{"SixtyByFourIsThin", [] { svga::DrawEllipse(60, 4, 0, kCx, kCy, kColour); },
                    SameAs([] {
                      svga::DrawThinEllipse(60, 0, kCx, kCy, nullptr, svga::numeric::FixDiv(4, 60),
                                            kColour);
                    })},
        EllipseCase{"SixtyByFourArcIsTheWalk",
                    [] { svga::DrawEllipseArc(60, 4, 0, 0x1000, 0x9000, kCx, kCy, kColour); },
                    ReferenceArc(60, 4, 0, 0x1000, 0x9000)},
        EllipseCase{"ThinArcWithEqualEndsIsEmpty",
                    [] { svga::DrawEllipseArc(60, 2, 0, 0x1234, 0x1234, kCx, kCy, kColour); },
                    Fixed({})},
        EllipseCase{"WalkArcWithEqualEndsIsEmpty",
                    [] { svga::DrawEllipseArc(30, 20, 0, 0x1234, 0x1234, kCx, kCy, kColour); },
                    Fixed({})},
        // The end lies just behind the start within the start octant: all eight octant
        // changes, then the final octant up to the end.
        EllipseCase{"EndJustBehindStartGoesAllRound",
                    [] { svga::ConicArc(30, 20, 0, 0x0200, 0x01C0, kCx, kCy, kColour); },
                    ReferenceArc(30, 20, 0, 0x0200, 0x01C0)},
        EllipseCase{"ArcEndPointIsNotPlotted",
                    [] { svga::ConicArc(30, 20, 0, 0, 0x4000, kCx, kCy, kColour); },
                    ReferenceArc(30, 20, 0, 0, 0x4000)},
        EllipseCase{"SemiAxisBeyondTheLargestDrawsNothing",
                    [] {
                      svga::DrawEllipse(svga::kMaxSemiAxis + 1, 40, 0, kCx, kCy, kColour);
                      svga::DrawEllipseArc(30, -svga::kMaxSemiAxis - 1, 0, 0, 0x8000, kCx, kCy,
                                           kColour);
                      svga::ConicEllipse(INT32_MIN, 40, 0, kCx, kCy, kColour);
                    },
                    Fixed({})},
        EllipseCase{"NegativeAMirrorsAboutTheQuarterTurn",
                    [] { svga::ConicArc(-30, 20, 0, 0, 0x2000, kCx, kCy, kColour); },
                    ReferenceArc(30, 20, 0, 0x6000, 0x8000)},
        EllipseCase{"NegativeBMirrorsAboutZero",
                    [] { svga::ConicArc(30, -20, 0, 0x1000, 0x3000, kCx, kCy, kColour); },
                    ReferenceArc(30, 20, 0, -0x3000, -0x1000)}),
    [](const ::testing::TestParamInfo<EllipseCase>& param) { return param.param.name; });

// The arc of the quarter turn above runs between the lattice points nearest the conic at 0
// and 0x4000, (30, -1) and (-1, 20): it starts on the first and stops on the last without
// plotting it, after (0, 20).
TEST_F(Ellipses, ArcStopsOnItsEndPointWithoutPlottingIt) {
  const reference::EllipseTerms t = reference::Terms(30, 20, 0);
  const svga::Point end = svga::ConicPointAt(t.p, t.q, t.r, t.f, 30, 20, 0, 0x4000);
  EXPECT_EQ(end.x, -1);
  EXPECT_EQ(end.y, 20);
  const svga::Point start = svga::ConicPointAt(t.p, t.q, t.r, t.f, 30, 20, 0, 0);
  EXPECT_EQ(start.x, 30);  // p = 127 (cos 0 squared is below 1) pulls the x axis in
  EXPECT_EQ(start.y, -1);
  RecordInto(kEverywhere);
  svga::ConicArc(30, 20, 0, 0, 0x4000, kCx, kCy, kColour);
  const PixelPath& path = RecordedPixels();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), std::make_pair(kCx + 30, kCy - 1));
  EXPECT_EQ(path.back(), std::make_pair(kCx, kCy + 20));
  EXPECT_EQ(std::count(path.begin(), path.end(), std::make_pair(kCx - 1, kCy + 20)), 0);
}

// The circle's walk begins at the top of the y axis and closes just before it.
TEST_F(Ellipses, CircleStartsAtTheTopOfTheYAxisAndClosesBeforeIt) {
  RecordInto(kEverywhere);
  svga::DrawEllipse(50, 50, 0, kCx, kCy, kColour);
  const PixelPath& path = RecordedPixels();
  ASSERT_GT(path.size(), 100u);
  EXPECT_EQ(path.front(), std::make_pair(kCx, kCy + 50));
  EXPECT_EQ(Chebyshev(path.back(), path.front()), 1);
  EXPECT_EQ(std::count(path.begin(), path.end(), path.front()), 1);
}

}  // namespace
}  // namespace draw_test
