/*
 * Computes projections from dot products of pre-shifted components. Scaling both vectors by the
 * same power of two cancels in a ratio of two products, so only ScalarProjection, which divides a
 * product by a single length, has to scale its result back.
 */
#include "svga/util/vector_ops.h"

#include "svga/util/square_root.h"

namespace svga::numeric {
namespace {

// Sum of two FixMul products, wrapping like the 32-bit additions it stands for.
Fixed DotProduct(Fixed ax, Fixed bx, Fixed ay, Fixed by) {
  return static_cast<Fixed>(static_cast<uint32_t>(FixMul(ax, bx)) +
                            static_cast<uint32_t>(FixMul(ay, by)));
}

uint32_t Length(Fixed x, Fixed y) { return FixSqrt(static_cast<uint32_t>(DotProduct(x, x, y, y))); }

}  // namespace

Fixed ProjectionFactor(Fixed ux, Fixed vx, Fixed uy, Fixed vy) {
  ux >>= 5;
  vx >>= 5;
  uy >>= 5;
  vy >>= 5;
  return FixDiv(DotProduct(ux, vx, uy, vy), DotProduct(ux, ux, uy, uy));
}

Fixed ScalarProjection(Fixed ux, Fixed vx, Fixed uy, Fixed vy) {
  ux >>= 6;
  vx >>= 6;
  uy >>= 6;
  vy >>= 6;
  // The product carries a factor 2^-12 and the length 2^-6, so the quotient is 1/64 of the answer
  // until the final shift.
  const Fixed scaled = FixDiv(DotProduct(ux, vx, uy, vy), static_cast<Fixed>(Length(ux, uy)));
  return static_cast<Fixed>(static_cast<uint32_t>(scaled) << 6);
}

Fixed VectorCos(Fixed ux, Fixed vx, Fixed uy, Fixed vy) {
  ux >>= 5;
  vx >>= 5;
  uy >>= 5;
  vy >>= 5;
  return FixDiv(DotProduct(ux, vx, uy, vy),
                static_cast<Fixed>(FixMulU(Length(ux, uy), Length(vx, vy))));
}

}  // namespace svga::numeric
