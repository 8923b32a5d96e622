#include "svga/util/square_root.h"

#include <bit>

#include "svga/util/math_tables.h"

namespace svga::numeric {
namespace {

uint32_t Magnitude(int32_t value) {
  return value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
}

uint64_t Square(int32_t value) {
  const uint64_t magnitude = Magnitude(value);
  return magnitude * magnitude;
}

// Integer square root of a 64-bit value: e = top bit - 10, the value shifted right by e made
// even (left when negative) indexes the table, whose entry (sqrt of index / 4096, times
// 65536) is shifted by e / 2 - 10. For 32-bit values this is the shift of
// (31 - top bit + (e & 1)) / 2 to the right.
uint32_t TableSquareRoot(uint64_t value) {
  if (value == 0) return 0;
  const int32_t top_bit = std::bit_width(value) - 1;
  const int32_t excess = top_bit - 10;
  const int32_t shift = excess - (excess & 1);
  const uint64_t index = shift >= 0 ? value >> shift : value << -shift;
  const uint64_t entry = math_tables.square_root[index];
  const int32_t back = shift / 2 - 10;
  return static_cast<uint32_t>(back >= 0 ? entry << back : entry >> -back);
}

}  // namespace

uint32_t FixSqrt(uint32_t x) {
  if (x == 0) return 0;
  int32_t excess = (std::bit_width(x) - 1) - 15;
  excess += excess & 1;  // an even shift halves exactly
  const int32_t shift = excess + 4;
  const uint32_t index = shift >= 0 ? x >> shift : x << -shift;
  const uint32_t entry = math_tables.square_root[index];
  return excess >= 0 ? entry << (excess / 2) : entry >> (-excess / 2);
}

uint32_t ISqrt(uint32_t x) { return TableSquareRoot(x); }

uint32_t Hypot(int32_t a, int32_t b) { return TableSquareRoot(Square(a) + Square(b)); }

uint32_t Hypot3(int32_t a, int32_t b, int32_t c) {
  return TableSquareRoot(Square(a) + Square(b) + Square(c));
}

uint32_t ApproxDistance(int32_t a, int32_t b) {
  const uint32_t x = Magnitude(a);
  const uint32_t y = Magnitude(b);
  return x > y ? x + y / 2 : y + x / 2;
}

int32_t QuadraticRoots(Fixed a, Fixed b, Fixed* half, Fixed* root) {
  // (a / 2)^2 in Fixed is a^2 >> 18.
  const int64_t discriminant = static_cast<int64_t>(Square(a) >> 18) - b;
  if (half != nullptr) {
    *half = static_cast<Fixed>(0u - static_cast<uint32_t>(a)) >> 1;
  }
  if (discriminant < 0) return 1;
  uint64_t reduced = static_cast<uint64_t>(discriminant);
  int32_t pairs = 0;
  while ((reduced >> 32) != 0) {
    reduced >>= 2;
    ++pairs;
  }
  if (root != nullptr) *root = static_cast<Fixed>(FixSqrt(static_cast<uint32_t>(reduced)) << pairs);
  return 0;
}

}  // namespace svga::numeric
