// ConicEllipse, ConicArc and ConicPointAt: the coefficients of a rotated ellipse for the
// octant walk, and the lattice points where an arc starts and ends.
//
// The coefficients are those of the unrotated ellipse with the smaller axis coefficient
// scaled to 128, rotated with 16.16 products of the sine and cosine. That scale keeps the
// walk's terms in 32 bits up to a semi-axis of about 2000 and is used exactly wherever they
// fit. Beyond, 128 both overflows and strays by several pixels (a coefficient of 128 carries
// 1/128 of relative error, which moves the curve by a/256 pixels), so larger ellipses take
// a scale of at least 16·a with the rotation in full 32-bit precision and 64-bit terms.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "svga/draw/conic_walk.h"
#include "svga/draw/ellipse.h"
#include "svga/util/fixed_point.h"
#include "svga/util/square_root.h"
#include "svga/util/trigonometry.h"

namespace svga {
namespace {

using numeric::Angle;
using Wide = __int128;

constexpr int64_t kCoarseScale = 128;
constexpr int64_t kInt32Reach = int64_t{1} << 31;

// (m * n) >> 16 with the product in 128 bits: FixMul where the result fits 32 bits.
int64_t Mul16(int64_t m, int64_t n) { return static_cast<int64_t>((Wide{m} * n) >> 16); }

bool Fits32(int64_t value) { return value > -kInt32Reach && value < kInt32Reach; }

struct EllipseConic {
  conic::Coefficients c;
  int64_t top = 0;  // the curve's lattice height above the centre on the y axis
};

// The axis coefficients: the smaller one is the scale, the curve value -scale * max².
struct AxisCoefficients {
  int64_t ku = 0, kv = 0, f = 0;
};

AxisCoefficients AxisTerms(int64_t a, int64_t b, int64_t scale) {
  if (b <= a) return {scale, scale * a * a / (b * b), -scale * a * a};
  return {scale * b * b / (a * a), scale, -scale * b * b};
}

// The coefficients at the scale of 128, or false when some term the walk divides or compares would
// not fit 32 bits.
bool CoarseCoefficients(int64_t a, int64_t b, Angle theta, EllipseConic& out) {
  const int64_t larger = std::max(a, b);
  if (!Fits32(kCoarseScale * larger * larger * 4)) return false;
  const AxisCoefficients k = AxisTerms(a, b, kCoarseScale);
  const int64_t s = numeric::Sin(theta), c = numeric::Cos(theta);
  const int64_t c2 = Mul16(c, c), s2 = Mul16(s, s), cs = Mul16(c, s);
  conic::Coefficients& e = out.c;
  e.p = Mul16(c2, k.ku) + Mul16(s2, k.kv);
  e.r = Mul16(s2, k.ku) + Mul16(c2, k.kv);
  e.q = (Mul16(cs, k.ku) - Mul16(cs, k.kv)) * 2;
  e.f = k.f;
  // The walk scales by 4 and works with the gradient (at most 2·sqrt(4(p + r)·4|f|) on the
  // curve), twice the first differences and three times the second.
  const int64_t weight = std::llabs(e.p) + std::llabs(e.q) + std::llabs(e.r);
  const double gradient =
      2 * std::sqrt(4.0 * (std::llabs(e.p) + std::llabs(e.r)) * 4.0 * static_cast<double>(-e.f));
  if (!Fits32(96 * weight) || gradient * 4 >= static_cast<double>(kInt32Reach) ||
      !Fits32(e.r << 12) || e.r <= 0) {
    return false;
  }
  const int32_t height_squared =
      numeric::FixDiv(static_cast<int32_t>((-e.f) >> 4), static_cast<int32_t>(e.r << 12));
  out.top = (numeric::FixSqrt(static_cast<uint32_t>(height_squared)) + 128) >> 8;
  return true;
}

// The fine coefficients: a power-of-two scale of at least 16 times the larger semi-axis,
// the rotation from the exact products of the 16.16 sine and cosine (32 fraction bits).
EllipseConic FineCoefficients(int64_t a, int64_t b, Angle theta) {
  const int64_t larger = std::max(a, b);
  int64_t scale = kCoarseScale;
  while (scale < 16 * larger) scale *= 2;
  const AxisCoefficients k = AxisTerms(a, b, scale);
  const Wide s = numeric::Sin(theta), c = numeric::Cos(theta);
  const Wide half = Wide{1} << 31;
  EllipseConic out;
  out.c.p = static_cast<int64_t>((c * c * k.ku + s * s * k.kv + half) >> 32);
  out.c.r = static_cast<int64_t>((s * s * k.ku + c * c * k.kv + half) >> 32);
  out.c.q = static_cast<int64_t>((2 * c * s * (k.ku - k.kv) + half) >> 32);
  out.c.f = k.f;
  const double height = std::sqrt(static_cast<double>(-out.c.f) / static_cast<double>(out.c.r));
  out.top = std::llround(height);
  return out;
}

EllipseConic CoefficientsFor(int64_t a, int64_t b, Angle theta) {
  EllipseConic conic;
  if (CoarseCoefficients(a, b, theta, conic)) return conic;
  return FineCoefficients(a, b, theta);
}

// A semi-axis as the conic operations take it: magnitude, zero as 1, false beyond reach.
bool Usable(int64_t& axis) {
  axis = std::llabs(axis);
  if (axis > kMaxSemiAxis) return false;
  if (axis == 0) axis = 1;
  return true;
}

conic::LatticePoint PointAt(const conic::Coefficients& conic, int64_t a, int64_t b, Angle theta,
                            Angle phi) {
  const int64_t ct = numeric::Cos(theta), st = numeric::Sin(theta);
  const int64_t cp = numeric::Cos(phi), sp = numeric::Sin(phi);
  const int64_t x = Mul16(cp, ct * a) + Mul16(sp, -st * b);
  const int64_t y = Mul16(cp, st * a) + Mul16(sp, ct * b);
  // Two or three candidates per axis around the point, one more below when the point lies
  // just above a lattice line.
  int64_t ix = x >> 16, iy = y >> 16;
  int64_t nx = (x - (ix << 16)) > 0xF800 ? 3 : 2;
  int64_t ny = (y - (iy << 16)) > 0xF800 ? 3 : 2;
  if ((x & 0xFFFF) < 0x800) {
    ix -= 1;
    nx += 1;
  }
  if ((y & 0xFFFF) < 0x800) {
    iy -= 1;
    ny += 1;
  }
  conic::LatticePoint best{ix, iy};
  Wide smallest = -1;
  for (int64_t i = ix; i < ix + nx; ++i) {
    for (int64_t j = iy; j < iy + ny; ++j) {
      Wide value = Wide{conic.p} * i * i + Wide{conic.r} * j * j + Wide{conic.q} * i * j + conic.f;
      if (value < 0) value = -value;
      if (smallest < 0 || value < smallest) {
        smallest = value;
        best = {i, j};
      }
    }
  }
  return best;
}

}  // namespace

void ConicEllipse(int32_t a, int32_t b, Angle theta, int32_t cx, int32_t cy, int32_t colour) {
  int64_t ma = a, mb = b;
  if (!Usable(ma) || !Usable(mb)) return;
  const EllipseConic conic = CoefficientsFor(ma, mb, theta);
  const conic::LatticePoint top{0, conic.top};
  conic::Walk(conic.c, top, top, cx, cy, conic::Closure::closed, colour);
}

void ConicArc(int32_t a, int32_t b, Angle theta, Angle start, Angle end, int32_t cx, int32_t cy,
              int32_t colour) {
  // Mirroring a negative axis turns the parameter range round; angles wrap as 32-bit values.
  uint32_t from = static_cast<uint32_t>(start), to = static_cast<uint32_t>(end);
  if (a < 0) {
    const uint32_t mirrored_from = 0x8000u - to;
    to = 0x8000u - from;
    from = mirrored_from;
  }
  if (b < 0) {
    const uint32_t mirrored_from = 0u - to;
    to = 0u - from;
    from = mirrored_from;
  }
  int64_t ma = a, mb = b;
  if (!Usable(ma) || !Usable(mb)) return;
  theta &= 0xFFFF;
  const EllipseConic conic = CoefficientsFor(ma, mb, theta);
  const conic::LatticePoint first = PointAt(conic.c, ma, mb, theta, static_cast<Angle>(from));
  const conic::LatticePoint last = PointAt(conic.c, ma, mb, theta, static_cast<Angle>(to));
  conic::Walk(conic.c, first, last, cx, cy, conic::Closure::open, colour);
}

Point ConicPointAt(int32_t p, int32_t q, int32_t r, int32_t f, int32_t a, int32_t b, Angle theta,
                   Angle phi) {
  const conic::LatticePoint point = PointAt({p, q, r, f}, a, b, theta, phi);
  // The candidates lie within a few pixels of |a| + |b| < 2^32.
  const auto clamp = [](int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
  };
  return {clamp(point.x), clamp(point.y)};
}

}  // namespace svga
