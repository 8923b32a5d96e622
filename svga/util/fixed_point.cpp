/*
 * Does fixed-point and wide integer arithmetic through 64-bit intermediates. The signed divisions
 * split each operand into sign and magnitude, divide unsigned, and put the sign back at the end,
 * which gives truncation toward zero in FixDiv and MulDiv. Their range checks come before the
 * division, so they also catch a zero divisor. FixMul and FixMulU do not saturate: they keep the
 * low 32 bits.
 */
#include "svga/util/fixed_point.h"

namespace svga::numeric {
namespace {

// Negated as unsigned, so INT32_MIN gives 0x80000000 where a signed negation would overflow.
uint32_t Magnitude(int32_t value) {
  return value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
}

uint64_t Magnitude64(int64_t value) {
  return value < 0 ? 0u - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

int32_t Saturated(bool negative) { return negative ? kSaturatedNegative : kSaturatedPositive; }

// A quotient magnitude with its sign applied; magnitudes beyond the signed range saturate.
int32_t Signed(uint64_t magnitude, bool negative) {
  if (negative) {
    // The negative range reaches one further than the positive: a magnitude of exactly 0x80000000
    // is still valid here and becomes INT32_MIN.
    if (magnitude > 0x80000000u) return kSaturatedNegative;
    return static_cast<int32_t>(0u - static_cast<uint32_t>(magnitude));
  }
  if (magnitude > 0x7FFFFFFFu) return kSaturatedPositive;
  return static_cast<int32_t>(magnitude);
}

// Divides a 64-bit magnitude by a divisor that fits 32 bits; saturates when the quotient
// would not fit 32 bits (high word of the dividend at or above the divisor, zero included).
int32_t DivideSaturating(uint64_t dividend, uint64_t divisor, bool negative) {
  if ((dividend >> 32) >= divisor) return Saturated(negative);
  return Signed(dividend / divisor, negative);
}

}  // namespace

Fixed FixMul(Fixed a, Fixed b) {
  const int64_t product = static_cast<int64_t>(a) * b;
  // The shift rounds down, not toward zero: raw -1 times raw 1 gives -1, while 1 times 1 gives 0.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(product >> 16)));
}

uint32_t FixMulU(uint32_t a, uint32_t b) {
  return static_cast<uint32_t>((static_cast<uint64_t>(a) * b) >> 16);
}

Fixed FixDiv(Fixed a, Fixed b) {
  const uint32_t dividend = Magnitude(a);
  const uint32_t divisor = Magnitude(b);
  const bool negative = (a < 0) != (b < 0);
  // True when the quotient would need more than 32 bits. Otherwise 0x30000 / 0x20000 (3.0 / 2.0)
  // gives 0x18000, or 1.5.
  if ((dividend >> 16) >= divisor) return Saturated(negative);
  return Signed((static_cast<uint64_t>(dividend) << 16) / divisor, negative);
}

uint32_t FixDivU(uint32_t a, uint32_t b) {
  if ((a >> 16) >= b) return 0xFFFFFFFFu;
  return static_cast<uint32_t>((static_cast<uint64_t>(a) << 16) / b);
}

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  const uint64_t product = static_cast<uint64_t>(Magnitude(a)) * Magnitude(b);
  const bool negative = ((a < 0) != (b < 0)) != (c < 0);
  return DivideSaturating(product, Magnitude(c), negative);
}

Fixed FixMulDiv2(Fixed a, Fixed b, Fixed c, Fixed d) {
  uint64_t numerator = static_cast<uint64_t>(Magnitude(a)) * Magnitude(b);
  uint64_t denominator = static_cast<uint64_t>(Magnitude(c)) * Magnitude(d);
  if (denominator == 0) return Saturated((a < 0) != (b < 0));
  const bool negative = ((a < 0) != (b < 0)) != ((c < 0) != (d < 0));
  // Bring both products into the range of one 64-by-32-bit division.
  if ((numerator >> 32) <= 0xFFFF) {
    numerator <<= 16;
  } else {
    denominator >>= 16;
  }
  // Shifting both sides keeps their ratio, apart from the bits dropped, until the divisor fits 32
  // bits.
  while ((denominator >> 32) != 0) {
    numerator >>= 16;
    denominator >>= 16;
  }
  if (denominator == 0) return Saturated(negative);  // a divisor shifted out of range
  return DivideSaturating(numerator, denominator, negative);
}

int32_t Div64(uint32_t low, int32_t high, int32_t divisor, uint32_t* fraction) {
  const int64_t dividend =
      static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) | low);
  const bool negative = (dividend < 0) != (divisor < 0);
  const uint64_t magnitude = Magnitude64(dividend);
  uint64_t by = Magnitude(divisor);
  const uint64_t high_word = magnitude >> 32;
  if (high_word >= by) by = high_word + 1;  // keeps the quotient within 32 bits
  const uint64_t quotient = magnitude / by;
  const uint64_t remainder = magnitude % by;
  uint64_t result = (quotient << 32) | ((remainder << 32) / by);
  // Integer and fraction are negated as one 64-bit value, so the fraction always counts upwards
  // from the returned integer: -3 / 2 returns -2 with fraction 0x80000000, not -1.
  if (negative) result = 0u - result;
  if (fraction != nullptr) *fraction = static_cast<uint32_t>(result);
  return static_cast<int32_t>(static_cast<uint32_t>(result >> 32));
}

void Shift64(uint32_t& low, uint32_t& high, ShiftFill fill, int32_t count) {
  uint64_t value = (static_cast<uint64_t>(high) << 32) | low;
  if (count >= 0) {
    // Only the low five bits count, so a shift by 32 leaves the pair unchanged.
    const uint32_t bits = static_cast<uint32_t>(count) & 31;
    if (fill == ShiftFill::sign) {
      value = static_cast<uint64_t>(static_cast<int64_t>(value) >> bits);
    } else {
      value >>= bits;
    }
  } else {
    value <<= (0u - static_cast<uint32_t>(count)) & 31;
  }
  low = static_cast<uint32_t>(value);
  high = static_cast<uint32_t>(value >> 32);
}

}  // namespace svga::numeric
