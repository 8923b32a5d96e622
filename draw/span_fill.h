// Filling a run of bytes with one colour: the inner step of every span, rectangle and
// clear. The fast form stores whole 16- and 8-byte groups of the replicated colour and
// lets the first and last group overlap, so short spans cost a few stores and no call;
// long spans go to the C library's memset, which uses the widest stores the processor
// has. FillBytesReference is the plain byte loop the fast form is checked against.
//
// Both write exactly the bytes [first, first + count) and nothing else: a window's last
// byte may be followed by a guard page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace svga {

inline void FillBytesReference(uint8_t* first, size_t count, uint8_t colour) {
  for (size_t i = 0; i < count; ++i) first[i] = colour;
}

namespace span_detail {

// From this length on, the library call's setup is paid back by its wider stores.
inline constexpr size_t kLibraryFillBytes = 512;

inline void Store8(uint8_t* at, uint64_t pattern) { std::memcpy(at, &pattern, 8); }
inline void Store4(uint8_t* at, uint32_t pattern) { std::memcpy(at, &pattern, 4); }
inline void Store2(uint8_t* at, uint16_t pattern) { std::memcpy(at, &pattern, 2); }
inline void Store16(uint8_t* at, uint64_t pattern) {
  const uint64_t group[2] = {pattern, pattern};
  std::memcpy(at, group, 16);
}

}  // namespace span_detail

inline void FillBytes(uint8_t* first, size_t count, uint8_t colour) {
  using namespace span_detail;
  if (count >= kLibraryFillBytes) {
    std::memset(first, colour, count);
    return;
  }
  const uint64_t pattern = 0x0101010101010101ull * colour;
  if (count >= 16) {
    uint8_t* const last_group = first + count - 16;
    for (uint8_t* at = first; at < last_group; at += 16) Store16(at, pattern);
    Store16(last_group, pattern);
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

}  // namespace svga
