// The named-object list shared by palettes, conversion tables, images and fonts.
//
// A list is a growable array of (name, block) entries with a count and a capacity. The
// rules every list keeps:
// - names compare without regard to the case of A-Z (other bytes compare as they are) and
//   only their first NameChars characters count; an entered name is cut to NameChars;
// - entries keep insertion order, except that removing one moves the last entry into the
//   gap;
// - several entries may refer to one block; the block is released with the last of them;
// - names that begin with "%" belong to the library and survive a partial clean-up.
// The lists differ in their first capacity and in how they grow; `NamedListRules` says which.
//
// Blocks and the entry array are plain heap blocks (malloc/free), so a block that a loader
// allocated can be entered as it is and released by the list's own release routine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace svga {

/// Only A-Z fold: the names are DOS names, and bytes above 7Fh have no case here.
inline constexpr char FoldNameCase(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

/// True when the first `significant_chars` characters of the two names are equal, A-Z and
/// a-z counting as the same. A null name equals nothing.
bool NamesEqual(const char* first, const char* second, int significant_chars);

/// Copies at most `max_chars` characters of `name` into `dest` (room for max_chars + 1)
/// and fills the rest with NUL, so `dest` is always terminated.
void StoreName(char* dest, const char* name, int max_chars);

/// Names that begin with "%" are the library's own.
bool IsLibraryName(const char* name);

/// How a full list grows.
enum class ListGrowth {
  doubling,    ///< capacity x 2
  plus_eight,  ///< capacity + 8
  plus_half,   ///< capacity + capacity / 2
};

/// How one kind of list starts and grows.
struct NamedListRules {
  int32_t initial_capacity;  ///< entries the array starts with
  ListGrowth growth;         ///< how a full array grows
};

/// The capacity after one growth step, or 0 when it would not fit an int32_t.
int32_t GrownCapacity(int32_t capacity, ListGrowth growth);

/// Copies `count` entries of `entry_bytes` each into a new array of `new_capacity` entries
/// and frees the old array. Null (old array untouched) when the allocation fails.
void* ReallocateEntries(void* entries, int32_t count, int32_t new_capacity,
                        std::size_t entry_bytes);

/// Whether a partial clean-up keeps the library's own ("%") entries.
enum class ListCleanup {
  everything,          ///< every entry, and the array is freed
  keep_library_names,  ///< every entry whose name does not begin with "%"
};

template <typename Block, int NameChars>
/// One entry: a name, cut to NameChars and terminated, and the block it refers to.
struct NamedEntry {
  char name[NameChars + 1];  ///< the name as entered, cut to NameChars
  Block* block;              ///< the listed block; entries may share one
};

template <typename Block, int NameChars>
/// A growable array of named blocks (see above).
struct NamedList {
  /// One entry of this list.
  using Entry = NamedEntry<Block, NameChars>;
  /// Characters of a name that count.
  static constexpr int kNameChars = NameChars;

  Entry* entries = nullptr;  ///< the array, null until the first entry
  int32_t count = 0;         ///< entries in use
  int32_t capacity = 0;      ///< entries the array has room for
};

/// Index of the first entry whose name equals `name`, or -1 (also for a null name or a
/// list that does not exist yet).
template <typename Block, int NameChars>
int32_t FindNamed(const NamedList<Block, NameChars>& list, const char* name) {
  if (name == nullptr) return -1;
  for (int32_t i = 0; i < list.count; ++i) {
    if (NamesEqual(list.entries[i].name, name, NameChars)) return i;
  }
  return -1;
}

/// Makes sure one more entry fits: creates the array with the first capacity, or grows a
/// full one. False (list unchanged) when memory runs out.
template <typename Block, int NameChars>
bool MakeRoomForEntry(NamedList<Block, NameChars>& list, const NamedListRules& rules) {
  using Entry = typename NamedList<Block, NameChars>::Entry;
  if (list.entries != nullptr && list.count < list.capacity) return true;
  int32_t capacity =
      list.entries == nullptr ? rules.initial_capacity : GrownCapacity(list.capacity, rules.growth);
  if (capacity <= list.count) return false;
  void* grown = ReallocateEntries(list.entries, list.count, capacity, sizeof(Entry));
  if (grown == nullptr) return false;
  list.entries = static_cast<Entry*>(grown);
  list.capacity = capacity;
  return true;
}

/// Creates the array (first capacity) when there is none. False when memory runs out.
template <typename Block, int NameChars>
bool EnsureListExists(NamedList<Block, NameChars>& list, const NamedListRules& rules) {
  if (list.entries != nullptr) return true;
  return MakeRoomForEntry(list, rules);
}

/// Appends (name cut to NameChars, block). The caller has checked that the name is new.
/// False (list unchanged) when the array cannot grow.
template <typename Block, int NameChars>
bool AddNamed(NamedList<Block, NameChars>& list, const NamedListRules& rules, const char* name,
              Block* block) {
  if (!MakeRoomForEntry(list, rules)) return false;
  auto& entry = list.entries[list.count];
  StoreName(entry.name, name, NameChars);
  entry.block = block;
  ++list.count;
  return true;
}

/// True when an entry other than `except_index` refers to `block`.
template <typename Block, int NameChars>
bool BlockListedElsewhere(const NamedList<Block, NameChars>& list, const Block* block,
                          int32_t except_index) {
  for (int32_t i = 0; i < list.count; ++i) {
    if (i != except_index && list.entries[i].block == block) return true;
  }
  return false;
}

/// Removes entry `index`: the last entry moves into its place. Returns the block when no
/// other entry refers to it (the caller releases it), else null.
template <typename Block, int NameChars>
Block* RemoveNamedAt(NamedList<Block, NameChars>& list, int32_t index) {
  if (index < 0 || index >= list.count) return nullptr;
  Block* block = list.entries[index].block;
  bool shared = BlockListedElsewhere(list, block, index);
  list.entries[index] = list.entries[list.count - 1];
  --list.count;
  return shared ? nullptr : block;
}

/// Removes entries until only the library's own remain (keep_library_names) or none
/// (everything; the array is then freed and the capacity becomes 0). `on_remove(entry)`
/// runs before each removal, `release(block)` after it for a block no entry refers to any
/// more. A removal brings the last entry into the gap, so the scan looks at the same
/// position again.
template <typename Block, int NameChars, typename OnRemove, typename Release>
void ClearNamed(NamedList<Block, NameChars>& list, ListCleanup cleanup, OnRemove on_remove,
                Release release) {
  if (list.entries == nullptr) return;
  int32_t i = 0;
  while (i < list.count) {
    if (cleanup == ListCleanup::keep_library_names && IsLibraryName(list.entries[i].name)) {
      ++i;
      continue;
    }
    on_remove(list.entries[i]);
    if (Block* unreferenced = RemoveNamedAt(list, i)) release(unreferenced);
  }
  if (cleanup == ListCleanup::everything) {
    std::free(list.entries);
    list.entries = nullptr;
    list.count = 0;
    list.capacity = 0;
  }
}

}  // namespace svga
