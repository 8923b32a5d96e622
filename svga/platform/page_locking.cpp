/*
 * Keeps a growable list of locked (address, length) pairs in the shared graphics state and asks
 * the linear memory layer to lock or unlock them. The public calls turn pointers into such a pair
 * and pass it to LockRegion or UnlockRegion, which test the disabling flag before touching the
 * list. Pairs are matched exactly, so overlapping or nested regions are separate entries.
 * UnlockAll empties the list regardless of the flag and leaves it ready for new locks.
 */
#include "svga/platform/page_locking.h"

#include <cstdlib>

#include "svga/core/graphics_state.h"
#include "svga/platform/linear_memory.h"

namespace svga {
namespace {

constexpr int32_t kInitialCapacity = 128;

enum class Registration { added, present, no_room };

bool SameRegion(const LockedRegion& entry, uintptr_t address, uint32_t length) {
  return entry.address == address && entry.length == length;
}

bool Grow() {
  // Capacity runs 0, 128, 256, 512 and so on. The fields change only after realloc succeeds,
  // because a failed realloc leaves the old list valid and still in use.
  const int32_t capacity = gs.locked_cap == 0 ? kInitialCapacity : gs.locked_cap * 2;
  void* list = std::realloc(gs.locked_list, sizeof(LockedRegion) * static_cast<size_t>(capacity));
  if (list == nullptr) return false;
  gs.locked_list = static_cast<LockedRegion*>(list);
  gs.locked_cap = capacity;
  return true;
}

Registration Register(uintptr_t address, uint32_t length) {
  for (int32_t index = 0; index < gs.locked_count; ++index) {
    if (SameRegion(gs.locked_list[index], address, length)) return Registration::present;
  }
  // The list grows only when count equals capacity, which also covers the very first entry, when
  // both are 0.
  if (gs.locked_count == gs.locked_cap && !Grow()) return Registration::no_room;
  gs.locked_list[gs.locked_count++] = LockedRegion{address, length};
  return Registration::added;
}

// Each match is replaced by the last entry and the same position looked at again.
// Returns whether any copy was there.
bool RemoveAll(uintptr_t address, uint32_t length) {
  bool found = false;
  int32_t index = 0;
  while (index < gs.locked_count) {
    if (SameRegion(gs.locked_list[index], address, length)) {
      // Removing A from [A, B, A] copies the last A into slot 0, then B over that, and ends with
      // [B]. Order is not kept, so no index into the list may be held across a call.
      gs.locked_list[index] = gs.locked_list[--gs.locked_count];
      found = true;
    } else {
      ++index;
    }
  }
  return found;
}

bool LockingDisabled() { return (gs.lib_flags & kLibNoPageLocking) != 0; }

int ReportFailedLock() {
  gs.lib_flags |= kLibPageLockFailed;
  return 1;
}

int LockRegion(uintptr_t address, uint32_t length) {
  if (LockingDisabled()) return 0;
  // A pair already present is not locked a second time, so repeated locks need only one unlock.
  // With no room the pages stay unlocked as well, since nothing would remember to release them.
  if (Register(address, length) != Registration::added) return 0;
  if (LockLinear(address, length) == 0) return 0;
  // Nothing was locked, so the pair must not be unlocked later: an unlock of pages that
  // another region shares would release that region's lock.
  RemoveAll(address, length);
  return ReportFailedLock();
}

int UnlockRegion(uintptr_t address, uint32_t length) {
  if (LockingDisabled()) return 0;
  // The entry leaves the list before the unlock, so it is gone even if UnlockLinear reports an
  // error.
  if (!RemoveAll(address, length)) return 0;
  return UnlockLinear(address, length);
}

struct CodeRange {
  uintptr_t address = 0;
  uint64_t length = 0;
};

CodeRange RangeBetween(const void* start, const void* end) {
  const auto first = reinterpret_cast<uintptr_t>(start);
  const auto second = reinterpret_cast<uintptr_t>(end);
  // Swapped ends give the same range: 5000h and 4000h yield address 4000h, length 1000h.
  if (second >= first) return {first, second - first};
  return {second, first - second};
}

constexpr uint64_t kMaxLength = 0xFFFFFFFF;

}  // namespace

int LockCode(const void* start, const void* end) {
  // Tested before the range, so with locking disabled an oversized span does not set the failure
  // flag either.
  if (LockingDisabled()) return 0;
  const CodeRange range = RangeBetween(start, end);
  // A span that a 32-bit length cannot hold is no code range of one program.
  if (range.length > kMaxLength) return ReportFailedLock();
  return LockRegion(range.address, static_cast<uint32_t>(range.length));
}

int LockBlock(const void* address, uint32_t length) {
  return LockRegion(reinterpret_cast<uintptr_t>(address), length);
}

int UnlockCode(const void* start, const void* end) {
  const CodeRange range = RangeBetween(start, end);
  // LockCode never registers such a span, and cutting its length to 32 bits could match an
  // unrelated entry.
  if (range.length > kMaxLength) return 0;
  return UnlockRegion(range.address, static_cast<uint32_t>(range.length));
}

int UnlockBlock(const void* address, uint32_t length) {
  return UnlockRegion(reinterpret_cast<uintptr_t>(address), length);
}

void UnlockAll() {
  // Calls UnlockLinear directly because UnlockRegion does nothing while locking is disabled.
  // RemoveAll takes out at least entry 0 on each pass, so the loop ends.
  while (gs.locked_count > 0) {
    const LockedRegion first = gs.locked_list[0];
    UnlockLinear(first.address, first.length);
    RemoveAll(first.address, first.length);
  }
  std::free(gs.locked_list);
  gs.locked_list = nullptr;
  gs.locked_cap = 0;
}

}  // namespace svga
