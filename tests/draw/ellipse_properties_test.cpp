// Properties of ellipses and arcs over many random ones, sizes 0 to 30000, any angle,
// centres in and far outside the view: each call ends, lights nothing outside the view and,
// inside it, exactly the pixels of the same figure drawn without a view; a whole ellipse is
// a closed 8-connected path near the exact ellipse; and where the walk's 32-bit terms fit,
// it is pixel for pixel its plain transcription.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "banking/fake_card.h"
#include "draw/conic_reference.h"
#include "draw/draw_fixture.h"
#include "draw/ellipse_support.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/ellipse.h"
#include "svga/draw/svga256.h"
#include "svga/util/math_tables.h"
#include "svga/util/trigonometry.h"

namespace draw_test {
namespace {

using svga::gs;
using PixelSet = std::set<std::pair<int32_t, int32_t>>;

constexpr int32_t kWidth = 320, kHeight = 200;
constexpr int32_t kColour = 13;

enum class Figure { ellipse, arc };

struct RandomFigure {
  Figure figure = Figure::ellipse;
  int32_t a = 0, b = 0, theta = 0, start = 0, end = 0, cx = 0, cy = 0;

  void draw() const {
    if (figure == Figure::ellipse) {
      svga::DrawEllipse(a, b, theta, cx, cy, kColour);
    } else {
      svga::DrawEllipseArc(a, b, theta, start, end, cx, cy, kColour);
    }
  }
  std::string describe() const {
    return std::string(figure == Figure::ellipse ? "DrawEllipse(" : "DrawEllipseArc(") +
           std::to_string(a) + ", " + std::to_string(b) + ", " + std::to_string(theta) +
           (figure == Figure::arc ? ", " + std::to_string(start) + ", " + std::to_string(end)
                                  : std::string()) +
           ", " + std::to_string(cx) + ", " + std::to_string(cy) + ")";
  }
};

class Figures : public Random {
 public:
  explicit Figures(uint32_t seed) : Random(seed) {}

  // Semi-axes: many small, some moderate, some up to 30000; either sign.
  int32_t axis(int32_t largest = 30000) {
    const int32_t kind = range(0, 9);
    const int32_t top = kind < 4 ? 60 : (kind < 7 ? 2000 : largest);
    const int32_t magnitude = range(0, std::min(top, largest));
    return range(0, 1) != 0 ? magnitude : -magnitude;
  }
  int32_t angle() { return range(INT32_MIN, INT32_MAX); }
  // Half the centres on the screen, half anywhere within 100000 of it.
  int32_t centre(int32_t extent) {
    return range(0, 1) != 0 ? range(0, extent - 1) : range(-100000, 100000);
  }
  RandomFigure figure(Figure kind) {
    RandomFigure f;
    f.figure = kind;
    f.a = axis();
    f.b = axis();
    f.theta = angle();
    f.start = range(-70000, 70000);
    f.end = range(0, 3) == 0 ? f.start : range(-70000, 70000);
    f.cx = centre(kWidth);
    f.cy = centre(kHeight);
    return f;
  }
};

class EllipseProperties : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { svga::numeric::BuildMathTables(); }
  void SetUp() override { InstallImage(image_); }

  // The figure's whole path, drawn without a view into the recorder.
  static PixelPath Unclipped(const RandomFigure& f) {
    svga::InstallSvga256Routines();
    RecordInto(kEverywhere);
    f.draw();
    return RecordedPixels();
  }

  ImageScreen image_{kWidth, kHeight};
};

bool Inside(const svga::Box& view, int32_t x, int32_t y) {
  return x >= view.x1 && x <= view.x2 && y >= view.y1 && y <= view.y2;
}

// Inside the view a figure lights exactly what it lights without one, and nothing outside.
TEST_F(EllipseProperties, ClippedFiguresAreTheUnclippedOnesCutToTheView) {
  Figures random(0xE11);
  for (int32_t i = 0; i < 3000; ++i) {
    const RandomFigure f = random.figure(i % 2 == 0 ? Figure::ellipse : Figure::arc);
    const svga::Box view = random.view(kWidth, kHeight);
    const PixelPath path = Unclipped(f);
    PixelSet expected;
    for (const auto& [x, y] : path) {
      if (Inside(view, x, y)) expected.emplace(x, y);
    }
    InstallImage(image_);
    std::fill(image_.pixels.begin(), image_.pixels.end(), 0);
    SetViewFields(view);
    f.draw();
    PixelSet lit;
    bool outside = false;
    for (int32_t y = 0; y < kHeight; ++y) {
      for (int32_t x = 0; x < kWidth; ++x) {
        if (image_.pixels[static_cast<size_t>(y) * kWidth + x] == 0) continue;
        lit.emplace(x, y);
        outside = outside || !Inside(view, x, y);
      }
    }
    ASSERT_FALSE(outside) << f.describe();
    // A zero axis is a line, which DrawLine clips by itself (its far end may stop a pixel
    // early); the recorder sees only the centre pixel of it.
    if (f.a != 0 && f.b != 0) {
      ASSERT_EQ(lit, expected) << f.describe();
    }
  }
}

// The same figures on every card shape: windows and banks change nothing.
class EllipseOnCards : public ::testing::TestWithParam<Screen> {
 protected:
  static void SetUpTestSuite() { svga::numeric::BuildMathTables(); }
};

TEST_P(EllipseOnCards, MatchTheMemoryImage) {
  const Screen& screen = GetParam();
  FakeCard card(screen.card);
  const int32_t rows = screen.card.vram_bytes / screen.bpr;
  ImageScreen image(screen.bpr, rows);
  Figures random(0xCA4D);
  std::vector<RandomFigure> figures;
  for (int32_t i = 0; i < 60; ++i) {
    RandomFigure f = random.figure(i % 2 == 0 ? Figure::ellipse : Figure::arc);
    f.cx = random.range(-50, screen.bpr + 50);
    f.cy = random.range(-50, rows + 50);
    f.a = random.axis(600);
    f.b = random.axis(600);
    figures.push_back(f);
  }
  InstallCard(card, screen.bpr);
  for (const RandomFigure& f : figures) f.draw();
  InstallImage(image);
  for (const RandomFigure& f : figures) f.draw();
  std::vector<uint8_t> drawn = card.Screen();
  drawn.resize(image.pixels.size());  // the rows; video memory may end in part of one
  EXPECT_TRUE(SamePicture(drawn, image.pixels, screen.bpr));
}

INSTANTIATE_TEST_SUITE_P(Shapes, EllipseOnCards, ::testing::ValuesIn(Screens()), ScreenName);

struct Deviation {
  double worst = 0;
  std::string where;
};

// The bands the deviation is reported in: the tracer, and for the walk whether its terms
// are the 32-bit ones (larger semi-axis up to 2047) and how large.
enum Band { thin_small, thin_large, walk_small, walk_moderate, walk_coarse_large, walk_fine };
constexpr const char* kBandNames[] = {"thin tracer, up to 2047", "thin tracer, above 2047",
                                      "walk, up to 60",          "walk, up to 500",
                                      "walk, up to 2047",        "walk, above 2047"};
// Bounds in pixels. The walk's coefficients at 128 carry the error of their scale of 128
// (a/256 pixels, more where the rotation truncates both axis terms); above 2047 the finer
// scale and the thin tracer keep within about two pixels.
constexpr double kBandBounds[] = {2.5, 3.0, 2.0, 5.0, 17.0, 1.5};

Band BandOf(int64_t a, int64_t b) {
  const int64_t larger = std::max(a, b), smaller = std::min(a, b);
  const bool thin = smaller * 64 < larger * 3 || smaller < 5;
  if (thin) return larger <= 2047 ? thin_small : thin_large;
  if (larger <= 60) return walk_small;
  if (larger <= 500) return walk_moderate;
  return larger <= 2047 ? walk_coarse_large : walk_fine;
}

// A whole ellipse is one closed 8-connected path, each pixel near the exact ellipse.
TEST_F(EllipseProperties, WholeEllipsesAreClosedConnectedAndNearTheExactOne) {
  Figures random(0xC105ED);
  Deviation bands[6];
  for (int32_t i = 0; i < 1200; ++i) {
    RandomFigure f = random.figure(Figure::ellipse);
    if (f.a == 0 || f.b == 0) continue;
    const PixelPath path = Unclipped(f);
    ASSERT_FALSE(path.empty()) << f.describe();
    const int64_t larger = std::max(std::llabs(f.a), std::llabs(f.b));
    ASSERT_LE(static_cast<int64_t>(path.size()), 8 * larger + 64) << f.describe();
    for (size_t k = 1; k < path.size(); ++k) {
      ASSERT_EQ(Chebyshev(path[k - 1], path[k]), 1) << f.describe() << " at " << k;
    }
    // Closed: the walk ends next to its first pixel, the thin tracer runs on a little past
    // it (a turn and 1464/65536).
    bool closes = false;
    for (size_t k = path.size() / 2; k < path.size() && !closes; ++k) {
      closes = Chebyshev(path[k], path.front()) <= 1;
    }
    ASSERT_TRUE(closes) << f.describe();

    // The exact ellipse along the direction the angle tables give for theta; a sample of
    // a few thousand pixels of the large ones.
    const ExactEllipse exact{static_cast<double>(f.a), static_cast<double>(f.b),
                             static_cast<double>(svga::numeric::Cos(f.theta)),
                             static_cast<double>(svga::numeric::Sin(f.theta))};
    Deviation& band = bands[BandOf(std::llabs(f.a), std::llabs(f.b))];
    const size_t stride = std::max<size_t>(1, path.size() / 3000);
    for (size_t k = 0; k < path.size(); k += stride) {
      const double distance = exact.distance(path[k].first - f.cx, path[k].second - f.cy);
      if (distance > band.worst) band = {distance, f.describe()};
    }
  }
  for (int32_t band = 0; band < 6; ++band) {
    std::cout << "worst deviation, " << kBandNames[band] << ": " << bands[band].worst << " ("
              << bands[band].where << ")\n";
    EXPECT_LT(bands[band].worst, kBandBounds[band]) << kBandNames[band];
  }
}

// Arcs are connected paths too.
TEST_F(EllipseProperties, ArcsAreConnected) {
  Figures random(0xA4C5);
  for (int32_t i = 0; i < 1500; ++i) {
    const RandomFigure f = random.figure(Figure::arc);
    const PixelPath path = Unclipped(f);
    if (f.a == 0 || f.b == 0) continue;
    for (size_t k = 1; k < path.size(); ++k) {
      ASSERT_EQ(Chebyshev(path[k - 1], path[k]), 1) << f.describe() << " at " << k;
    }
  }
}

// Any coefficients and end points: the walk ends (each octant moves one coordinate one way
// and the walk stops where it leaves the curve's box) and stays in the view.
TEST_F(EllipseProperties, ConicWalkEndsForAnyArguments) {
  Figures random(0xC0DE);
  for (int32_t i = 0; i < 4000; ++i) {
    const auto any = [&](int32_t reach) { return random.range(-reach, reach); };
    const int32_t reach = i % 3 == 0 ? INT32_MAX : (i % 3 == 1 ? 100000 : 300);
    const int32_t p = any(reach), q = any(reach), r = any(reach), f = any(reach);
    const int32_t xs = any(i % 2 == 0 ? 200 : reach), ys = any(i % 2 == 0 ? 200 : reach);
    const int32_t xe = any(200), ye = any(200);
    const svga::Box view = random.view(kWidth, kHeight);
    InstallImage(image_);
    std::fill(image_.pixels.begin(), image_.pixels.end(), 0);
    SetViewFields(view);
    EXPECT_EQ(svga::DrawConic(xs, ys, xe, ye, p, q, r, f, kWidth / 2, kHeight / 2, i & 1, kColour),
              1);
    for (int32_t y = 0; y < kHeight; ++y) {
      for (int32_t x = 0; x < kWidth; ++x) {
        if (image_.pixels[static_cast<size_t>(y) * kWidth + x] != 0) {
          ASSERT_TRUE(Inside(view, x, y)) << p << " " << q << " " << r << " " << f;
        }
      }
    }
  }
}

// Where the walk's terms fit 32 bits it lights the pixels of its plain transcription, in
// the same order.
TEST_F(EllipseProperties, WalkIsItsPlainTranscriptionWhereItFits32Bits) {
  Figures random(0x7A5C);
  int32_t compared = 0;
  while (compared < 2000) {
    const int32_t a = random.range(1, 2047), b = random.range(1, 2047);
    const int32_t larger = std::max(a, b), smaller = std::min(a, b);
    if (int64_t{smaller} * 64 < int64_t{larger} * 3) continue;  // thin: not the walk's
    const int32_t theta = random.angle();
    RandomFigure f;
    f.a = a;
    f.b = b;
    f.theta = theta;
    svga::InstallSvga256Routines();
    RecordInto(kEverywhere);
    reference::Path expected;
    if (compared % 2 == 0) {
      svga::ConicEllipse(a, b, theta, 0, 0, kColour);
      expected = reference::Ellipse(a, b, theta);
    } else {
      const int32_t start = random.range(0, 65535), end = random.range(0, 65535);
      svga::ConicArc(a, b, theta, start, end, 0, 0, kColour);
      expected = reference::Arc(a, b, theta, start, end);
      f.figure = Figure::arc;
      f.start = start;
      f.end = end;
    }
    ASSERT_EQ(RecordedPixels(), expected) << f.describe();
    ++compared;
  }
}

}  // namespace
}  // namespace draw_test
