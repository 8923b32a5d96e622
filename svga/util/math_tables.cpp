#include "svga/util/math_tables.h"

#include <cmath>

namespace svga::numeric {

MathTables math_tables;

namespace {

constexpr float kPi = 3.1415927464f;  // single precision, as the tables were always built
constexpr double kTwoPi = 2.0 * static_cast<double>(kPi);

// Truncation toward zero into an unsigned 16-bit entry. Every formula stays below 65536;
// the bound only guards the conversion.
uint16_t Entry16(double value) {
  const double truncated = std::trunc(value);
  if (truncated <= 0.0) return 0;
  if (truncated >= 65535.0) return 65535;
  return static_cast<uint16_t>(truncated);
}

int32_t Entry32(double value) { return static_cast<int32_t>(std::trunc(value)); }

void BuildSine() {
  // The argument advances by repeated float addition, not by direct evaluation.
  const float step = kPi / 8192.0f;
  float angle = step * 0.5f;
  for (int32_t i = 0; i < kTableSize; ++i) {
    math_tables.sine[i] = Entry16(65536.0 * std::sin(static_cast<double>(angle)));
    angle += step;
  }
}

void BuildArcsine() {
  const float step = 1.0f / 4096.0f;
  float x = step * 0.5f;
  for (int32_t i = 0; i < kTableSize; ++i) {
    math_tables.arcsine[i] = Entry16(65536.0 * std::asin(static_cast<double>(x)) / kTwoPi);
    x += step;
  }
}

double TangentAt(double angle_units) { return 65536.0 * std::tan(kTwoPi * angle_units / 65536.0); }

void BuildTangent() {
  for (int32_t i = 0; i < 1024; ++i) math_tables.tangent_coarse[i] = Entry32(TangentAt(16 * i + 8));
  for (int32_t i = 0; i < 256; ++i) {
    math_tables.tangent_fine[i] = Entry32(TangentAt(15362 + 4 * i));
    math_tables.tangent_finest[i] = Entry32(TangentAt(16128 + i));
  }
}

uint16_t ArctangentEntry(double x) { return Entry16(65536.0 * std::atan(x) / kTwoPi); }

void BuildArctangent() {
  for (int32_t i = 0; i < 1024; ++i)
    math_tables.arctangent_1[i] = ArctangentEntry((i + 0.5) / 256.0);
  for (int32_t i = 0; i < 256; ++i) {
    math_tables.arctangent_2[i] = ArctangentEntry((i + 0.5) / 16.0);
    math_tables.arctangent_3[i] = ArctangentEntry(2.0 * i + 1.0);
    math_tables.arctangent_4[i] = ArctangentEntry(32.0 * i + 16.0);
  }
}

void BuildPowersAndRoots() {
  for (int32_t i = 0; i < kTableSize; ++i) {
    const double centre = (i + 0.5) / 4096.0;
    math_tables.log2[i] = Entry16(65536.0 * std::log2(1.0 + centre));
    math_tables.exp2[i] = Entry16(65536.0 * (std::exp2(centre) - 1.0));
    math_tables.square_root[i] = Entry16(65536.0 * std::sqrt(centre));
  }
}

// The classic linear congruential generator, seeded with 1 for every build; its sequence
// runs on from entry to entry.
void BuildRandom() {
  uint32_t seed = 1;
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFFu;
  };
  for (uint32_t& entry : math_tables.random) {
    const uint32_t r1 = next();
    const uint32_t r2 = next();
    const uint32_t r3 = next();
    entry = (r1 << 24) + (r2 << 12) + r3;
  }
}

}  // namespace

void BuildMathTables() {
  BuildSine();
  BuildArcsine();
  BuildTangent();
  BuildArctangent();
  BuildPowersAndRoots();
  BuildRandom();
}

void EnsureRootTables() {
  if (math_tables.square_root[kTableSize - 1] == 0) BuildPowersAndRoots();
}

}  // namespace svga::numeric
