// Walking a column whose rows fall into few first-level cache sets.
//
// The first-level data cache has 64 sets of 64-byte lines: bits 6-11 of an address pick
// the set. Rows a multiple of 512 bytes apart share bits 0-8, so a column touches only 8
// sets (4 at 1024 bytes per row, 1 at 4096), and a column of more than a few dozen rows
// misses the cache on every store. Misses of stores into one set are taken one after
// the other, about 6 ns each at 1024 bytes per row, while loads into the same sets are
// taken many at a time. So such a column is walked in blocks: the block's lines are
// brought in by loads, the loads are waited for, then the block is stored, hitting the
// cache. Measured on the vline workload at 1024x768: 190 M px/s plain, 620-690 M blocked
// (bench/README.md). Other pitches spread a column over the sets and take the plain walk,
// which is faster there.
#pragma once

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace svga {

/// Rows per loaded block for a column at `pitch` bytes per row; 0 takes the plain walk.
inline int32_t ColumnBlockRows(int32_t pitch) {
#if defined(__x86_64__) || defined(__i386__)
  if (pitch <= 0 || pitch % 512 != 0) return 0;
  // Distinct sets of one column: 4096 / gcd(pitch, 4096), here 1, 2, 4 or 8. A block of
  // four lines per set stays well inside the set's ways (8 or 12).
  int32_t sets = 8;
  while (sets > 1 && pitch % (4096 / sets * 2) == 0) sets /= 2;
  return sets >= 4 ? 16 : 4 * sets;
#else
  static_cast<void>(pitch);
  return 0;
#endif
}

/// Brings the cache line holding `byte` in with a load whose value is not used.
inline void TouchLine(const uint8_t* byte) {
  const uint8_t value = *static_cast<const volatile uint8_t*>(byte);
  static_cast<void>(value);
}

/// Waits until the loads issued so far have completed, so the stores after it hit.
inline void WaitForLoads() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_lfence();
#endif
}

/// Applies `Op` to `count` bytes `pitch` apart from `first` in blocks of `kBlock` rows
/// brought in by loads first; the rows after the last whole block plainly.
template <class Op, int32_t kBlock>
void ApplyColumnBlocks(uint8_t* first, int32_t pitch, int32_t count, uint8_t value) {
  const int64_t step = pitch;
  uint8_t* byte = first;
  int32_t left = count;
  for (; left >= kBlock; left -= kBlock) {
    for (int32_t k = 0; k < kBlock; ++k) TouchLine(byte + k * step);
    WaitForLoads();
    for (int32_t k = 0; k < kBlock; ++k) Op::apply(byte + k * step, value);
    byte += kBlock * step;
  }
  for (; left > 0; --left, byte += step) Op::apply(byte, value);
}

/// Applies `Op` to `count` bytes `pitch` apart from `first`, blockwise where the pitch
/// calls for it.
template <class Op>
void ApplyColumn(uint8_t* first, int32_t pitch, int32_t count, uint8_t value) {
  switch (ColumnBlockRows(pitch)) {
    case 16: return ApplyColumnBlocks<Op, 16>(first, pitch, count, value);
    case 8: return ApplyColumnBlocks<Op, 8>(first, pitch, count, value);
    case 4: return ApplyColumnBlocks<Op, 4>(first, pitch, count, value);
    default:
      for (int32_t i = 0; i < count; ++i, first += pitch) Op::apply(first, value);
  }
}

}  // namespace svga
