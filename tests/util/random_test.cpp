#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "svga/util/math_tables.h"
#include "svga/util/random.h"

namespace svga::numeric {
namespace {

// Each test runs on a known table and generator state and puts the library's back.
class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_state_ = random_state;
    std::memcpy(saved_table_, math_tables.random, sizeof saved_table_);
    BuildMathTables();
  }
  void TearDown() override {
    random_state = saved_state_;
    std::memcpy(math_tables.random, saved_table_, sizeof saved_table_);
  }

  // A table whose byte i is i, so that a word read at any byte offset names the offset.
  static void UseCountingTable() {
    auto* bytes = reinterpret_cast<unsigned char*>(math_tables.random);
    for (size_t i = 0; i < sizeof math_tables.random; ++i) bytes[i] = static_cast<uint8_t>(i);
  }
  static uint32_t CountingWordAt(uint32_t offset) {
    uint32_t word = 0;
    for (uint32_t i = 0; i < 4; ++i) word |= ((offset + i) & 0xFF) << (8 * i);
    return word;
  }

  // One generator step, seen through a mask and bound that accept every value.
  static uint32_t NextValue() { return RandomMasked(0xFFFFFFFFu, 0xFFFFFFFFu); }

  RandomState saved_state_;
  uint32_t saved_table_[256];
};

TEST_F(RandomTest, TableStartsFromTheSeedOne) {
  // The generator's first three values from seed 1 are 16838, 5758 and 10113.
  EXPECT_EQ(math_tables.random[0], (16838u << 24) + (5758u << 12) + 10113u);
}

TEST_F(RandomTest, StepMultipliesByTenBitsAndAddsTheWordAtTheCounter) {
  UseCountingTable();
  random_state = {7, 0, 0x405};  // only the low ten bits of the multiplier count: 5
  EXPECT_EQ(NextValue(), 7u * 5u + CountingWordAt(1));
  EXPECT_EQ(random_state.counter, 1u);
  random_state = {0, 0xFE, 0};
  EXPECT_EQ(NextValue(), CountingWordAt(0xFF));  // an unaligned word across two entries
}

TEST_F(RandomTest, EveryTwoHundredFiftySixthStepPerturbsTheTable) {
  UseCountingTable();
  const uint32_t i = 5;  // (counter >> 14) & 0xFF
  random_state = {0, (i << 14) + 0xFF, 0x10};
  const uint32_t word_i = CountingWordAt(i);
  EXPECT_EQ(NextValue(), word_i + CountingWordAt(0));
  EXPECT_EQ(random_state.multiplier, 0x13u);
  uint32_t perturbed;
  std::memcpy(&perturbed, reinterpret_cast<unsigned char*>(math_tables.random) + i, 4);
  EXPECT_EQ(perturbed, word_i + 1239876u);  // incremented at its byte offset
}

TEST_F(RandomTest, PerturbingWordZeroIsSeenByTheSecondRead) {
  UseCountingTable();
  random_state = {0, 0xFF, 0};  // counter becomes 256: i = 0
  EXPECT_EQ(NextValue(), CountingWordAt(0) + (CountingWordAt(0) + 1239876u));
}

TEST_F(RandomTest, ZeroBoundsReturnZeroWithoutStepping) {
  random_state = {1234, 99, 5678};
  EXPECT_EQ(Random(0), 0u);
  EXPECT_EQ(RandomMasked(0xFF, 0), 0u);
  EXPECT_EQ(random_state.value, 1234u);
  EXPECT_EQ(random_state.counter, 99u);
}

TEST_F(RandomTest, RandomOfOneStepsUntilTheValueIsEven) {
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(Random(1), 0u);
    ASSERT_EQ(random_state.value & 1, 0u);
  }
}

TEST_F(RandomTest, ResultsStayBelowTheBoundAndCoverIt) {
  for (const uint32_t n : {2u, 10u, 256u, 1000u}) {
    std::array<int, 1000> seen{};
    for (int i = 0; i < 20000; ++i) {
      const uint32_t value = Random(n);
      ASSERT_LT(value, n);
      ++seen[value];
    }
    EXPECT_TRUE(std::all_of(seen.begin(), seen.begin() + n, [](int count) { return count > 0; }))
        << n;
  }
  for (int i = 0; i < 1000; ++i) {
    const uint32_t value = RandomMasked(0xF0, 0x50);
    ASSERT_EQ(value & ~0xF0u, 0u);
    ASSERT_LT(value, 0x50u);
  }
  EXPECT_LT(Random(0xFFFFFFFFu), 0xFFFFFFFFu);  // a 32-bit mask
}

TEST_F(RandomTest, SeedRandomSetsTheWholeState) {
  SeedRandom(0xBEEF);
  EXPECT_EQ(random_state.value, 0xBEEFu);
  EXPECT_EQ(random_state.counter, 0xBEEFu);
  EXPECT_EQ(random_state.multiplier, 0xBEEFu);
}

}  // namespace
}  // namespace svga::numeric
