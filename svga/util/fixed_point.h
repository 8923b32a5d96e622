// 16.16 fixed-point arithmetic with saturation, and 64-bit division and shifting.
//
// Everything here is integer-only and allocation-free. Products are formed in 64 bits;
// quotients that do not fit saturate to 0x7FFFFFFF or 0x80000000 by the sign of the true
// result, so an overflow never comes back as a value of the wrong sign.
#pragma once

#include <cstdint>

namespace svga::numeric {

/// Signed 16.16 fixed point: 65536 is 1.0.
using Fixed = int32_t;
/// A fraction of a full turn in the low 16 bits: 65536 is 360 degrees, 0x4000 is 90.
using Angle = int32_t;

/// 1.0 in 16.16 fixed point.
inline constexpr Fixed kFixedOne = 0x10000;
/// What a saturating operation gives for a result too large.
inline constexpr int32_t kSaturatedPositive = 0x7FFFFFFF;
/// What a saturating operation gives for a result too small.
inline constexpr int32_t kSaturatedNegative = INT32_MIN;

// (a * b) >> 16 of the 64-bit product, low 32 bits.
/// (a * b) >> 16 of the 64-bit product, low 32 bits.
Fixed FixMul(Fixed a, Fixed b);
/// Unsigned (a * b) >> 16 of the 64-bit product, low 32 bits.
uint32_t FixMulU(uint32_t a, uint32_t b);
/// (a * 65536) / b truncated toward zero; saturates when the quotient does not fit
/// (b = 0 included).
Fixed FixDiv(Fixed a, Fixed b);
/// Unsigned (a * 65536) / b; 0xFFFFFFFF when a >> 16 >= b.
uint32_t FixDivU(uint32_t a, uint32_t b);
/// (a * b) / c with a 64-bit product, truncated toward zero; saturates.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);
/// ((a * b) * 65536) / (c * d) with 64-bit products; saturates.
Fixed FixMulDiv2(Fixed a, Fixed b, Fixed c, Fixed d);

/// The 64-bit dividend high:low divided by divisor: returns the 32-bit integer quotient and
/// stores the 32-bit binary fraction through `fraction` (when not null). A quotient too
/// large for 32 bits is computed against high + 1 instead of the divisor.
int32_t Div64(uint32_t low, int32_t high, int32_t divisor, uint32_t* fraction);

/// What Shift64 shifts in from the left.
enum class ShiftFill { zeros, sign };
/// Shifts the pair high:low right by count (filling with zeros or with the sign of high), or
/// left by -count when count is negative. Counts are taken modulo 32.
void Shift64(uint32_t& low, uint32_t& high, ShiftFill fill, int32_t count);

}  // namespace svga::numeric
