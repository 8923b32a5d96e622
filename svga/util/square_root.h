// Square roots and distances from the square-root table: a value is normalised by an even
// shift into the table's index range 1024..4095, looked up, and shifted back by half.
#pragma once

#include <cstdint>

#include "svga/util/fixed_point.h"

namespace svga::numeric {

/// Unsigned 16.16 square root; 0 for 0. Overflow of the result is not detected.
uint32_t FixSqrt(uint32_t x);
/// Integer square root of an unsigned integer (ISqrt(10000) is 100).
uint32_t ISqrt(uint32_t x);
// sqrt(a^2 + b^2) and sqrt(a^2 + b^2 + c^2) in the unit of the arguments; the sum of
// squares is formed in 64 bits.
/// sqrt(a^2 + b^2), the sum of squares formed in 64 bits.
uint32_t Hypot(int32_t a, int32_t b);
/// sqrt(a^2 + b^2 + c^2), the sum of squares formed in 64 bits.
uint32_t Hypot3(int32_t a, int32_t b, int32_t c);
/// max(|a|, |b|) + min(|a|, |b|) / 2, a quick distance estimate.
uint32_t ApproxDistance(int32_t a, int32_t b);

/// The roots of x^2 + a x + b = 0 in Fixed: stores half = -a / 2 (always) and root, the
/// square root of the discriminant, so the roots are half +- root. Returns 0, or 1 without
/// real roots (only half is stored then). Null outputs are skipped.
int32_t QuadraticRoots(Fixed a, Fixed b, Fixed* half, Fixed* root);

}  // namespace svga::numeric
