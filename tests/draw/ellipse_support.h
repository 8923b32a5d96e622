// Pieces of the ellipse tests: a putPixelPoly that records the pixels in the order they
// come, and the distance of a point from an exact ellipse.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "svga/core/graphics_state.h"

namespace draw_test {

using PixelPath = std::vector<std::pair<int32_t, int32_t>>;

// Every pixel handed to putPixelPoly, in order.
inline PixelPath& RecordedPixels() {
  static PixelPath pixels;
  return pixels;
}
inline void RecordPixel(int32_t x, int32_t y, int32_t) { RecordedPixels().emplace_back(x, y); }

// Points the routine table at the recorder, the view as given.
inline void RecordInto(const svga::Box& view) {
  svga::gs.routines.putPixelPoly = RecordPixel;
  svga::gs.viewx1 = view.x1;
  svga::gs.viewy1 = view.y1;
  svga::gs.viewx2 = view.x2;
  svga::gs.viewy2 = view.y2;
  RecordedPixels().clear();
}

// A view that holds every pixel an ellipse of the tests can reach.
inline const svga::Box kEverywhere{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};

inline int64_t Chebyshev(std::pair<int32_t, int32_t> a, std::pair<int32_t, int32_t> b) {
  return std::max(std::llabs(int64_t{a.first} - b.first), std::llabs(int64_t{a.second} - b.second));
}

// Distance from (x, y) to the ellipse x²/e0² + y²/e1² = 1 (axis-aligned, centred), by
// bisection for the root of the normal's equation (robust at the ends of thin ellipses).
inline double DistanceToAxisEllipse(double e0, double e1, double x, double y) {
  x = std::fabs(x);
  y = std::fabs(y);
  if (e0 < e1) {
    std::swap(e0, e1);
    std::swap(x, y);
  }
  if (e1 <= 0) {  // a segment
    const double along = std::min(x, e0);
    return std::hypot(x - along, y);
  }
  if (y > 0) {
    if (x > 0) {
      const double z0 = x / e0, z1 = y / e1;
      const double g = z0 * z0 + z1 * z1 - 1;
      if (g == 0) return 0;
      const double r0 = (e0 / e1) * (e0 / e1);
      const double n0 = r0 * z0;
      double s0 = z1 - 1, s1 = g < 0 ? 0 : std::hypot(n0, z1) - 1, s = 0;
      for (int i = 0; i < 100; ++i) {
        s = (s0 + s1) / 2;
        if (s == s0 || s == s1) break;
        const double ratio0 = n0 / (s + r0), ratio1 = z1 / (s + 1);
        const double value = ratio0 * ratio0 + ratio1 * ratio1 - 1;
        if (value > 0) {
          s0 = s;
        } else if (value < 0) {
          s1 = s;
        } else {
          break;
        }
      }
      const double x0 = r0 * x / (s + r0), x1 = y / (s + 1);
      return std::hypot(x0 - x, x1 - y);
    }
    return std::fabs(y - e1);
  }
  const double numerator = e0 * x, denominator = e0 * e0 - e1 * e1;
  if (numerator < denominator) {
    const double ratio = numerator / denominator;
    const double x0 = e0 * ratio, x1 = e1 * std::sqrt(1 - ratio * ratio);
    return std::hypot(x0 - x, x1);
  }
  return std::fabs(x - e0);
}

// The ellipse with semi-axes a, b along the direction (c, s) (not necessarily unit).
struct ExactEllipse {
  double a, b, c, s;
  double distance(double x, double y) const {
    const double length = std::hypot(c, s);
    const double u = (x * c + y * s) / length, v = (-x * s + y * c) / length;
    return DistanceToAxisEllipse(std::fabs(a), std::fabs(b), u, v);
  }
};

}  // namespace draw_test
