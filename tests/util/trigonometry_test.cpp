/*
 * Compares the integer trigonometry with the double-precision functions of the C++ library. Angles
 * count 65536 units to the circle and values are 16.16 fixed point, so the helpers convert both
 * ways before a comparison. The fixture builds the shared tables once, and the tests then only
 * read them: first exact edge values, then sweeps with a tolerance for the table's step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "svga/util/math_tables.h"
#include "svga/util/trigonometry.h"

namespace svga::numeric {
namespace {

constexpr double kPi = 3.14159265358979323846;

double AngleRadians(int32_t t) { return 2.0 * kPi * (t & 0xFFFF) / 65536.0; }
double ExactSin(int32_t t) { return 65536.0 * std::sin(AngleRadians(t)); }
double ExactAngle(double radians) { return radians * 65536.0 / (2.0 * kPi); }

// Distance between two angles on the circle of 65536 units.
int32_t AngleDistance(int32_t a, int32_t b) {
  // The mask wraps a negative difference: 10 and 0xFFF0 give 26 directly, and in the other order
  // 65510, which the next line folds back to 26.
  const int32_t d = std::abs((a - b) & 0xFFFF);
  return d > 0x8000 ? 0x10000 - d : d;
}

class TrigonometryTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite; the lookups need filled tables.
  static void SetUpTestSuite() { BuildMathTables(); }
};

TEST_F(TrigonometryTest, EdgeValues) {
  EXPECT_EQ(Sin(0x4000), 65535);  // the table's last step centre, not 65536
  EXPECT_EQ(Sin(0xC000), -65535);
  EXPECT_EQ(Cos(0), 65535);
  EXPECT_EQ(Sin(0x14000), 65535);  // bits above 15 are ignored
  EXPECT_EQ(Tan(0x4000), kTanInfinite);
  EXPECT_EQ(Tan(0xC000), kTanInfinite);
  EXPECT_EQ(Atan(0), 0);
  EXPECT_EQ(Atan(0x7FFFFFFF), 0x3FFF);
  EXPECT_EQ(Atan(INT32_MIN), -0x3FFF);
}

TEST_F(TrigonometryTest, SineTableIsWithinOneOfItsFormula) {
  // Built by float accumulation of the step with single-precision pi, so a few entries
  // differ by one from the direct evaluation.
  const double pi = static_cast<double>(3.1415927464f);
  for (int32_t i = 0; i < kTableSize; ++i) {
    // Half a step is added because an entry holds the sine at the centre of its step: entry 0 is
    // 65536 * sin(pi / 16384) = 12.57, cut to 12.
    const double direct = std::trunc(65536.0 * std::sin((i + 0.5) * pi / 8192.0));
    ASSERT_NEAR(math_tables.sine[i], direct, 1.0) << i;
  }
}

TEST_F(TrigonometryTest, SineAndCosineFollowTheCircleAtEveryAngle) {
  // The table steps by 4 angle units; its centres are within 2 units of any angle.
  for (int32_t t = 0; t < 0x10000; ++t) {
    // Two units off centre cost at most 2 * 2 * pi = 12.6 in the result, which leaves room for
    // truncation and for a table entry that is off by one.
    ASSERT_NEAR(Sin(t), ExactSin(t), 16.0) << "Sin " << t;
    ASSERT_NEAR(Cos(t), ExactSin(t + 0x4000), 16.0) << "Cos " << t;
    ASSERT_EQ(Sin(t), -Sin(t + 0x8000)) << t;
  }
}

TEST_F(TrigonometryTest, TangentFollowsTheCurveAndChangesSignPastTheQuarter) {
  for (int32_t t = 0; t < 0x10000; ++t) {
    // The tangent repeats every 0x8000 units, so the mask folds both poles, 0x4000 and 0xC000,
    // onto distance 0.
    const int32_t to_axis = std::abs(((t & 0x7FFF) - 0x4000));
    if (to_axis <= 2) continue;  // too steep to compare
    const double exact = 65536.0 * std::tan(AngleRadians(t));
    ASSERT_NEAR(Tan(t), exact, 100.0 + std::fabs(exact) * 0.02) << t;
  }
  EXPECT_GT(Tan(0x3FFF), 0);
  EXPECT_EQ(Tan(0x4001), -Tan(0x3FFF));
  EXPECT_EQ(Tan(0x8000 + 0x1234), Tan(0x1234));
}

TEST_F(TrigonometryTest, ArcsineAndArccosine) {
  const struct {
    Fixed x;
    double degrees;
  } cases[] = {{0x8000, 30.0}, {-0x8000, -30.0}, {0xB505, 45.0}, {0xDDB4, 60.0}};
  for (const auto& c : cases) {
    const double exact = c.degrees * 65536.0 / 360.0;
    EXPECT_NEAR(Asin(c.x), exact, 3.0) << c.x;
    // The arccosine is a quarter circle less the arcsine: for 0x8000, 16384 - 5461.3 = 10922.7
    // units, or 60 degrees.
    EXPECT_NEAR(Acos(c.x), 16384.0 - exact, 3.0) << c.x;
  }
  EXPECT_EQ(Asin(0x10000), Asin(0));  // the magnitude is taken modulo 1.0
}

TEST_F(TrigonometryTest, ArctangentAcrossItsFourBlocks) {
  // Block boundaries at 4, 16 and 512, and values inside each block.
  const Fixed samples[] = {0x100,    0x8000,   0x10000,   0x3FFFF,   0x40000,    0x70000,   0xFFFFF,
                           0x100000, 0x500000, 0x1FFFFFF, 0x2000000, 0x10000000, 0x1FFFFFFF};
  for (Fixed x : samples) {
    const double exact = ExactAngle(std::atan(x / 65536.0));
    EXPECT_NEAR(Atan(x), exact, 45.0) << x;
    EXPECT_EQ(Atan(-x), -Atan(x)) << x;
  }
}

TEST_F(TrigonometryTest, Atan2OnTheAxesAndDiagonals) {
  const struct {
    Fixed x, y;
    int32_t expected;
    int32_t tolerance;
  } cases[] = {
      {1, 0, 0, 0},        {0, 1, 0x4000, 0},    {-1, 0, 0x8000, 0},       {0, -1, 0xC000, 0},
      {0, 0, 0, 0},        {5 << 16, 0, 0, 0},   {0, -7 << 16, 0xC000, 0}, {1, 1, 0x2000, 12},
      {-1, 1, 0x6000, 12}, {-1, -1, 0xA000, 12}, {1, -1, 0xE000, 12},
  };
  for (const auto& c : cases) {
    const int32_t angle = Atan2(c.x, c.y);
    // Unlike Atan, the result is never negative: straight down is 0xC000, not -0x4000.
    EXPECT_GE(angle, 0);
    EXPECT_LE(angle, 0xFFFF);
    EXPECT_LE(AngleDistance(angle, c.expected), c.tolerance) << c.x << "," << c.y;
  }
}

TEST_F(TrigonometryTest, Atan2FindsTheDirectionAllAround) {
  for (int32_t degree = 0; degree < 360; ++degree) {
    const double radians = degree * kPi / 180.0;
    const Fixed x = static_cast<Fixed>(std::lround(std::cos(radians) * 1000.0 * 65536.0));
    const Fixed y = static_cast<Fixed>(std::lround(std::sin(radians) * 1000.0 * 65536.0));
    const int32_t expected = static_cast<int32_t>(std::lround(degree * 65536.0 / 360.0));
    // Near 0 degrees an answer just below the full circle is also close, so a plain difference
    // would not do. 45 units are about a quarter of a degree.
    EXPECT_LE(AngleDistance(Atan2(x, y), expected), 45) << degree << " degrees";
  }
}

}  // namespace
}  // namespace svga::numeric
