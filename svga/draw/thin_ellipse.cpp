// DrawThinEllipse: the parametric tracer for ellipses too thin for the octant walk.
//
// The point at angle t is C + cos t·U + sin t·V in 16.16, V = k·U turned a quarter. The
// angle step grows by 1/8 while the next point stays in the last pixel and shrinks by 3/32
// while it jumps further than a neighbour, so each plotted pixel neighbours the one before.
// A move into a side neighbour that only just enters it is checked against the chord to the
// point after it, so that a corner the curve barely touches gives way to the diagonal.
//
// Positions are 64-bit, so any semi-axis up to kMaxSemiAxis fits. The adaptive step can
// come back to a step it has already tried at the same angle (a step of 7 or less does not
// grow by 1/8, one of 1 shrinks to 0, 8 grows to 9 and shrinks back to 8), and would then
// repeat itself for ever; the large ellipses get there because one unit of the sine table
// moves them by more than a pixel. Only in that case does the step take
// another course: it is bisected between the largest step known to stay and the smallest
// known to jump, and when no step between them is left the jump is taken and the pixels
// between are bridged by a straight line.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "svga/draw/curve_plot.h"
#include "svga/draw/ellipse.h"
#include "svga/util/fixed_point.h"
#include "svga/util/trigonometry.h"

namespace svga {
namespace {

using numeric::Angle;
using Wide = __int128;

constexpr int64_t kFullTurn = 65536;
constexpr int64_t kWholeEllipseEnd = 67000;  // a little more than a turn, so it closes
constexpr int64_t kHalf = 0x8000;
constexpr int64_t kLongestStep = 2 * kFullTurn;

int64_t Mul16(int64_t m, int64_t n) { return static_cast<int64_t>((Wide{m} * n) >> 16); }
// The same where the product fits 64 bits: a sine or cosine times a position within reach.
int64_t MulTrig(int64_t trig, int64_t position) { return (trig * position) >> 16; }
int64_t PixelOf(int64_t position) { return position >> 16; }

struct Position {
  int64_t x = 0, y = 0;
};

struct ThinCurve {
  int64_t cx = 0, cy = 0, ux = 0, uy = 0, vx = 0, vy = 0;

  Position at(int64_t t) const {
    const Angle angle = static_cast<Angle>(t & 0xFFFF);
    const int64_t c = numeric::Cos(angle), s = numeric::Sin(angle);
    return {cx + MulTrig(c, ux) + MulTrig(s, vx), cy + MulTrig(c, uy) + MulTrig(s, vy)};
  }
};

// The steps tried at one angle from one pixel: a step tried twice there means the
// rule has begun to repeat itself.
class Trials {
 public:
  void reset() {
    count_ = 0;
    still_ = -1;
    jump_ = -1;
  }
  void stayed(int64_t step) {
    note(step);
    still_ = std::max(still_, step);
  }
  void jumped(int64_t step) {
    note(step);
    if (jump_ < 0 || step < jump_) jump_ = step;
  }
  bool repeats(int64_t step) const {
    if (count_ == tried_.size()) return true;
    return std::find(tried_.begin(), tried_.begin() + count_, step) != tried_.begin() + count_;
  }
  int64_t still() const { return still_; }
  int64_t jump() const { return jump_; }

 private:
  void note(int64_t step) {
    if (count_ < tried_.size()) tried_[count_++] = step;
  }
  std::array<int64_t, 160> tried_{};  // growth by 1/8 from 8 to a turn takes 82
  size_t count_ = 0;
  int64_t still_ = -1;  // largest step that stayed in the pixel
  int64_t jump_ = -1;   // smallest step that jumped past the neighbours
};

// What the tracer does after a step that was no neighbour move.
enum class Course { retry, bridge, single_pixel };

struct Tracer {
  ThinCurve curve;
  int64_t t = 0;
  int64_t step = 0;
  int64_t px = 0, py = 0;
  Trials trials;

  // The rule's step change, or another one where that would repeat a step.
  Course adjust(int64_t proposed) {
    if (!trials.repeats(proposed)) {
      step = proposed;
      return Course::retry;
    }
    const int64_t still = std::max<int64_t>(trials.still(), 0);
    if (trials.jump() < 0) {
      step = still + std::max<int64_t>(1, still / 8);
      return step > kLongestStep ? Course::single_pixel : Course::retry;
    }
    if (trials.jump() - still >= 2) {
      step = still + (trials.jump() - still) / 2;
      return Course::retry;
    }
    step = trials.jump();
    return Course::bridge;
  }

  // Refinement of a side move whose point has only just entered the new pixel; returns
  // the point to plot (the step stays or grows with it).
  Position refineSideMove(Position found, int64_t dx, int64_t dy) {
    const int64_t fx = found.x & 0xFFFF, fy = found.y & 0xFFFF;
    if (std::llabs(fx - kHalf) + std::llabs(fy - kHalf) <= kHalf) return found;
    const bool horizontal = dy == 0;
    const bool entering =
        horizontal ? (dx > 0 ? fx < kHalf : fx >= kHalf) : (dy > 0 ? fy < kHalf : fy >= kHalf);
    if (!entering) return found;

    const Position s = found;
    const int64_t s0 = step;
    const int64_t dq = std::max<int64_t>(step >> 2, 1);  // 0 would search for ever
    Position next = found;
    int64_t ndx = dx, ndy = dy;
    while (ndx == dx && ndy == dy) {
      step += dq;
      if (step - s0 > kLongestStep) {
        step = s0;
        return s;
      }
      next = curve.at(t + step);
      ndx = PixelOf(next.x) - px;
      ndy = PixelOf(next.y) - py;
    }
    // A point that is no neighbour any more (one unit of the sine table moves a large
    // ellipse by more than a pixel) would leave a gap: keep the side move then.
    bool restore =
        (horizontal ? ndx != dx : ndy != dy) || std::llabs(ndx) > 1 || std::llabs(ndy) > 1;
    if (!restore && horizontal) {
      const numeric::Fixed g = Ratio(next.x - s.x, next.y - s.y);
      const int64_t fraction = s.y & 0xFFFF;
      const int64_t to_row = next.y > s.y ? 0x10000 - fraction : -fraction;
      const int64_t xb = s.x + numeric::FixMul(g, static_cast<numeric::Fixed>(to_row));
      restore = ((xb & 0xFFFF) < kHalf && s.x > next.x) || ((xb & 0xFFFF) >= kHalf && s.x < next.x);
    } else if (!restore) {
      const numeric::Fixed g = Ratio(next.y - s.y, next.x - s.x);
      const int64_t fraction = s.x & 0xFFFF;
      const int64_t to_column = next.x > s.x ? 0x10000 - fraction : -fraction;
      const int64_t yb = s.y + numeric::FixMul(g, static_cast<numeric::Fixed>(to_column));
      restore =
          ((yb & 0xFFFF) < kHalf && next.y < s.y) || ((yb & 0xFFFF) >= kHalf && next.y >= s.y);
    }
    if (!restore) return next;
    step = s0;
    return s;
  }

  // fdiv of two position differences, which a search of a few pixels keeps small.
  static numeric::Fixed Ratio(int64_t m, int64_t n) {
    const auto narrow = [](int64_t v) {
      return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN + 1, INT32_MAX));
    };
    return numeric::FixDiv(narrow(m), narrow(n));
  }
};

template <typename Plot>
void Bridge(int64_t x1, int64_t y1, int64_t x2, int64_t y2, const Plot& plot) {
  const int64_t dx = x2 - x1, dy = y2 - y1;
  const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
  for (int64_t i = 1; i <= n; ++i) {
    // Rounded to the nearest pixel, halves away from the start.
    const auto along = [&](int64_t delta) {
      const int64_t twice = 2 * delta * i;
      return twice >= 0 ? (twice + n) / (2 * n) : -((-twice + n) / (2 * n));
    };
    plot(x1 + along(dx), y1 + along(dy));
  }
}

// The tracer works in pixels of the screen; the plot takes them relative to the centre.
template <typename Plot>
void Trace(const ThinCurve& curve, int64_t start, int64_t end, int64_t cx, int64_t cy,
           const Plot& relative_plot) {
  const auto plot = [&](int64_t x, int64_t y) { relative_plot(x - cx, y - cy); };
  Tracer tr;
  tr.curve = curve;
  tr.t = start;
  const uint64_t sum = static_cast<uint64_t>(std::llabs(curve.ux) + std::llabs(curve.uy) +
                                             std::llabs(curve.vx) + std::llabs(curve.vy));
  tr.step = static_cast<int64_t>((uint64_t{0x8000} << 16) / sum);  // fdivu(8000h, sum)
  tr.trials.reset();
  bool have_previous = false;
  while (tr.t < end) {
    Position point = curve.at(tr.t + tr.step);
    if (!have_previous) {
      tr.px = PixelOf(point.x);
      tr.py = PixelOf(point.y);
      have_previous = true;
    }
    const int64_t dx = PixelOf(point.x) - tr.px, dy = PixelOf(point.y) - tr.py;
    Course course = Course::retry;
    if (dx == 0 && dy == 0) {
      tr.trials.stayed(tr.step);
      course = tr.adjust(static_cast<int64_t>((static_cast<uint64_t>(tr.step) * 0x12000) >> 16));
      if (course == Course::single_pixel) {
        plot(tr.px, tr.py);  // the whole curve lies in this pixel
        return;
      }
      if (course == Course::retry) continue;
    } else if (std::llabs(dx) > 1 || std::llabs(dy) > 1) {
      tr.trials.jumped(tr.step);
      course = tr.adjust(static_cast<int64_t>((static_cast<uint64_t>(tr.step) * 0xE800) >> 16));
      if (course == Course::retry) continue;
    }
    if (course == Course::bridge) {
      point = curve.at(tr.t + tr.step);
      Bridge(tr.px, tr.py, PixelOf(point.x), PixelOf(point.y), plot);
    } else {
      if (dx == 0 || dy == 0) point = tr.refineSideMove(point, dx, dy);
      plot(PixelOf(point.x), PixelOf(point.y));
    }
    tr.t += tr.step;
    tr.px = PixelOf(point.x);
    tr.py = PixelOf(point.y);
    tr.trials.reset();
  }
}

}  // namespace

void DrawThinEllipse(int32_t ux, int32_t uy, int32_t cx, int32_t cy, const AngleRange* range,
                     numeric::Fixed k, int32_t colour) {
  int64_t start = 0, end = kWholeEllipseEnd;
  if (range != nullptr) {
    start = range->start;
    end = range->end;
    if (start == end) return;
    if (end < start) end += (start - end + kFullTurn - 1) / kFullTurn * kFullTurn;
  }
  if (std::llabs(ux) > kMaxSemiAxis || std::llabs(uy) > kMaxSemiAxis) return;
  ThinCurve curve;
  curve.cx = (int64_t{cx} << 16) + kHalf;
  curve.cy = (int64_t{cy} << 16) + kHalf;
  curve.ux = (int64_t{ux} << 16) + kHalf;
  curve.uy = (int64_t{uy} << 16) + kHalf;
  curve.vx = -Mul16(curve.uy, k);
  curve.vy = Mul16(curve.ux, k);
  const int64_t reach = int64_t{kMaxSemiAxis + 1} << 16;
  if (std::llabs(curve.vx) > reach || std::llabs(curve.vy) > reach) return;

  // Every pixel lies within |U| + |V| of the centre on each axis.
  const int64_t extent_x = PixelOf(std::llabs(curve.ux) + std::llabs(curve.vx)) + 2;
  const int64_t extent_y = PixelOf(std::llabs(curve.uy) + std::llabs(curve.vy)) + 2;
  const curve::ViewTest view = curve::ViewTest::Current();
  if (!view.meets(int64_t{cx} - extent_x, int64_t{cy} - extent_y, int64_t{cx} + extent_x,
                  int64_t{cy} + extent_y)) {
    return;
  }
  curve::WithPlot(colour, cx, cy, extent_x, extent_y,
                  [&](const auto& plot) { Trace(curve, start, end, cx, cy, plot); });
}

}  // namespace svga
