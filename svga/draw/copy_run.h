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

// One group of bytes moved as one value: one load and one store where the processor has
// registers that wide.
template <class Group>
[[gnu::always_inline]] inline void MoveGroup(uint8_t* dest, const uint8_t* source) {
  Group group;
  std::memcpy(&group, source, sizeof group);
  std::memcpy(dest, &group, sizeof group);
}

// Both ends of a run of `count` bytes, N <= count <= 2N, as two overlapping N-byte moves;
// both loads happen before the stores.
template <class Group>
[[gnu::always_inline]] inline void CopyTwoGroups(uint8_t* dest, const uint8_t* source,
                                                 size_t count) {
  constexpr size_t N = sizeof(Group);
  Group head;
  Group tail;
  std::memcpy(&head, source, N);
  std::memcpy(&tail, source + count - N, N);
  std::memcpy(dest, &head, N);
  std::memcpy(dest + count - N, &tail, N);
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
  // Plain bit operations: a vector select is split into bytes on processors without a
  // byte blend.
  const Group<N> keyed = reinterpret_cast<Group<N>>(from == key);
  const Group<N> result = (to & keyed) | (from & ~keyed);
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
[[gnu::always_inline]] inline void CopyBytes(uint8_t* dest, const uint8_t* source, size_t count) {
  using namespace copy_detail;
  if (count >= kLibraryCopyBytes) {
    std::memcpy(dest, source, count);
  } else if (count > 64) {
    for (size_t at = 0; at + 32 < count; at += 32) MoveGroup<Group32>(dest + at, source + at);
    MoveGroup<Group32>(dest + count - 32, source + count - 32);
  } else if (count >= 32) {
    CopyTwoGroups<Group32>(dest, source, count);
  } else if (count >= 16) {
    CopyTwoGroups<Group16>(dest, source, count);
  } else if (count >= 8) {
    CopyTwoGroups<uint64_t>(dest, source, count);
  } else if (count >= 4) {
    CopyTwoGroups<uint32_t>(dest, source, count);
  } else {
    CopyBytesReference(dest, source, count);
  }
}

[[gnu::always_inline]] inline void CopyKeyed(uint8_t* dest, const uint8_t* source, size_t count,
                                             uint8_t key) {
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
