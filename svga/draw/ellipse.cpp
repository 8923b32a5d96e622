// DrawEllipse and DrawEllipseArc: which tracer draws an ellipse, and the degenerate ones.
//
// An ellipse whose minor axis is below 3/64 of the major one is too thin for the octant
// walk (its ends curve within less than a pixel); the parametric tracer draws it, and, for
// whole ellipses, those with a minor semi-axis below 5 pixels too. The signed axis gives the
// tracer's U its direction, the magnitudes the ratio.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "svga/core/graphics_state.h"
#include "svga/draw/ellipse.h"
#include "svga/draw/lines.h"
#include "svga/util/fixed_point.h"
#include "svga/util/trigonometry.h"

namespace svga {
namespace {

using numeric::Angle;

constexpr uint32_t kThinRatio = 3072;  // 3/64 in 16.16
constexpr int64_t kSmallMinor = 5;

// fmul of an integer by a 16.16 value: an integer rounded toward minus infinity.
int64_t Scaled(int64_t n, int64_t fraction) { return (n * fraction) >> 16; }

bool InReach(int64_t axis) { return std::llabs(axis) <= kMaxSemiAxis; }

// U of the thin tracer: the semi-axis along the direction, rounded.
void AxisVector(int64_t axis, Angle direction, int32_t& ux, int32_t& uy) {
  ux = static_cast<int32_t>((numeric::Cos(direction) * axis + 0x8000) >> 16);
  uy = static_cast<int32_t>((numeric::Sin(direction) * axis + 0x8000) >> 16);
}

uint32_t Ratio(int64_t smaller, int64_t larger) {
  return numeric::FixDivU(static_cast<uint32_t>(smaller), static_cast<uint32_t>(larger));
}

bool Fits16(int64_t v) { return v >= -32768 && v <= 32767; }

// The line of a degenerate ellipse. DrawLine takes 16-bit ends; a longer line is first cut
// to the view (one pixel more on each side) along its own direction.
void AxisLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int32_t colour) {
  if (!(Fits16(x1) && Fits16(y1) && Fits16(x2) && Fits16(y2))) {
    const long double dx = static_cast<long double>(x2 - x1);
    const long double dy = static_cast<long double>(y2 - y1);
    long double low = 0, high = 1;
    const auto limit = [&](long double start, long double delta, long double from, long double to) {
      if (delta == 0) {
        if (start < from || start > to) high = -1;
        return;
      }
      long double a = (from - start) / delta, b = (to - start) / delta;
      if (a > b) std::swap(a, b);
      low = std::max(low, a);
      high = std::min(high, b);
    };
    limit(static_cast<long double>(x1), dx, gs.viewx1 - 1.0L, gs.viewx2 + 1.0L);
    limit(static_cast<long double>(y1), dy, gs.viewy1 - 1.0L, gs.viewy2 + 1.0L);
    if (low > high) return;
    const int64_t ox = x1, oy = y1;
    x1 = ox + std::llround(low * dx);
    y1 = oy + std::llround(low * dy);
    x2 = ox + std::llround(high * dx);
    y2 = oy + std::llround(high * dy);
    if (!(Fits16(x1) && Fits16(y1) && Fits16(x2) && Fits16(y2))) return;
  }
  DrawLine(static_cast<int32_t>(x1), static_cast<int32_t>(y1), static_cast<int32_t>(x2),
           static_cast<int32_t>(y2), colour, kLinePlain);
}

}  // namespace

void DrawEllipse(int32_t a, int32_t b, Angle theta, int32_t cx, int32_t cy, int32_t colour) {
  if (!InReach(a) || !InReach(b)) return;
  if (a == 0 || b == 0) {
    if (gs.routines.putPixel != nullptr) gs.routines.putPixel(cx, cy, colour);
    if (a == 0 && b == 0) return;
    const int64_t c = numeric::Cos(theta), s = numeric::Sin(theta);
    if (b == 0) {
      AxisLine(cx - Scaled(a, c), cy - Scaled(a, s), cx + Scaled(a, c), cy + Scaled(a, s), colour);
    } else {
      AxisLine(cx - Scaled(b, s), cy + Scaled(b, c), cx + Scaled(b, s), cy - Scaled(b, c), colour);
    }
    return;
  }
  const int64_t ma = std::llabs(a), mb = std::llabs(b);
  int32_t ux = 0, uy = 0;
  if (mb < ma && (Ratio(mb, ma) < kThinRatio || mb < kSmallMinor)) {
    AxisVector(a, theta, ux, uy);
    DrawThinEllipse(ux, uy, cx, cy, nullptr,
                    numeric::FixDiv(static_cast<int32_t>(mb), static_cast<int32_t>(ma)), colour);
  } else if (ma <= mb && (Ratio(ma, mb) < kThinRatio || ma < kSmallMinor)) {
    AxisVector(b, static_cast<Angle>(static_cast<uint32_t>(theta) + 0x4000u), ux, uy);
    DrawThinEllipse(ux, uy, cx, cy, nullptr,
                    numeric::FixDiv(static_cast<int32_t>(ma), static_cast<int32_t>(mb)), colour);
  } else {
    ConicEllipse(static_cast<int32_t>(ma), static_cast<int32_t>(mb), theta, cx, cy, colour);
  }
}

void DrawEllipseArc(int32_t a, int32_t b, Angle theta, Angle start, Angle end, int32_t cx,
                    int32_t cy, int32_t colour) {
  if (a == 0 && b == 0) return;
  if (!InReach(a) || !InReach(b)) return;
  if (a == 0) a = 1;
  if (b == 0) b = 1;
  const int64_t ma = std::llabs(a), mb = std::llabs(b);
  int32_t ux = 0, uy = 0;
  if (mb < ma && Ratio(mb, ma) < kThinRatio) {
    AxisVector(a, theta, ux, uy);
    const AngleRange range{start, end};
    DrawThinEllipse(ux, uy, cx, cy, &range, numeric::FixDiv(b, a), colour);
  } else if (ma <= mb && Ratio(ma, mb) < kThinRatio) {
    AxisVector(b, static_cast<Angle>(static_cast<uint32_t>(theta) + 0x4000u), ux, uy);
    const AngleRange range{static_cast<Angle>(static_cast<uint32_t>(start) - 0x4000u),
                           static_cast<Angle>(static_cast<uint32_t>(end) - 0x4000u)};
    DrawThinEllipse(ux, uy, cx, cy, &range, numeric::FixDiv(a, b), colour);
  } else {
    ConicArc(a, b, theta, start, end, cx, cy, colour);
  }
}

}  // namespace svga
