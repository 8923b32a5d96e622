/*
 * Holds the type-independent half of the named lists: the templates pass in their own name length
 * and entry size. A full list grows in two steps, GrownCapacity choosing the size and
 * ReallocateEntries moving the entries.
 */
#include "svga/core/named_list.h"

#include <climits>

namespace svga {
bool NamesEqual(const char* first, const char* second, int significant_chars) {
  if (first == nullptr || second == nullptr) return false;
  for (int i = 0; i < significant_chars; ++i) {
    char a = FoldNameCase(first[i]);
    char b = FoldNameCase(second[i]);
    if (a != b) return false;
    // Both characters match here, so a NUL ends both names and nothing beyond it is read.
    if (a == '\0') return true;
  }
  return true;
}

void StoreName(char* dest, const char* name, int max_chars) {
  int i = 0;
  if (name != nullptr) {
    for (; i < max_chars && name[i] != '\0'; ++i) dest[i] = name[i];
  }
  // Runs up to index max_chars: an 8-character name with max_chars 8 gets its NUL at dest[8].
  for (; i <= max_chars; ++i) dest[i] = '\0';
}

bool IsLibraryName(const char* name) { return name != nullptr && name[0] == '%'; }

int32_t GrownCapacity(int32_t capacity, ListGrowth growth) {
  int64_t grown = capacity;
  switch (growth) {
    case ListGrowth::doubling: grown = int64_t{capacity} * 2; break;
    case ListGrowth::plus_eight: grown = int64_t{capacity} + 8; break;
    // 16 becomes 24, then 36.
    case ListGrowth::plus_half: grown = int64_t{capacity} + capacity / 2; break;
  }
  // A capacity of 0 or 1 would not grow by half; one entry more is the least growth.
  if (grown <= capacity) grown = int64_t{capacity} + 1;
  // MakeRoomForEntry refuses 0, as it never exceeds the count.
  return grown > INT32_MAX ? 0 : static_cast<int32_t>(grown);
}

void* ReallocateEntries(void* entries, int32_t count, int32_t new_capacity,
                        std::size_t entry_bytes) {
  // The division keeps the byte product from wrapping.
  if (new_capacity <= 0 || static_cast<std::size_t>(new_capacity) > SIZE_MAX / entry_bytes) {
    return nullptr;
  }
  void* grown = std::malloc(static_cast<std::size_t>(new_capacity) * entry_bytes);
  if (grown == nullptr) return nullptr;
  if (entries != nullptr && count > 0) {
    std::memcpy(grown, entries, static_cast<std::size_t>(count) * entry_bytes);
  }
  // Pointers into the old array are invalid from here on.
  std::free(entries);
  return grown;
}

}  // namespace svga
