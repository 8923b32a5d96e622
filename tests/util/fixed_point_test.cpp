/*
 * Checks fixed-point multiplication, division and 64-bit shifts at the edges: rounding direction,
 * overflow, saturation and zero divisors. Most tests walk a table of operands and expected results
 * and print the operands when a row fails. The functions get all their input as arguments, so the
 * tests share no state and can run in any order. A value has 16 fraction bits, so 65536 stands for
 * 1.0.
 */
#include <gtest/gtest.h>

#include "svga/util/fixed_point.h"

namespace svga::numeric {
namespace {

// The cast drops what lies below 1/65536, so the tables use values that are exact: F(-2.5) is
// -163840.
constexpr Fixed F(double value) { return static_cast<Fixed>(value * 65536.0); }

struct BinaryCase {
  int32_t a;
  int32_t b;
  int32_t expected;
};

TEST(FixedPointTest, FixMul) {
  // The last row squares to 0x3FFFFFFF00000001; shifted down 16 bits, its low half is 0xFFFF0000,
  // which is -65536. The product wraps and does not saturate.
  const BinaryCase cases[] = {
      {0x18000, 0x20000, 0x30000},  // 1.5 * 2 = 3
      {-65536, 65536, -65536},
      {F(-2.5), F(-4), F(10)},
      {-1, 1, -1},                       // the shift rounds toward minus infinity
      {0x7FFFFFFF, 0x7FFFFFFF, -65536},  // only the low 32 bits of the shifted product
  };
  for (const BinaryCase& c : cases) EXPECT_EQ(FixMul(c.a, c.b), c.expected) << c.a << " * " << c.b;
  EXPECT_EQ(FixMulU(0xFFFFFFFFu, 0x20000u), 0xFFFFFFFEu);
  // The true result is 2^46, whose low 32 bits are zero; the expected shift also drops its only
  // set bit.
  EXPECT_EQ(FixMulU(0x80000000u, 0x80000000u), 0x40000000u << 16);
}

TEST(FixedPointTest, FixDivTruncatesAndSaturates) {
  // A zero divisor saturates by the sign of a, with 0 / 0 counted as positive. For 65536 / -3,
  // 2^32 / -3 is -1431655765.33 and the fraction is dropped.
  const BinaryCase cases[] = {
      {65536, 0, kSaturatedPositive},
      {-65536, 0, kSaturatedNegative},
      {0, 0, kSaturatedPositive},
      {65536, 2 * 65536, 32768},
      {-65536, 2 * 65536, -32768},
      {65536, -3, -1431655765},
      {1, 3, 21845},
      {-1, 3, -21845},  // toward zero, not toward minus infinity
      {F(7), F(-2), F(-3.5)},
      {0x7FFF0000, 0x10000, 0x7FFF0000},
      {INT32_MIN, 0x10000, INT32_MIN},           // exactly representable
      {0x7FFF0000, 0x8000, kSaturatedPositive},  // 65534.0 fits 32 bits but not the sign
      {-0x7FFF0000, 0x8000, kSaturatedNegative},
      {0x10000, 1, kSaturatedPositive},  // a >> 16 >= b
  };
  for (const BinaryCase& c : cases) EXPECT_EQ(FixDiv(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

TEST(FixedPointTest, FixDivU) {
  EXPECT_EQ(FixDivU(0x20000, 1), 0xFFFFFFFFu);
  EXPECT_EQ(FixDivU(0x10000, 0x20000), 0x8000u);
  // The largest dividend that still fits with a divisor of 1; 0x10000 would need a 33rd bit.
  EXPECT_EQ(FixDivU(0xFFFF, 1), 0xFFFF0000u);
  EXPECT_EQ(FixDivU(5, 0), 0xFFFFFFFFu);
}

struct MulDivCase {
  int32_t a;
  int32_t b;
  int32_t c;
  int32_t expected;
};

TEST(FixedPointTest, MulDivSaturatesByTheSignOfTheTrueResult) {
  // The product is kept whole before dividing: 100000 * 100000 is 10^10, and over 1000 it fits
  // again. With a zero divisor the product's sign picks the limit.
  const MulDivCase cases[] = {
      {-(1 << 30), 8, 1, kSaturatedNegative},
      {1 << 30, 8, -1, kSaturatedNegative},
      {1 << 30, 8, 1, kSaturatedPositive},
      {-(1 << 30), -8, -1, kSaturatedNegative},
      {7, 3, 2, 10},
      {-7, 3, 2, -10},
      {100000, 100000, 1000, 10000000},  // product beyond 32 bits
      {5, 5, 0, kSaturatedPositive},
      {-5, 5, 0, kSaturatedNegative},
      {0x7FFFFFFF, 2, 1, kSaturatedPositive},  // quotient fits 32 bits but not the sign
      {INT32_MIN, 1, 1, INT32_MIN},
  };
  for (const MulDivCase& c : cases) {
    EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
  }
}

// The expected value is a * b / (c * d), so 2 * 3 / (4 * 1) gives 1.5.
struct MulDiv2Case {
  Fixed a, b, c, d;
  Fixed expected;
};

TEST(FixedPointTest, FixMulDiv2) {
  // In the 256 row a * b is 2^48 raw and another 16 bits up would overflow, so c * d drops from
  // 2^40 to 2^24, giving 2^24 = F(256). With c = d = 1 the same shift leaves a zero divisor, hence
  // saturation.
  const MulDiv2Case cases[] = {
      {F(1), F(1), F(1), F(1), F(1)},
      {F(2), F(3), F(4), F(1), F(1.5)},
      {F(-2), F(3), F(4), F(1), F(-1.5)},
      {F(-2), F(3), F(-4), F(1), F(1.5)},
      {F(256), F(256), F(16), F(16), F(256)},  // a * b too large to shift up: c * d goes down
      {F(1), F(1), 0, F(5), kSaturatedPositive},
      {F(-1), F(1), 0, F(5), kSaturatedNegative},
      {F(256), F(256), 1, 1, kSaturatedPositive},  // divisor shifted out of range
      {0x7FFF0000, 0x7FFF0000, F(1), F(1), kSaturatedPositive},
      {F(0.5), F(0.5), F(0.25), F(1), F(1)},
  };
  for (const MulDiv2Case& c : cases) {
    EXPECT_EQ(FixMulDiv2(c.a, c.b, c.c, c.d), c.expected)
        << c.a << " " << c.b << " " << c.c << " " << c.d;
  }
}

struct Div64Case {
  uint32_t low;
  int32_t high;
  int32_t divisor;
  int32_t quotient;
  uint32_t fraction;
};

TEST(FixedPointTest, Div64) {
  // The quotient rounds down and the fraction is added to it, so it is never negative: -10 / 4 is
  // -3 + 0.5. In the last row 5 * 2^32 / 6 is 0xD5555555 and a third, and the quotient's bits read
  // as a negative number.
  const Div64Case cases[] = {
      {10, 0, 4, 2, 0x80000000u},
      {0xFFFFFFF6u, -1, 4, -3, 0x80000000u},  // -2.5 as a 32.32 value: -3 + 0.5
      {10, 0, -4, -3, 0x80000000u},
      {0, 1, 3, 0x55555555, 0x55555555u},
      {7, 0, 0, 7, 0},                                            // a zero divisor becomes high + 1
      {0, 5, 3, static_cast<int32_t>(0xD5555555u), 1431655765u},  // high >= divisor: by 6
  };
  for (const Div64Case& c : cases) {
    // A start value that no row expects shows up a fraction left unwritten, even where 0 is
    // expected.
    uint32_t fraction = 0xDEADBEEF;
    EXPECT_EQ(Div64(c.low, c.high, c.divisor, &fraction), c.quotient)
        << c.high << ":" << c.low << " / " << c.divisor;
    EXPECT_EQ(fraction, c.fraction) << c.high << ":" << c.low << " / " << c.divisor;
  }
  // The fraction is optional: a null pointer skips it and the quotient is still returned.
  EXPECT_EQ(Div64(9, 0, 3, nullptr), 3);
}

struct ShiftCase {
  uint32_t low, high;
  ShiftFill fill;
  int32_t count;
  uint32_t expected_low, expected_high;
};

TEST(FixedPointTest, Shift64) {
  // Positive counts shift right and negative ones left, across both words. In the third row the
  // low byte F0 of the high word becomes the top byte of the low word. The fill matters only to
  // the right: -4 brings in zeros from below.
  const ShiftCase cases[] = {
      {0x00000001, 0x80000000, ShiftFill::zeros, 4, 0x00000000, 0x08000000},
      {0x00000001, 0x80000000, ShiftFill::sign, 4, 0x00000000, 0xF8000000},
      {0x12345678, 0x7ABCDEF0, ShiftFill::sign, 8, 0xF0123456, 0x007ABCDE},
      {0x00000001, 0x80000000, ShiftFill::zeros, -4, 0x00000010, 0x00000000},
      {0x80000000, 0x00000000, ShiftFill::zeros, -1, 0x00000000, 0x00000001},
      {0x00000001, 0x80000000, ShiftFill::sign, 32, 0x00000001, 0x80000000},  // modulo 32
      {0x00000001, 0x80000000, ShiftFill::zeros, 36, 0x00000000, 0x08000000},
      {0x00000001, 0x80000000, ShiftFill::zeros, -36, 0x00000010, 0x00000000},
  };
  for (const ShiftCase& c : cases) {
    // Shift64 changes its arguments in place, so it works on copies of the constant row.
    uint32_t low = c.low;
    uint32_t high = c.high;
    Shift64(low, high, c.fill, c.count);
    EXPECT_EQ(low, c.expected_low) << c.count;
    EXPECT_EQ(high, c.expected_high) << c.count;
  }
}

}  // namespace
}  // namespace svga::numeric
