// Table-driven trigonometry in Angle units (65536 per turn). Arguments keep only their
// low 16 bits; results are Fixed (sine, cosine, tangent) or Angle (the inverse functions).
#pragma once

#include <cstdint>

#include "svga/util/fixed_point.h"
#include "svga/util/math_tables.h"

namespace svga::numeric {

/// A quarter turn, 90 degrees.
inline constexpr Angle kQuarterTurn = 0x4000;
/// A half turn, 180 degrees.
inline constexpr Angle kHalfTurn = 0x8000;
inline constexpr Fixed kTanInfinite = 0x30000000;  ///< Tan at 90 and 270 degrees

// Inline: the curve tracers evaluate them for every trial point.
/// The sine, -65535..65535: the table holds the centres of its steps, so Sin(0x4000) is
/// 65535.
inline Fixed Sin(Angle t) {
  uint32_t s = static_cast<uint32_t>(t) & 0x7FFF;
  if (s >= 0x4000) s ^= 0x7FFF;  // mirror inside the half turn
  const int32_t value = math_tables.sine[s >> 2];
  return (t & 0x8000) != 0 ? -value : value;
}
/// The cosine, as Sin a quarter turn further.
inline Fixed Cos(Angle t) { return Sin(static_cast<Angle>(static_cast<uint32_t>(t) + 0x4000)); }
/// The tangent; kTanInfinite at a quarter and three quarters of a turn.
Fixed Tan(Angle t);
// The magnitude of x is taken modulo 1.0: callers stay below 1.0.
/// The arcsine of x, as an Angle.
Angle Asin(Fixed x);
/// The arccosine: a quarter turn minus Asin(x).
Angle Acos(Fixed x);
/// The arctangent, -0x3FFF..0x3FFF; Atan(0) is exactly 0.
Angle Atan(Fixed x);
/// The direction of the vector (x, y), 0..65535; 0 for (0, 0).
Angle Atan2(Fixed x, Fixed y);

}  // namespace svga::numeric
