/*
 * Splits a value into a power of two and a 12-bit table index, so that logarithm and exponential
 * each take one lookup and some shifts.
 */
#include "svga/util/logarithm.h"

#include <bit>

#include "svga/util/math_tables.h"

namespace svga::numeric {

Fixed Log2(uint32_t x) {
  if (x == 0) return kLog2OfZero;
  const int32_t top_bit = std::bit_width(x) - 1;
  // Bring the top bit to bit 12; the 12 bits below it index the table.
  const uint32_t normalised = top_bit >= 12 ? x >> (top_bit - 12) : x << (12 - top_bit);
  // For 0x30000 the top bit is 17: the index is 0x800 and the whole part 1.
  const uint32_t entry = math_tables.log2[normalised & 0xFFF];
  return static_cast<Fixed>((static_cast<uint32_t>(top_bit - 16) << 16) | entry);
}

Fixed Exp2(Fixed x) {
  // The table holds only the fraction, so 1.0 is added; the low four bits of x are ignored.
  const uint32_t value = math_tables.exp2[(x >> 4) & 0xFFF] + 0x10000u;
  const int32_t whole = x >> 16;
  if (whole >= 0) return whole >= 32 ? 0 : static_cast<Fixed>(value << whole);
  return whole <= -32 ? 0 : static_cast<Fixed>(value >> -whole);
}

Fixed Pow(Fixed a, Fixed b) { return Exp2(FixMul(Log2(static_cast<uint32_t>(a)), b)); }

}  // namespace svga::numeric
