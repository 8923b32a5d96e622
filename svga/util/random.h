// The fast table-driven random generator. Each step multiplies the value by the low ten
// bits of a slowly changing multiplier and adds a word of the random table; every 256th
// step also perturbs the table, so the sequence does not fall into a short cycle.
//
// The table is read as 32-bit little-endian words at byte offsets 0..255, overlapping and
// unaligned, not as 256 separate entries. Not for use from an interrupt handler while the
// main program also draws from it.
#pragma once

#include <cstdint>

namespace svga::numeric {

/// The generator's state.
struct RandomState {
  uint32_t value = 193;          ///< the last value produced
  uint32_t counter = 0;          ///< steps since the table was last perturbed
  uint32_t multiplier = 122231;  ///< changes slowly; its low ten bits multiply the value
};

/// The generator every library operation draws from.
extern RandomState random_state;

/// A uniform integer 0..n - 1: steps until the value, masked to the bits n needs, is below
/// n. Random(0) returns 0 at once (no value can be below 0).
uint32_t Random(uint32_t n);
/// Steps until (value & mask) < bound and returns it; bound 0 returns 0 at once.
uint32_t RandomMasked(uint32_t mask, uint32_t bound);
/// Sets value, counter and multiplier to one seed (Randomize passes the PIT count).
void SeedRandom(uint16_t seed);

}  // namespace svga::numeric
