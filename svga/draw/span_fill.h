// Filling a run of bytes with one colour: the inner step of every span, rectangle and
// clear. The fast form stores groups of 32, 16, 8, 4 or 2 bytes of the replicated colour
// and lets the first and last group overlap, so short spans cost a few stores and no call;
// very long spans go to the C library's memset. Inlined into a routine compiled for a
// processor with 32-byte vector stores (SVGA_SPAN_CLONES), a 32-byte group is one store.
// FillBytesReference is the plain byte loop the fast form is checked against.
//
// Both write exactly the bytes [first, first + count) and nothing else: a window's last
// byte may be followed by a guard page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Routines that fill spans are compiled twice on x86-64: for processors with 32-byte
// vector stores and for the rest; the loader picks one once. (Clang, which builds the
// fuzz targets, takes no clones of a routine that is also kept out of line.)
#if defined(__x86_64__) && defined(__has_attribute) && !defined(__clang__)
#if __has_attribute(target_clones)
#define SVGA_SPAN_CLONES [[gnu::target_clones("avx2", "default")]]
#endif
#endif
#ifndef SVGA_SPAN_CLONES
#define SVGA_SPAN_CLONES
#endif

namespace svga {

inline void FillBytesReference(uint8_t* first, size_t count, uint8_t colour) {
  for (size_t i = 0; i < count; ++i) first[i] = colour;
}

namespace span_detail {

// From this length on, the library call's setup is paid back (its long-run path).
inline constexpr size_t kLibraryFillBytes = 2048;

// 32 bytes of the colour; stored with one instruction where the processor has 32-byte
// vector stores, as two 16-byte stores otherwise.
using Group32 = uint8_t __attribute__((vector_size(32)));
inline void Store32(uint8_t* at, const Group32& group) { std::memcpy(at, &group, 32); }

inline void Store8(uint8_t* at, uint64_t pattern) { std::memcpy(at, &pattern, 8); }
inline void Store4(uint8_t* at, uint32_t pattern) { std::memcpy(at, &pattern, 4); }
inline void Store2(uint8_t* at, uint16_t pattern) { std::memcpy(at, &pattern, 2); }
inline void Store16(uint8_t* at, uint64_t pattern) {
  const uint64_t group[2] = {pattern, pattern};
  std::memcpy(at, group, 16);
}

// Below this length a span needs no vector register.
inline constexpr size_t kWideSpanBytes = 32;

}  // namespace span_detail

// A span shorter than kWideSpanBytes: two overlapping stores of the largest size that fits.
inline void FillNarrow(uint8_t* first, size_t count, uint8_t colour) {
  using namespace span_detail;
  const uint64_t pattern = 0x0101010101010101ull * colour;
  if (count >= 16) {
    Store16(first, pattern);
    Store16(first + count - 16, pattern);
  } else if (count >= 8) {
    Store8(first, pattern);
    Store8(first + count - 8, pattern);
  } else if (count >= 4) {
    Store4(first, static_cast<uint32_t>(pattern));
    Store4(first + count - 4, static_cast<uint32_t>(pattern));
  } else if (count >= 2) {
    Store2(first, static_cast<uint16_t>(pattern));
    Store2(first + count - 2, static_cast<uint16_t>(pattern));
  } else if (count == 1) {
    *first = colour;
  }
}

inline void FillBytes(uint8_t* first, size_t count, uint8_t colour) {
  using namespace span_detail;
  if (count >= kLibraryFillBytes) {
    std::memset(first, colour, count);
    return;
  }
  if (count < kWideSpanBytes) {
    FillNarrow(first, count, colour);
    return;
  }
  const Group32 group = Group32{} + colour;
  uint8_t* const end = first + count;
  if (count <= 64) {
    // One group from the front, one from the back, overlapping.
    Store32(first, group);
    Store32(end - 32, group);
    return;
  }
  // Aligned stores from the first 32-byte boundary on: a store that straddles two cache
  // lines costs two.
  Store32(first, group);
  uint8_t* at = first + (32 - (reinterpret_cast<uintptr_t>(first) & 31));
  uint8_t* const last_block = end - 128;
  for (; at < last_block; at += 128) {
    Store32(at, group);
    Store32(at + 32, group);
    Store32(at + 64, group);
    Store32(at + 96, group);
  }
  for (; at < end - 32; at += 32) Store32(at, group);
  Store32(end - 32, group);
}

}  // namespace svga
