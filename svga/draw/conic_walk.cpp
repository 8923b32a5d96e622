// DrawConic: the midpoint walk over the octants of a centred conic.
//
// In each octant the walk chooses between a side step and a diagonal step by the sign of a
// decision term d, which it keeps up to date with first differences u, v and constant
// second differences k1..k3: additions and comparisons only. At an octant boundary (the
// gradient turns through a diagonal) the terms are carried over to the next octant.
//
// Every octant moves one coordinate strictly one way (octant 1: x always +1), so a walk
// that stays inside a bounding box ends within one box width per octant; a walk that
// leaves the curve's box (a start far off the curve, a conic that is no ellipse) stops
// there. The terms are 64-bit where a bound on everything the walk can reach inside its box
// fits, 128-bit otherwise.
#include "svga/draw/conic_walk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "svga/draw/curve_plot.h"
#include "svga/draw/ellipse.h"

namespace svga::conic {
namespace {

using Wide = __int128;

constexpr int64_t kPointReach = int64_t{1} << 20;
constexpr int64_t kCoefficientReach = int64_t{1} << 60;
constexpr int64_t kBoxMargin = 4;
constexpr Wide kNarrowReach = Wide{1} << 61;

// Step directions of the octants 1..8 (index octant - 1).
struct OctantSteps {
  int32_t diag_x, diag_y, side_x, side_y;
};
constexpr std::array<OctantSteps, 8> kOctantSteps{{
    {1, 1, 1, 0},
    {1, 1, 0, 1},
    {-1, 1, 0, 1},
    {-1, 1, -1, 0},
    {-1, -1, -1, 0},
    {-1, -1, 0, -1},
    {1, -1, 0, -1},
    {1, -1, 1, 0},
}};

template <typename Int>
int32_t OctantOfValues(Int gx, Int gy) {
  const Int mx = gx < 0 ? -gx : gx;
  const Int my = gy < 0 ? -gy : gy;
  const int32_t flatter = my < mx ? 1 : 0;
  if (gx >= 0) return gy >= 0 ? 4 - flatter : 1 + flatter;
  return gy > 0 ? 5 + flatter : 8 - flatter;
}

inline int64_t Distance(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  const int64_t p = std::llabs(x1 - x2), q = std::llabs(y1 - y2);
  return p > q ? p + (q >> 1) : q + (p >> 1);
}

Wide Magnitude(Wide value) { return value < 0 ? -value : value; }

// The box the walk may use, centred on the origin: the curve's extents when it is an
// ellipse, else twice the reach of its end points; a few pixels of margin either way.
struct WalkBox {
  int64_t half_width = 0, half_height = 0;
  bool holds(int64_t x, int64_t y) const {
    return static_cast<uint64_t>(x + half_width) <= static_cast<uint64_t>(2 * half_width) &&
           static_cast<uint64_t>(y + half_height) <= static_cast<uint64_t>(2 * half_height);
  }
};

WalkBox BoxFor(const Coefficients& c, LatticePoint start, LatticePoint end) {
  const double p = static_cast<double>(c.p), q = static_cast<double>(c.q);
  const double r = static_cast<double>(c.r), f = static_cast<double>(c.f);
  const double determinant = 4 * p * r - q * q;
  const double reach = static_cast<double>(kPointReach);
  WalkBox box;
  if (determinant > 0 && f < 0 && p > 0) {
    // Extremes of p x² + q x y + r y² = -f: x² = -4 r f / (4 p r - q²), likewise y.
    box.half_width = static_cast<int64_t>(std::min(std::sqrt(-4 * r * f / determinant), reach));
    box.half_height = static_cast<int64_t>(std::min(std::sqrt(-4 * p * f / determinant), reach));
  } else {
    const int64_t ends =
        std::max({std::llabs(start.x), std::llabs(start.y), std::llabs(end.x), std::llabs(end.y)});
    box.half_width = box.half_height = std::min<int64_t>(2 * ends + 16, kPointReach);
  }
  box.half_width += kBoxMargin;
  box.half_height += kBoxMargin;
  return box;
}

// The walk's state: position, decision term, first and second differences. The step
// directions are those of the octant's row of kOctantSteps: the carrying over at an octant
// change turns them exactly as that table's next row has them.
template <typename Int>
struct Walker {
  int64_t x = 0, y = 0;
  Int d = 0, u = 0, v = 0, k1 = 0, k2 = 0, k3 = 0;
  int32_t octant = 1;

  // Carries the terms over the boundary into the next octant; every right-hand side uses
  // the values from before the change.
  void nextOctant() {
    if ((octant & 1) != 0) {
      const Int d0 = d, u0 = u, v0 = v, k2_0 = k2, k3_0 = k3;
      d = d0 - u0 + v0 / 2 - k2_0 / 2 + (3 * k3_0) / 8;
      u = v0 - u0 - k2_0 / 2 + k3_0 / 2;
      v = v0 - k2_0 + k3_0 / 2;
      k1 = k1 - 2 * k2_0 + k3_0;
      k2 = k3_0 - k2_0;
    } else {
      const Int t = k1 - k2;
      d = d + u - v + t;
      v = 2 * u - v + t;
      u = u + t;
      k3 = k3 + 4 * t;
      k2 = k1 + t;
    }
    octant = (octant & 7) + 1;
  }
};

// Odd octants stay while 2v <= k2 and step sideways while d < 0; even octants stay while
// 2u < k2 and step sideways while d > 0.
template <typename Int>
bool InOctant(bool odd, Int u, Int v, Int k2) {
  return odd ? 2 * v <= k2 : 2 * u < k2;
}

// One step in the octant, for 128-bit terms.
inline void Step(const OctantSteps& steps, bool odd, Walker<Wide>& w) {
  if (odd ? w.d < 0 : w.d > 0) {
    w.x += steps.side_x;
    w.y += steps.side_y;
    w.u += w.k1;
    w.v += w.k2;
    w.d += w.u;
  } else {
    w.x += steps.diag_x;
    w.y += steps.diag_y;
    w.u += w.k2;
    w.v += w.k3;
    w.d += w.v;
  }
}

// Everything the walk starts from, worked out in 128 bits.
struct Start {
  Walker<Wide> walker;
  int32_t octant_changes = 0;
  Wide bound = 0;  // no term of the walk inside its box exceeds this
};

Start SetUp(const Coefficients& c, LatticePoint start, LatticePoint end, Closure closure,
            const WalkBox& box) {
  const Wide p = Wide{c.p} * 4, q = Wide{c.q} * 4, r = Wide{c.r} * 4;
  const Wide xs = start.x, ys = start.y;
  const Wide f = Wide{c.f} * 4 + p * xs * xs + q * xs * ys + r * ys * ys;
  const Wide gx = 2 * p * xs + q * ys;  // the gradient at the start
  const Wide gy = 2 * r * ys + q * xs;

  Start s;
  Walker<Wide>& w = s.walker;
  w.x = start.x;
  w.y = start.y;
  w.octant = OctantOfValues(gx, gy);
  const OctantSteps& steps = kOctantSteps[static_cast<size_t>(w.octant - 1)];

  // The decision terms at the first midpoint. The octants whose side step is along x
  // (1, 4, 5, 8) weigh x by one and y by a half; the others the other way round. The signs
  // are those of the diagonal step.
  const Wide sx = steps.diag_x, sy = steps.diag_y;
  const Wide half_q = sx * sy * (q / 2);
  if (steps.side_y == 0) {
    w.d = p + half_q + r / 4 + sx * gx + sy * (gy / 2) + f;
    w.u = p + half_q + sx * gx;
    w.v = w.u + sy * gy;
  } else {
    w.d = p / 4 + half_q + r + sx * (gx / 2) + sy * gy + f;
    w.u = half_q + r + sy * gy;
    w.v = w.u + sx * gx;
  }
  w.k1 = 2 * (p + (r - p) * steps.side_y * steps.diag_y);
  w.k2 = w.k1 + sx * sy * q;
  w.k3 = 2 * (p + r + sx * sy * q);

  // How many octant boundaries lie between start and end, from the gradient at the end.
  const Wide dx = end.x - start.x, dy = end.y - start.y;
  const Wide gxe = gx + 2 * p * dx + q * dy;
  const Wide gye = gy + 2 * r * dy + q * dx;
  int32_t n = OctantOfValues(gxe, gye) - w.octant;
  if (n < 0) n += 8;
  if (n == 0) {
    const bool behind =
        (start.x > end.x && steps.diag_x > 0) || (start.y > end.y && steps.diag_y > 0) ||
        (start.x < end.x && steps.diag_x < 0) || (start.y < end.y && steps.diag_y < 0);
    if (behind) n = 8;
  }
  if (closure == Closure::closed) n = 8;
  s.octant_changes = n;

  // Inside the box every term is a value, a first or a second difference of the scaled
  // conic at a point of the box, plus the start's offset f; eight times that is ample for
  // the doublings and the carrying over at octant changes.
  const Wide reach = Wide{box.half_width} + box.half_height + 8;
  const Wide weight = Magnitude(p) + Magnitude(q) + Magnitude(r);
  s.bound = 8 * (weight * reach * reach + Magnitude(Wide{c.f} * 4) + Magnitude(f) + Magnitude(gx) +
                 Magnitude(gy));
  return s;
}

// One step's choice: where `sign` is negative each term takes its side-step form, else it
// keeps its diagonal one. Which step comes next is as good as random to a branch
// predictor, so the choice is made with conditional moves, which a compiler might
// otherwise turn back into a branch.
inline void ChooseStep(int64_t sign, int64_t& a, int64_t a_side, int64_t& b, int64_t b_side,
                       int64_t& c, int64_t c_side) {
#if defined(__x86_64__)
  asm("test %[sign], %[sign]\n\t"
      "cmovs %[as], %[a]\n\t"
      "cmovs %[bs], %[b]\n\t"
      "cmovs %[cs], %[c]"
      : [a] "+r"(a), [b] "+r"(b), [c] "+r"(c)
      : [sign] "r"(sign), [as] "r"(a_side), [bs] "r"(b_side), [cs] "r"(c_side)
      : "cc");
#else
  const int64_t side = sign >> 63;  // all ones for a side step
  a ^= (a ^ a_side) & side;
  b ^= (b ^ b_side) & side;
  c ^= (c ^ c_side) & side;
#endif
}

// The walk through one octant on 64-bit terms, the octant a constant. The terms live in
// locals, so that the plot's stores cannot alias them. Both steps are worked out and one
// taken by selects, without a branch: which step the walk takes is as good as random to a
// predictor.
//
// The walk goes in runs of steps over which nothing needs a test but the octant's end:
// pixels all outside the view (walked without plotting), all inside it (plotted without a
// test; into the window, the address moves with the steps instead of being formed from x
// and y), and within the box (each coordinate moves at most one pixel, one way, per step,
// so only the last step of a run can leave the box). With an end point the walk stops on
// it or where the distance to it grows. octant_done: the walk reached the octant's end;
// walking to the octant end, the terms are then carried over into the next octant already.
enum class Until { octant_end, end_point };
enum class Outcome { octant_done, stopped };
enum class RunKind { dark, lit, tested };
template <RunKind kind>
using Kind = std::integral_constant<RunKind, kind>;

template <int32_t octant, Until until, typename Plot>
Outcome WalkNarrow(Walker<int64_t>& walker, const WalkBox& box, LatticePoint end,
                   const Plot& plot_in) {
  constexpr OctantSteps steps = kOctantSteps[octant - 1];
  constexpr bool odd = (octant & 1) != 0;
  constexpr int64_t dx = steps.diag_x, dy = steps.diag_y;
  const Plot plot = plot_in;
  const int64_t k1 = walker.k1, k2 = walker.k2, k3 = walker.k3;
  // The first differences are kept as what a side step (su = u + k1) and a diagonal step
  // (dv = v + k3) would add to d: each step is then three independent selects on the sign
  // of d, and d's own chain one comparison and one select.
  int64_t x = walker.x, y = walker.y, su = walker.u + k1, dv = walker.v + k3;
  // The octant's test on them: odd octants stay while 2v <= k2, even ones while 2u < k2.
  const int64_t stay_limit = odd ? k3 + (k2 >> 1) : k1 + ((k2 - 1) >> 1);
  const auto in_octant = [&] { return (odd ? dv : su) <= stay_limit; };
  const int64_t x_limit = dx > 0 ? box.half_width : -box.half_width;
  const int64_t y_limit = dy > 0 ? box.half_height : -box.half_height;
  // One step of the terms; all ones for a side step, else 0. In even octants, which step
  // sideways while d > 0, the kernel keeps d negated (`sd`), so that every octant steps
  // sideways while its term is negative. The mask is worked out beside the term's own
  // chain (a test and a conditional move), not on it.
  const int64_t flip = odd ? 1 : -1;
  int64_t sd = flip * walker.d;
  const auto step = [&] {
    const int64_t side = sd >> 63;
    int64_t sd_next = sd + flip * dv, su_next = su + k2, dv_next = dv + k3;
    ChooseStep(sd, sd_next, sd + flip * su, su_next, su + k1, dv_next, dv + k2);
    sd = sd_next;
    su = su_next;
    dv = dv_next;
    return side;
  };

  // The position after `taken` steps of which `sides` were side steps, and after one step
  // of the mask `side`.
  const auto move_by = [&](int64_t taken, int64_t sides) {
    x += (taken - sides) * dx + sides * steps.side_x;
    y += (taken - sides) * dy + sides * steps.side_y;
  };
  const auto move_one = [&](int64_t side) {
    x += dx + ((steps.side_x - dx) & side);
    y += dy + ((steps.side_y - dy) & side);
  };
  // Within an octant only the box's sides the walk moves towards can be crossed.
  const auto in_box = [&] {
    return !((dx > 0 ? x > x_limit : x < x_limit) || (dy > 0 ? y > y_limit : y < y_limit));
  };

  // Up to `run` steps (at least one), each pixel handled by `kind` before its step; the
  // run ends early at the octant's end. False where the walk left the box.
  const auto walk_run = [&](int64_t run, auto kind) {
    constexpr RunKind how = decltype(kind)::value;
    const int64_t box_run = std::min(dx > 0 ? x_limit - x : x - x_limit,
                                     dy > 0 ? y_limit - y : y - y_limit) + 1;
    run = std::min(run, box_run);
    if constexpr (how == RunKind::lit && Plot::kStoresDirectly) {
      const intptr_t diagonal_move = dy * plot.pitch() + dx;
      // What a side step moves the address beyond a diagonal one; never 0.
      const intptr_t side_extra = steps.side_y * plot.pitch() + steps.side_x - diagonal_move;
      const uint8_t colour = plot.colour();
      const int64_t start = plot.addressOf(x, y);
      int64_t at = start, taken = 0;
      do {
        *reinterpret_cast<uint8_t*>(at) = colour;
        at += diagonal_move + (side_extra & step());
      } while (++taken < run && in_octant());
      move_by(taken, (at - start - taken * diagonal_move) / side_extra);
    } else if constexpr (how == RunKind::dark) {
      int64_t taken = 0, sides = 0;
      do {
        sides -= step();
      } while (++taken < run && in_octant());
      move_by(taken, sides);
    } else {
      do {
        if constexpr (how == RunKind::lit) plot.plotInside(x, y);
        if constexpr (how == RunKind::tested) plot(x, y);
        move_one(step());
      } while (--run > 0 && in_octant());
    }
    return in_box();
  };

  // While the end lies strictly ahead on both axes a step cannot take the walk further
  // from it (each coordinate moves by at most one, towards it), nor can the walk reach it
  // in fewer steps than the nearer axis is away, so those steps go without any test of
  // the end; the distance is first needed once the end no longer lies ahead so.
  Outcome outcome = Outcome::octant_done;
  while (in_octant()) {
    if (until == Until::octant_end) {
      const bool inside = plot.visible(x, y)
                              ? walk_run(plot.brightRun(x, y, dx, dy), Kind<RunKind::lit>{})
                              : walk_run(plot.darkRun(x, y, dx, dy), Kind<RunKind::dark>{});
      if (!inside) {
        outcome = Outcome::stopped;
        break;
      }
      continue;
    }
    const int64_t ahead_x = dx > 0 ? end.x - x : x - end.x;
    const int64_t ahead_y = dy > 0 ? end.y - y : y - end.y;
    if (ahead_x > 0 && ahead_y > 0) {
      const int64_t free = std::min(ahead_x, ahead_y);
      const bool inside =
          plot.visible(x, y)
              ? walk_run(std::min(free, plot.brightRun(x, y, dx, dy)), Kind<RunKind::lit>{})
              : walk_run(free, Kind<RunKind::tested>{});
      if (!inside) {
        outcome = Outcome::stopped;
        break;
      }
      continue;
    }
    // Near the end every step is tested against it, to the end of the octant: a run
    // that skipped the tests would now be a single step.
    int64_t distance = Distance(end.x, end.y, x, y);
    for (;;) {
      if (x == end.x && y == end.y) {
        outcome = Outcome::stopped;
        break;
      }
      plot(x, y);
      move_one(step());
      if (!in_box()) {
        outcome = Outcome::stopped;
        break;
      }
      const int64_t now = Distance(end.x, end.y, x, y);
      if (now > distance) {
        outcome = Outcome::stopped;
        break;
      }
      distance = now;
      if (!in_octant()) break;
    }
    break;
  }
  walker.x = x;
  walker.y = y;
  walker.d = flip * sd;
  walker.u = su - k1;
  walker.v = dv - k3;
  // Carried over here, where the terms are at hand: the caller reading them back as
  // wider words than they were stored in would wait for the stores.
  if (until == Until::octant_end && outcome == Outcome::octant_done) walker.nextOctant();
  return outcome;
}

template <Until until, typename Plot>
Outcome WalkOctant(Walker<int64_t>& w, const WalkBox& box, LatticePoint end, const Plot& plot) {
  using Kernel = Outcome (*)(Walker<int64_t>&, const WalkBox&, LatticePoint, const Plot&);
  static constexpr std::array<Kernel, 8> kernels{
      WalkNarrow<1, until, Plot>, WalkNarrow<2, until, Plot>, WalkNarrow<3, until, Plot>,
      WalkNarrow<4, until, Plot>, WalkNarrow<5, until, Plot>, WalkNarrow<6, until, Plot>,
      WalkNarrow<7, until, Plot>, WalkNarrow<8, until, Plot>};
  return kernels[static_cast<size_t>(w.octant - 1)](w, box, end, plot);
}

// The same on 128-bit terms, for the few conics whose terms could outgrow 64 bits.
template <Until until, typename Plot>
Outcome WalkOctant(Walker<Wide>& w, const WalkBox& box, LatticePoint end, const Plot& plot) {
  const OctantSteps& steps = kOctantSteps[static_cast<size_t>(w.octant - 1)];
  const bool odd = (w.octant & 1) != 0;
  int64_t distance = Distance(end.x, end.y, w.x, w.y);
  while (InOctant(odd, w.u, w.v, w.k2)) {
    if (until == Until::end_point && w.x == end.x && w.y == end.y) return Outcome::stopped;
    plot(w.x, w.y);
    Step(steps, odd, w);
    if (!box.holds(w.x, w.y)) return Outcome::stopped;
    if (until == Until::end_point) {
      const int64_t now = Distance(end.x, end.y, w.x, w.y);
      if (now > distance) return Outcome::stopped;
      distance = now;
    }
  }
  if (until == Until::octant_end) w.nextOctant();
  return Outcome::octant_done;
}

template <typename Int, typename Plot>
void Trace(Walker<Int> w, int32_t octant_changes, LatticePoint end, const WalkBox& box,
           const Plot& plot) {
  for (; octant_changes > 0; --octant_changes) {
    if (WalkOctant<Until::octant_end>(w, box, end, plot) == Outcome::stopped) return;
  }
  WalkOctant<Until::end_point>(w, box, end, plot);
}

Walker<int64_t> Narrowed(const Walker<Wide>& w) {
  Walker<int64_t> n;
  n.x = w.x;
  n.y = w.y;
  n.d = static_cast<int64_t>(w.d);
  n.u = static_cast<int64_t>(w.u);
  n.v = static_cast<int64_t>(w.v);
  n.k1 = static_cast<int64_t>(w.k1);
  n.k2 = static_cast<int64_t>(w.k2);
  n.k3 = static_cast<int64_t>(w.k3);
  n.octant = w.octant;
  return n;
}

bool Reachable(int64_t value, int64_t reach) { return value > -reach && value < reach; }

}  // namespace

void Walk(const Coefficients& conic, LatticePoint start, LatticePoint end, int32_t cx, int32_t cy,
          Closure closure, int32_t colour) {
  if (closure == Closure::closed) end = start;
  for (const int64_t term : {conic.p, conic.q, conic.r, conic.f}) {
    if (!Reachable(term, kCoefficientReach)) return;
  }
  for (const int64_t coordinate : {start.x, start.y, end.x, end.y}) {
    if (!Reachable(coordinate, kPointReach)) return;
  }
  const WalkBox box = BoxFor(conic, start, end);
  if (!box.holds(start.x, start.y)) return;
  const curve::ViewTest view = curve::ViewTest::Current();
  // Nothing the walk plots lies outside its box.
  if (!view.meets(int64_t{cx} - box.half_width, int64_t{cy} - box.half_height,
                  int64_t{cx} + box.half_width, int64_t{cy} + box.half_height)) {
    return;
  }
  const Start s = SetUp(conic, start, end, closure, box);
  curve::WithRunPlot(colour, cx, cy, [&](const auto& plot) {
    if (s.bound < kNarrowReach) {
      Trace(Narrowed(s.walker), s.octant_changes, end, box, plot);
    } else {
      Trace(s.walker, s.octant_changes, end, box, plot);
    }
  });
}

int32_t OctantOf(int64_t gx, int64_t gy) { return OctantOfValues(Wide{gx}, Wide{gy}); }

int64_t QuickDistance(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  return Distance(x1, y1, x2, y2);
}

}  // namespace svga::conic

namespace svga {

int32_t DrawConic(int32_t xs, int32_t ys, int32_t xe, int32_t ye, int32_t p, int32_t q, int32_t r,
                  int32_t f, int32_t cx, int32_t cy, int32_t flags, int32_t colour) {
  const conic::Closure closure =
      (flags & kConicClosed) != 0 ? conic::Closure::closed : conic::Closure::open;
  conic::Walk({p, q, r, f}, {xs, ys}, {xe, ye}, cx, cy, closure, colour);
  return 1;
}

int32_t GetOctant(int32_t gx, int32_t gy) { return conic::OctantOf(gx, gy); }

int32_t OctDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const int64_t distance = conic::QuickDistance(x1, y1, x2, y2);
  return static_cast<int32_t>(std::min<int64_t>(distance, INT32_MAX));
}

}  // namespace svga
