// The shift count of a power of two. The 16.16 fixed-point logarithm of the numeric
// utilities shares the name Log2 and lives in svga::numeric; this one is svga::bits::Log2.
#pragma once

#include <cstdint>

/// Bit arithmetic on powers of two.
namespace svga::bits {

/// The number of right shifts that bring v down to 1: log2(v) for a positive power of two
/// (granularities, window sizes). Any other positive v gives floor(log2(v)); 0 and negative
/// values (a BIOS reporting a zero granularity) give 0, a shift that changes nothing.
int32_t Log2(int32_t v);

}  // namespace svga::bits
