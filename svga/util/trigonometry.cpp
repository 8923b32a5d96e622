/*
 * Reduces arguments to table indices by magnitude and restores the sign or quadrant afterwards.
 * Acos builds on Asin and Atan2 on Atan, so they inherit the step size of those tables. The
 * functions only read math_tables, which must be filled before the first call.
 */
#include "svga/util/trigonometry.h"

#include "svga/util/math_tables.h"

namespace svga::numeric {
namespace {

uint32_t Magnitude(int32_t value) {
  return value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
}

int32_t Negated(int32_t value) { return static_cast<int32_t>(0u - static_cast<uint32_t>(value)); }

}  // namespace

Fixed Tan(Angle t) {
  bool negate = false;
  uint32_t angle = static_cast<uint32_t>(t);
  // Bit 14 marks the second and fourth quarters. For 0x5000 the negated angle leaves c = 0x3000,
  // and the result changes sign.
  if ((angle & 0x4000) != 0) {
    if ((angle & 0x3FFF) == 0) return kTanInfinite;
    angle = 0u - angle;  // tan(90 + a) = -tan(90 - a)
    negate = true;
  }
  const uint32_t c = angle & 0x3FFF;
  int32_t value;
  // The tangent steepens towards the quarter turn, so the steps narrow from 16 units to 4 to 1; c
  // = 15364 reads tangent_fine[1].
  if (c < 15360) {
    value = math_tables.tangent_coarse[c >> 4];
  } else if (c < 16128) {
    value = math_tables.tangent_fine[(c & 0x3FC) / 4];
  } else {
    value = math_tables.tangent_finest[c & 0xFF];
  }
  return negate ? Negated(value) : value;
}

Angle Asin(Fixed x) {
  const int32_t value = math_tables.arcsine[(Magnitude(x) & 0xFFFF) >> 4];
  return x < 0 ? -value : value;
}

Angle Acos(Fixed x) { return kQuarterTurn - Asin(x); }

Angle Atan(Fixed x) {
  // The first table entry is the centre of its step (about 20 units); zero itself is exact,
  // so that Atan2 gives exact angles along the axes.
  if (x == 0) return 0;
  const uint32_t m = Magnitude(x);
  int32_t value;
  // Each bound keeps the shifted index inside its table: 5.0 is 0x50000 and reads
  // arctangent_2[80].
  if (m < 0x40000) {
    value = math_tables.arctangent_1[m >> 8];
  } else if (m < 0x100000) {
    value = math_tables.arctangent_2[m >> 12];
  } else if (m < 0x2000000) {
    value = math_tables.arctangent_3[m >> 17];
  } else if (m < 0x20000000) {
    value = math_tables.arctangent_4[m >> 21];
  } else {
    value = 0x3FFF;
  }
  return x < 0 ? -value : value;
}

Angle Atan2(Fixed x, Fixed y) {
  if (x == 0 && y == 0) return 0;
  uint32_t half_turn = 0;
  // A vector with negative x is rotated by half a turn, which the final XOR adds back: (-1, 0)
  // becomes (1, 0), angle 0, then 0x8000.
  if (x < 0) {
    x = Negated(x);
    y = Negated(y);
    half_turn = kHalfTurn;
  }
  uint32_t angle;
  if (x >= 0 && Magnitude(y) < static_cast<uint32_t>(x)) {
    angle = static_cast<uint32_t>(Atan(FixDiv(y, x)));
  } else {
    // Here the quotient is inverted and the angle measured back from the vertical axis, so a zero
    // x is never the divisor.
    const uint32_t axis = y < 0 ? 0xC000u : static_cast<uint32_t>(kQuarterTurn);
    angle = axis - static_cast<uint32_t>(Atan(FixDiv(x, y)));
  }
  return static_cast<Angle>((angle ^ half_turn) & 0xFFFF);
}

}  // namespace svga::numeric
