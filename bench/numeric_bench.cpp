// The table-driven numeric operations against the standard library on the same inputs:
// sine (Angle units vs radians), square roots (16.16 and integer vs double), and random
// numbers in a range (the table generator vs std::mt19937 with a uniform distribution).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "splitmix64.h"
#include "svga/util/numeric.h"

namespace {

using namespace svga::numeric;

constexpr size_t kInputs = 4096;

// SplitMix64, so that every run and every contender sees the same inputs.
using bench::SplitMix64;

std::vector<uint32_t> Inputs(uint64_t seed, uint32_t mask) {
  SplitMix64 random(seed);
  std::vector<uint32_t> values(kInputs);
  for (uint32_t& value : values) value = static_cast<uint32_t>(random.next()) & mask;
  return values;
}

const std::vector<uint32_t>& Angles() {
  static const std::vector<uint32_t> values = Inputs(0x5111, 0xFFFF);
  return values;
}

const std::vector<uint32_t>& Radicands() {
  static const std::vector<uint32_t> values = Inputs(0x5C27, 0xFFFFFFFF);
  return values;
}

void Tables() {
  static const bool built = (BuildMathTables(), true);
  (void)built;
}

void SetItems(benchmark::State& state) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kInputs);
}

void BM_Sin(benchmark::State& state) {
  Tables();
  for (auto _ : state) {
    for (uint32_t angle : Angles()) benchmark::DoNotOptimize(Sin(static_cast<Angle>(angle)));
  }
  SetItems(state);
}

void BM_StdSin(benchmark::State& state) {
  constexpr double kRadiansPerUnit = 2.0 * 3.14159265358979323846 / 65536.0;
  for (auto _ : state) {
    for (uint32_t angle : Angles()) benchmark::DoNotOptimize(std::sin(angle * kRadiansPerUnit));
  }
  SetItems(state);
}

void BM_FixSqrt(benchmark::State& state) {
  Tables();
  for (auto _ : state) {
    for (uint32_t x : Radicands()) benchmark::DoNotOptimize(FixSqrt(x));
  }
  SetItems(state);
}

void BM_ISqrt(benchmark::State& state) {
  Tables();
  for (auto _ : state) {
    for (uint32_t x : Radicands()) benchmark::DoNotOptimize(ISqrt(x));
  }
  SetItems(state);
}

void BM_StdSqrt(benchmark::State& state) {
  for (auto _ : state) {
    for (uint32_t x : Radicands()) {
      benchmark::DoNotOptimize(static_cast<uint32_t>(std::sqrt(static_cast<double>(x))));
    }
  }
  SetItems(state);
}

// Random numbers below a bound taken from the inputs, so both generators do range work.
void BM_Random(benchmark::State& state) {
  Tables();
  const std::vector<uint32_t> bounds = Inputs(0xB0D5, 0x3FF);
  for (auto _ : state) {
    for (uint32_t bound : bounds) benchmark::DoNotOptimize(Random(bound + 1));
  }
  SetItems(state);
}

void BM_StdMt19937(benchmark::State& state) {
  const std::vector<uint32_t> bounds = Inputs(0xB0D5, 0x3FF);
  std::mt19937 generator(193);
  for (auto _ : state) {
    for (uint32_t bound : bounds) {
      std::uniform_int_distribution<uint32_t> range(0, bound);
      benchmark::DoNotOptimize(range(generator));
    }
  }
  SetItems(state);
}

BENCHMARK(BM_Sin);
BENCHMARK(BM_StdSin);
BENCHMARK(BM_FixSqrt);
BENCHMARK(BM_ISqrt);
BENCHMARK(BM_StdSqrt);
BENCHMARK(BM_Random);
BENCHMARK(BM_StdMt19937);

}  // namespace
