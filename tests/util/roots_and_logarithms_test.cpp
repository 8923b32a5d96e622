#include <gtest/gtest.h>

#include <cmath>

#include "svga/util/logarithm.h"
#include "svga/util/math_tables.h"
#include "svga/util/square_root.h"
#include "svga/util/vector_ops.h"

namespace svga::numeric {
namespace {

constexpr Fixed F(double value) { return static_cast<Fixed>(value * 65536.0); }

class RootsAndLogarithmsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { BuildMathTables(); }
};

TEST_F(RootsAndLogarithmsTest, Log2EdgesAndPowersOfTwo) {
  EXPECT_EQ(Log2(0), kLog2OfZero);
  EXPECT_EQ(Log2(65536), 11);  // the first entry: the table holds the centres of its steps
  // Every power of two, normalised from either side of bit 12, reads the first entry.
  for (int32_t bit = 0; bit < 32; ++bit) {
    EXPECT_EQ(Log2(1u << bit), static_cast<Fixed>((static_cast<uint32_t>(bit - 16) << 16) | 11u))
        << "2^" << bit;
  }
  EXPECT_NEAR(Log2(3 * 65536), std::log2(3.0) * 65536.0, 20.0);
  EXPECT_NEAR(Log2(5), (std::log2(5.0) - 16.0) * 65536.0, 20.0);
}

TEST_F(RootsAndLogarithmsTest, Exp2AndPow) {
  const struct {
    Fixed x;
    double expected;
  } cases[] = {{0, 1.0},
               {F(1), 2.0},
               {F(-1), 0.5},
               {F(0.5), std::sqrt(2.0)},
               {F(10.25), 1217.75},
               {F(-3.75), 0.074325}};
  for (const auto& c : cases) {
    EXPECT_NEAR(Exp2(c.x) / 65536.0, c.expected, c.expected * 0.0005) << c.x;
  }
  EXPECT_EQ(Exp2(F(32)), 0);  // shifted out, not undefined
  EXPECT_EQ(Exp2(F(-40)), 0);
  EXPECT_NEAR(Pow(F(4), F(0.5)) / 65536.0, 2.0, 0.002);
  EXPECT_NEAR(Pow(F(2), F(3)) / 65536.0, 8.0, 0.008);
  EXPECT_NEAR(Pow(F(9), F(-0.5)) / 65536.0, 1.0 / 3.0, 0.001);
}

TEST_F(RootsAndLogarithmsTest, SquareRootEdges) {
  EXPECT_EQ(ISqrt(10000), 100u);
  EXPECT_EQ(ISqrt(0), 0u);
  EXPECT_EQ(ISqrt(1), 1u);
  EXPECT_EQ(FixSqrt(0), 0u);
  EXPECT_EQ(FixSqrt(1), 256u);  // sqrt(1 / 65536) = 1 / 256
  EXPECT_EQ(Hypot(3, 4), 5u);
  EXPECT_EQ(Hypot(-6, 8), 10u);
  EXPECT_EQ(Hypot3(2, -3, 6), 7u);
  EXPECT_EQ(Hypot(0, 0), 0u);
}

TEST_F(RootsAndLogarithmsTest, SquareRootsStayCloseAtEveryMagnitude) {
  // Each bit length, at its bottom, middle and top: the normalising shifts differ there.
  for (int32_t bit = 0; bit < 32; ++bit) {
    for (const uint64_t value :
         {uint64_t{1} << bit, (uint64_t{3} << bit) >> 1, (uint64_t{2} << bit) - 1}) {
      const uint32_t x = static_cast<uint32_t>(value);
      const double root = std::sqrt(static_cast<double>(x));
      EXPECT_NEAR(ISqrt(x), root, 1.0 + root / 1024.0) << x;
      EXPECT_NEAR(FixSqrt(x), root * 256.0, 1.0 + root * 256.0 / 1024.0) << x;
    }
  }
}

TEST_F(RootsAndLogarithmsTest, HypotFormsItsSumInSixtyFourBits) {
  const double big = 2147483647.0;
  EXPECT_NEAR(Hypot(0x7FFFFFFF, 0x7FFFFFFF), big * std::sqrt(2.0), big * std::sqrt(2.0) / 1024.0);
  EXPECT_NEAR(Hypot3(INT32_MIN, INT32_MIN, INT32_MIN), 2147483648.0 * std::sqrt(3.0),
              2147483648.0 * std::sqrt(3.0) / 1024.0);
  EXPECT_NEAR(Hypot(F(3), F(4)), F(5), F(5) / 1024.0);  // squares of 2^34 and more
}

TEST_F(RootsAndLogarithmsTest, ApproxDistance) {
  EXPECT_EQ(ApproxDistance(-3, 4), 5u);
  EXPECT_EQ(ApproxDistance(10, 0), 10u);
  EXPECT_EQ(ApproxDistance(-7, -7), 10u);
  EXPECT_EQ(ApproxDistance(INT32_MIN, 0), 0x80000000u);
}

TEST_F(RootsAndLogarithmsTest, QuadraticRoots) {
  Fixed half = 0;
  Fixed root = 0;
  // x^2 - 3x + 2 = (x - 1)(x - 2)
  EXPECT_EQ(QuadraticRoots(F(-3), F(2), &half, &root), 0);
  EXPECT_EQ(half, F(1.5));
  EXPECT_NEAR(root, F(0.5), 16);
  // x^2 + 1 has no real roots: only the half is stored.
  half = root = 12345;
  EXPECT_EQ(QuadraticRoots(0, F(1), &half, &root), 1);
  EXPECT_EQ(half, 0);
  EXPECT_EQ(root, 12345);
  // A discriminant beyond 32 bits is reduced two bits at a time and scaled back.
  EXPECT_EQ(QuadraticRoots(0x7FFF0000, 0, &half, &root), 0);
  EXPECT_EQ(half, -0x3FFF8000);
  EXPECT_NEAR(root, 0x3FFF8000, 0x3FFF8000 / 1024);
  EXPECT_EQ(QuadraticRoots(F(2), F(1), nullptr, nullptr), 0);  // double root, outputs skipped
}

TEST_F(RootsAndLogarithmsTest, VectorProjections) {
  // u = (ux, uy), v = (vx, vy), passed interleaved.
  EXPECT_NEAR(ProjectionFactor(F(20), F(10), 0, 0), F(0.5), 64);
  EXPECT_NEAR(ProjectionFactor(F(30), F(10), F(40), F(70)), F(310.0 / 250.0), 64);
  EXPECT_NEAR(ScalarProjection(F(30), F(50), F(40), 0), F(30.0), F(30.0) / 500);
  EXPECT_NEAR(VectorCos(F(100), F(100), 0, 0), F(1.0), 128);
  EXPECT_NEAR(VectorCos(F(100), 0, 0, F(100)), 0, 128);
  EXPECT_NEAR(VectorCos(F(100), F(-100), F(100), F(-100)), F(-1.0), 128);
  EXPECT_NEAR(VectorCos(F(100), F(100), 0, F(100)), F(std::sqrt(0.5)), 128);
  // Short vectors lose bits to the pre-shift but keep the sign and the rough size.
  EXPECT_NEAR(VectorCos(F(1), F(1), 0, F(1)), F(std::sqrt(0.5)), F(0.01));
}

}  // namespace
}  // namespace svga::numeric
