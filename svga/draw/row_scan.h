// Scanning a row of pixels for the first byte that does (or does not) equal a key, forward
// or backward: the inner step of the flood fills. Sixteen bytes at a time where the host
// has SSE2 (every x86-64), eight at a time otherwise. Internal to the fills.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace svga::row_scan {

/// First i in [x, end] whose byte equals `key` when `equal`, differs from it otherwise;
/// end + 1 when there is none. Reads only bytes x..end.
inline int32_t FindForward(const uint8_t* row, int32_t x, int32_t end, uint8_t key, bool equal) {
#if defined(__SSE2__)
  const __m128i keys = _mm_set1_epi8(static_cast<char>(key));
  const uint32_t flip = equal ? 0u : 0xFFFFFFFFu;
  while (x + 32 <= end + 1) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x + 16));
    const uint32_t mask =
        (static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, keys))) |
         (static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, keys))) << 16)) ^
        flip;
    if (mask != 0) return x + __builtin_ctz(mask);
    x += 32;
  }
  if (x + 16 <= end + 1) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
    const uint32_t mask =
        (static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, keys))) ^ flip) & 0xFFFFu;
    if (mask != 0) return x + __builtin_ctz(mask);
    x += 16;
  }
#endif
  for (; x <= end; ++x) {
    if ((row[x] == key) == equal) return x;
  }
  return end + 1;
}

/// Last i in [begin, x] whose byte equals `key` when `equal`, differs from it otherwise;
/// begin - 1 when there is none. Reads only bytes begin..x.
inline int32_t FindBackward(const uint8_t* row, int32_t x, int32_t begin, uint8_t key, bool equal) {
#if defined(__SSE2__)
  const __m128i keys = _mm_set1_epi8(static_cast<char>(key));
  const uint32_t flip = equal ? 0u : 0xFFFFu;
  while (x - 15 >= begin) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x - 15));
    const uint32_t mask =
        (static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, keys))) ^ flip) & 0xFFFFu;
    if (mask != 0) return x - 15 + (31 - __builtin_clz(mask));
    x -= 16;
  }
#endif
  for (; x >= begin; --x) {
    if ((row[x] == key) == equal) return x;
  }
  return begin - 1;
}

}  // namespace svga::row_scan
