/*
 * Draws pseudo-random numbers by stepping one shared state and rejecting results that are too
 * large. Both draw functions go through Step, which updates random_state and periodically rewrites
 * a word of math_tables.random, so the table is part of the state too.
 */
#include "svga/util/random.h"

#include <bit>
#include <cstring>

#include "svga/util/math_tables.h"

namespace svga::numeric {

RandomState random_state;

namespace {

static_assert(std::endian::native == std::endian::little,
              "the random table is read as little-endian words");

constexpr uint32_t kTableWordIncrement = 1239876;

unsigned char* TableBytes() { return reinterpret_cast<unsigned char*>(math_tables.random); }

uint32_t TableWordAt(uint32_t byte_offset) {
  uint32_t word;
  std::memcpy(&word, TableBytes() + byte_offset, sizeof word);
  return word;
}

void AddToTableWordAt(uint32_t byte_offset, uint32_t delta) {
  const uint32_t word = TableWordAt(byte_offset) + delta;
  std::memcpy(TableBytes() + byte_offset, &word, sizeof word);
}

uint32_t Step() {
  RandomState& state = random_state;
  uint32_t v = state.value * (state.multiplier & 0x3FF);
  state.counter += 1;
  const uint32_t k = state.counter & 0xFF;
  if (k == 0) {
    state.multiplier += 3;
    const uint32_t i = (state.counter >> 14) & 0xFF;
    v += TableWordAt(i);
    AddToTableWordAt(i, kTableWordIncrement);
    // Must follow the write: for i below 4 the two words overlap, so reading earlier would change
    // the sequence.
    v += TableWordAt(0);
  } else {
    v += TableWordAt(k);
  }
  state.value = v;
  return v;
}

}  // namespace

uint32_t Random(uint32_t n) {
  if (n == 0) return 0;
  const int32_t needed_bits = std::bit_width(n);
  // For n = 5 the mask is 7, and 5, 6 and 7 are drawn again. Shifting by 32 would be undefined,
  // hence the separate case.
  const uint32_t mask = needed_bits == 32 ? 0xFFFFFFFFu : (1u << needed_bits) - 1;
  for (;;) {
    const uint32_t value = Step() & mask;
    if (value < n) return value;
  }
}

uint32_t RandomMasked(uint32_t mask, uint32_t bound) {
  if (bound == 0) return 0;
  for (;;) {
    const uint32_t value = Step() & mask;
    if (value < bound) return value;
  }
}

// The table keeps its perturbations, so reseeding repeats a sequence only from the same table
// contents.
void SeedRandom(uint16_t seed) {
  random_state.value = seed;
  random_state.counter = seed;
  random_state.multiplier = seed;
}

}  // namespace svga::numeric
