// Moving a run of bytes between an image row and a window: the inner step of the image
// transfers. Short runs (a sprite row) are a few overlapping loads and stores with no call;
// long runs go to the C library's memcpy. The keyed form leaves every destination byte
// whose source byte equals the key; it works on 32- or 16-byte groups and lets the last
// group overlap the one before it, which is harmless because keying a byte twice gives
// the same byte.
//
// Every form touches exactly [dest, dest + count) and [source, source + count).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace svga {

inline void CopyBytesReference(uint8_t* dest, const uint8_t* source, size_t count) {
  for (size_t i = 0; i < count; ++i) dest[i] = source[i];
}

inline void CopyKeyedReference(uint8_t* dest, const uint8_t* source, size_t count, uint8_t key) {
  for (size_t i = 0; i < count; ++i) {
    if (source[i] != key) dest[i] = source[i];
  }
}

namespace copy_detail {

// Both ends of a run of `count` bytes, `N` <= count <= 2N, as two overlapping N-byte moves;
// the loads happen before the stores, so overlapping source and destination are safe.
template <size_t N>
inline void CopyTwoGroups(uint8_t* dest, const uint8_t* source, size_t count) {
  uint8_t head[N];
  uint8_t tail[N];
  std::memcpy(head, source, N);
  std::memcpy(tail, source + count - N, N);
  std::memcpy(dest, head, N);
  std::memcpy(dest + count - N, tail, N);
}

// From this length on the library call's setup is paid back.
inline constexpr size_t kLibraryCopyBytes = 256;

// Vector attributes do not reach through a dependent alias, so each width is spelled out.
using Group16 = uint8_t __attribute__((vector_size(16)));
using Group32 = uint8_t __attribute__((vector_size(32)));
template <size_t N>
struct GroupOf;
template <>
struct GroupOf<16> {
  using type = Group16;
};
template <>
struct GroupOf<32> {
  using type = Group32;
};
template <size_t N>
using Group = typename GroupOf<N>::type;

template <size_t N>
inline void KeyGroup(uint8_t* dest, const uint8_t* source, const Group<N>& key) {
  Group<N> from;
  Group<N> to;
  std::memcpy(&from, source, N);
  std::memcpy(&to, dest, N);
  const Group<N> result = (from == key) ? to : from;
  std::memcpy(dest, &result, N);
}

template <size_t N>
inline void KeyRun(uint8_t* dest, const uint8_t* source, size_t count, uint8_t key) {
  const Group<N> keys = Group<N>{} + key;
  size_t at = 0;
  for (; at + N <= count; at += N) KeyGroup<N>(dest + at, source + at, keys);
  if (at < count) KeyGroup<N>(dest + count - N, source + count - N, keys);
}

}  // namespace copy_detail

// Source and destination must not overlap (an image row and a window never do).
inline void CopyBytes(uint8_t* dest, const uint8_t* source, size_t count) {
  using namespace copy_detail;
  if (count >= kLibraryCopyBytes) {
    std::memcpy(dest, source, count);
  } else if (count > 128) {
    for (size_t at = 0; at + 64 < count; at += 64) std::memcpy(dest + at, source + at, 64);
    std::memcpy(dest + count - 64, source + count - 64, 64);
  } else if (count >= 64) {
    CopyTwoGroups<64>(dest, source, count);
  } else if (count >= 32) {
    CopyTwoGroups<32>(dest, source, count);
  } else if (count >= 16) {
    CopyTwoGroups<16>(dest, source, count);
  } else if (count >= 8) {
    CopyTwoGroups<8>(dest, source, count);
  } else if (count >= 4) {
    CopyTwoGroups<4>(dest, source, count);
  } else {
    CopyBytesReference(dest, source, count);
  }
}

inline void CopyKeyed(uint8_t* dest, const uint8_t* source, size_t count, uint8_t key) {
  using namespace copy_detail;
  if (count >= 32) {
    KeyRun<32>(dest, source, count, key);
  } else if (count >= 16) {
    KeyRun<16>(dest, source, count, key);
  } else {
    CopyKeyedReference(dest, source, count, key);
  }
}

}  // namespace svga
