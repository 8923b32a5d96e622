// The octant walk and its ellipse set-up written out plainly in 32-bit integers, step by
// step as the algorithm reads, for ellipses small enough that nothing overflows (a larger
// semi-axis of at most 2047 and no thin shapes). The library must light the same pixels in
// the same order there.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "svga/util/fixed_point.h"
#include "svga/util/square_root.h"
#include "svga/util/trigonometry.h"

namespace draw_test::reference {

using Path = std::vector<std::pair<int32_t, int32_t>>;
using svga::numeric::Cos;
using svga::numeric::FixDiv;
using svga::numeric::FixMul;
using svga::numeric::FixSqrt;
using svga::numeric::Sin;

// Walks the curve p*x*x + q*x*y + r*y*y + f = 0 around the origin. Ellipse and Arc take the
// coefficients from Terms and their end pixels from a square root or from PointAt, then hand both
// to Conic, which goes through the octants in turn with a midpoint test. The octant follows from
// the gradient, since travel is along (-gy, gx): a gradient of (10, 3) gives octant 3, with steps
// (0, 1) and (-1, 1).
inline int32_t Octant(int32_t gx, int32_t gy) {
  const int32_t u = std::abs(gy) < std::abs(gx) ? 1 : 0;
  if (gx >= 0) return gy >= 0 ? 4 - u : 1 + u;
  return gy > 0 ? 5 + u : 8 - u;
}

// Approximates the length without a root: the longer side plus half the shorter, so 6 by 8 gives
// 11 instead of 10.
inline int32_t Distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const int32_t p = std::abs(x1 - x2), q = std::abs(y1 - y2);
  return p > q ? p + (q >> 1) : q + (p >> 1);
}

// 32-bit register arithmetic: products and sums wrap, as the set-up's intermediate
// products of the squares do while the results fit.
inline int32_t Wrapped(int64_t value) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

// The pixels in plotting order, relative to the centre (no clipping).
inline Path Conic(int32_t xs, int32_t ys, int32_t xe, int32_t ye, int32_t p, int32_t q, int32_t r,
                  int32_t f, bool closed) {
  static const int32_t kDiagX[9] = {0, 1, 1, -1, -1, -1, -1, 1, 1};
  static const int32_t kDiagY[9] = {0, 1, 1, 1, 1, -1, -1, -1, -1};
  static const int32_t kSideX[9] = {0, 1, 0, 0, -1, -1, 0, 0, 1};
  static const int32_t kSideY[9] = {0, 0, 1, 1, 0, 0, -1, -1, 0};
  // Scaling all four terms leaves the curve unchanged and makes the halves and quarters taken
  // below exact.
  p *= 4, q *= 4, r *= 4, f *= 4;
  const int64_t wide_xs = xs, wide_ys = ys;
  f = Wrapped(f + p * wide_xs * wide_xs + q * wide_xs * wide_ys + r * wide_ys * wide_ys);
  const int32_t gx = Wrapped(2 * p * wide_xs + q * wide_ys);
  const int32_t gy = Wrapped(2 * r * wide_ys + q * wide_xs);
  int32_t octant = Octant(gx, gy);
  int32_t dxs = kSideX[octant], dys = kSideY[octant], dxd = kDiagX[octant], dyd = kDiagY[octant];
  int32_t d = 0, u = 0, v = 0;
  // d is the equation's value midway between the two candidate pixels. In octant 1 that point is
  // (xs + 1, ys + 1/2), hence p + q/2 + r/4 + gx + gy/2 + f. u and v are the running differences
  // for a side and a diagonal step.
  switch (octant) {
    case 1: d = p + q / 2 + r / 4 + gx + gy / 2 + f, u = p + q / 2 + gx, v = u + gy; break;
    case 2: d = p / 4 + q / 2 + r + gx / 2 + gy + f, u = q / 2 + r + gy, v = u + gx; break;
    case 3: d = p / 4 - q / 2 + r - gx / 2 + gy + f, u = (-q) / 2 + r + gy, v = u - gx; break;
    case 4: d = p - q / 2 + r / 4 - gx + gy / 2 + f, u = p - q / 2 - gx, v = u + gy; break;
    case 5: d = p + q / 2 + r / 4 - gx - gy / 2 + f, u = p + q / 2 - gx, v = u - gy; break;
    case 6: d = p / 4 + q / 2 + r - gx / 2 - gy + f, u = q / 2 + r - gy, v = u - gx; break;
    case 7: d = p / 4 - q / 2 + r + gx / 2 - gy + f, u = (-q) / 2 + r - gy, v = u + gx; break;
    case 8: d = p - q / 2 + r / 4 + gx - gy / 2 + f, u = p - q / 2 + gx, v = u - gy; break;
  }
  int32_t k1 = 2 * (p + (r - p) * dys * dyd);
  int32_t k2 = k1 + dxd * dyd * q;
  int32_t k3 = 2 * (p + r + dxd * dyd * q);
  const int32_t gxe = Wrapped(gx + 2 * int64_t{p} * (xe - xs) + int64_t{q} * (ye - ys));
  const int32_t gye = Wrapped(gy + 2 * int64_t{r} * (ye - ys) + int64_t{q} * (xe - xs));
  int32_t n = Octant(gxe, gye) - octant;
  // Octants are counted round the circle: from 7 to 2 is -5, so 3 changes.
  if (n < 0) n += 8;
  // Both ends share an octant but the end lies behind the start, so the walk has to go all the way
  // round.
  if (n == 0 && ((xs > xe && dxd > 0) || (ys > ye && dyd > 0) || (xs < xe && dxd < 0) ||
                 (ys < ye && dyd < 0))) {
    n = 8;
  }
  if (closed) xe = xs, ye = ys, n = 8;

  Path path;
  int32_t x = xs, y = ys;
  const auto test = [&] { return (octant & 1) ? 2 * v <= k2 : 2 * u < k2; };
  const auto step = [&] {
    // In odd octants the diagonal step turns towards the inside, in even ones away from it, so the
    // sign that selects the side step flips.
    const bool side = (octant & 1) ? d < 0 : d > 0;
    if (side) {
      x += dxs, y += dys, u += k1, v += k2, d += u;
    } else {
      x += dxd, y += dyd, u += k2, v += k3, d += v;
    }
  };
  for (; n > 0; --n) {
    while (test()) {
      path.emplace_back(x, y);
      step();
    }
    if (octant & 1) {
      const int32_t d0 = d, u0 = u, v0 = v, k1_0 = k1, k2_0 = k2, k3_0 = k3;
      d = d0 - u0 + v0 / 2 - k2_0 / 2 + (3 * k3_0) / 8;
      u = v0 - u0 - k2_0 / 2 + k3_0 / 2;
      v = v0 - k2_0 + k3_0 / 2;
      k1 = k1_0 - 2 * k2_0 + k3_0;
      k2 = k3_0 - k2_0;
      const int32_t old = dxs;
      dxs = -dys, dys = old;
    } else {
      const int32_t t = k1 - k2;
      // The order matters: d and v both read the old u, and d the old v, so u changes last of the
      // three.
      d = d + u - v + t;
      v = 2 * u - v + t;
      u = u + t;
      k3 = k3 + 4 * t;
      k2 = k1 + t;
      const int32_t old = dxd;
      dxd = -dyd, dyd = old;
    }
    octant = (octant & 7) + 1;
  }
  // The last octant stops at the end pixel without plotting it, or once a step moves away from it,
  // because the curve can pass beside that pixel.
  int32_t dist = Distance(xe, ye, x, y);
  while (test() && (x != xe || y != ye)) {
    path.emplace_back(x, y);
    step();
    const int32_t now = Distance(xe, ye, x, y);
    if (now > dist) break;
    dist = now;
  }
  return path;
}

struct EllipseTerms {
  int32_t p, q, r, f;
};

// Unrotated, a = 20 and b = 10 give p = 128, r = 512 and f = -51200. With an axis of 2047 f is
// -536346752, and the fourfold value in Conic still fits in 32 bits.
inline EllipseTerms Terms(int32_t a, int32_t b, int32_t theta) {
  int32_t ku, kv, f;
  if (b <= a) {
    ku = 128, kv = (128 * a * a) / (b * b), f = -128 * a * a;
  } else {
    ku = (128 * b * b) / (a * a), kv = 128, f = -128 * b * b;
  }
  const int32_t s = Sin(theta), c = Cos(theta);
  const int32_t c2 = FixMul(c, c), s2 = FixMul(s, s), cs = FixMul(c, s);
  return {FixMul(c2, ku) + FixMul(s2, kv), (FixMul(cs, ku) - FixMul(cs, kv)) * 2,
          FixMul(s2, ku) + FixMul(c2, kv), f};
}

inline Path Ellipse(int32_t a, int32_t b, int32_t theta) {
  const EllipseTerms t = Terms(a, b, theta);
  // Solves r * y * y = -f at x = 0. The shifts make the quotient the plain square of y, whose root
  // then has 8 fraction bits: 51200 / 512 = 100, root 2560, and (2560 + 128) >> 8 = 10.
  const int32_t y0 = static_cast<int32_t>(
      (FixSqrt(static_cast<uint32_t>(FixDiv((-t.f) >> 4, t.r << 12))) + 128) >> 8);
  return Conic(0, y0, 0, y0, t.p, t.q, t.r, t.f, true);
}

inline std::pair<int32_t, int32_t> PointAt(const EllipseTerms& t, int32_t a, int32_t b,
                                           int32_t theta, int32_t phi) {
  const int32_t x = FixMul(Cos(phi), Cos(theta) * a) + FixMul(Sin(phi), -Sin(theta) * b);
  const int32_t y = FixMul(Cos(phi), Sin(theta) * a) + FixMul(Sin(phi), Cos(theta) * b);
  int32_t ix = x >> 16, iy = y >> 16;
  // Two pixels are tried per axis, or three when the point is within 1/32 of a whole coordinate: a
  // fraction of 0x0400 tries ix - 1 to ix + 1.
  int32_t nx = (x - (ix << 16)) > 0xF800 ? 3 : 2, ny = (y - (iy << 16)) > 0xF800 ? 3 : 2;
  if ((x & 0xFFFF) < 0x800) ix -= 1, nx += 1;
  if ((y & 0xFFFF) < 0x800) iy -= 1, ny += 1;
  int32_t best = 0x20000000;
  std::pair<int32_t, int32_t> point{ix, iy};
  for (int32_t i = ix; i < ix + nx; ++i) {
    for (int32_t j = iy; j < iy + ny; ++j) {
      const int64_t wide_i = i, wide_j = j;
      const int32_t value = std::abs(
          Wrapped(t.p * wide_i * wide_i + t.r * wide_j * wide_j + t.q * wide_i * wide_j + t.f));
      // The pixel with the smallest absolute value of the equation wins; on a tie the first one
      // tried stays.
      if (value < best) best = value, point = {i, j};
    }
  }
  return point;
}

// a, b > 0 here; the mirroring of negative axes is the library's to show.
inline Path Arc(int32_t a, int32_t b, int32_t theta, int32_t start, int32_t end) {
  theta &= 0xFFFF;
  const EllipseTerms t = Terms(a, b, theta);
  const auto s = PointAt(t, a, b, theta, start);
  const auto e = PointAt(t, a, b, theta, end);
  return Conic(s.first, s.second, e.first, e.second, t.p, t.q, t.r, t.f, false);
}

}  // namespace draw_test::reference
