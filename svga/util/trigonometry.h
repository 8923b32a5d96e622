// Table-driven trigonometry in Angle units (65536 per turn). Arguments keep only their
// low 16 bits; results are Fixed (sine, cosine, tangent) or Angle (the inverse functions).
#pragma once

#include <cstdint>

#include "svga/util/fixed_point.h"
#include "svga/util/math_tables.h"

namespace svga::numeric {

inline constexpr Angle kQuarterTurn = 0x4000;
inline constexpr Angle kHalfTurn = 0x8000;
inline constexpr Fixed kTanInfinite = 0x30000000;  ///< Tan at 90 and 270 degrees

/// -65535..65535: the table holds the centres of its steps, so Sin(0x4000) is 65535.
/// Inline: the curve tracers evaluate them for every trial point.
inline Fixed Sin(Angle t) {
  uint32_t s = static_cast<uint32_t>(t) & 0x7FFF;
  if (s >= 0x4000) s ^= 0x7FFF;  // mirror inside the half turn
  const int32_t value = math_tables.sine[s >> 2];
  return (t & 0x8000) != 0 ? -value : value;
}
inline Fixed Cos(Angle t) { return Sin(static_cast<Angle>(static_cast<uint32_t>(t) + 0x4000)); }
Fixed Tan(Angle t);
// The magnitude of x is taken modulo 1.0: callers stay below 1.0.
Angle Asin(Fixed x);
Angle Acos(Fixed x);
/// -0x3FFF..0x3FFF; Atan(0) is exactly 0.
Angle Atan(Fixed x);
/// 0..65535, the direction of the vector (x, y); 0 for (0, 0).
Angle Atan2(Fixed x, Fixed y);

}  // namespace svga::numeric
