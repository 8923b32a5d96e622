// Base-2 logarithm, exponential and power in 16.16 fixed point, from the log2 and exp2
// tables. This Log2 is the fixed-point logarithm; the shift count of a power of two used for
// bank and window geometry is svga::bits::Log2.
#pragma once

#include <cstdint>

#include "svga/util/fixed_point.h"

namespace svga::numeric {

/// What Log2 gives for 0.
inline constexpr Fixed kLog2OfZero = INT32_MIN;

/// x is unsigned 16.16. The table holds the centres of its steps, so Log2(65536) is 11, not
/// 0; Log2(0) is kLog2OfZero.
Fixed Log2(uint32_t x);
/// 2^x. A result beyond 32 bits is not detected: it keeps the low 32 bits, and shifts of 32
/// or more give 0.
Fixed Exp2(Fixed x);
/// Exp2(FixMul(Log2(a), b)), with a taken as unsigned.
Fixed Pow(Fixed a, Fixed b);

}  // namespace svga::numeric
