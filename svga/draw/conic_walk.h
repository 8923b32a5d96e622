// The octant walk behind DrawConic, on 64-bit coefficients: the ellipse operations scale
// their coefficients beyond 32 bits for large ellipses and hand them in here directly.
#pragma once

#include <cstdint>

namespace svga::conic {

// p·x² + q·x·y + r·y² + f = 0, centred on the origin.
struct Coefficients {
  int64_t p = 0, q = 0, r = 0, f = 0;
};

struct LatticePoint {
  int64_t x = 0, y = 0;
};

enum class Closure { open, closed };

// Walks from `start` towards `end` (relative to the centre) and plots each pixel at
// centre + point. The coefficients stay below 2^60 in magnitude and the points within
// 2^20 of the origin (callers keep to kMaxSemiAxis); other values draw nothing.
void Walk(const Coefficients& conic, LatticePoint start, LatticePoint end, int32_t cx, int32_t cy,
          Closure closure, int32_t colour);

// Octant 1..8 of the gradient (gx, gy) and the quick distance, on wide values.
int32_t OctantOf(int64_t gx, int64_t gy);
int64_t QuickDistance(int64_t x1, int64_t y1, int64_t x2, int64_t y2);

}  // namespace svga::conic
