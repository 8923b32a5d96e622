// The locking registry: code and data that interrupt handlers touch are kept resident,
// and every region locked is remembered so that CloseGraphics can unlock them all.
//
// A region is the pair (address, length). Locking registers the pair first and locks only
// a pair that was not registered yet; unlocking removes every copy of the pair. With
// lib_flags bit 30 (kLibNoPageLocking) set, the four lock and unlock operations do nothing
// and return 0.
#pragma once

#include <cstdint>

namespace svga {

// Locks the bytes from `start` up to, not including, `end`: two routine or data
// addresses. Host code is not laid out in source order, so the two may come either way
// round; the range between them is meant. Returns 1 when the lock failed (and sets
// lib_flags bit 3), else 0: also when the region was registered already or the registry
// cannot grow.
/// Locks and registers the code or data between two addresses.
int LockCode(const void* start, const void* end);
/// Locks and registers `length` bytes from `address`.
int LockBlock(const void* address, uint32_t length);

// Removes the region from the registry and unlocks it. Returns the unlock's result, 0
// when the region was not registered (nothing of ours to unlock).
/// Unregisters and unlocks the range between two addresses.
int UnlockCode(const void* start, const void* end);
/// Unregisters and unlocks `length` bytes from `address`.
int UnlockBlock(const void* address, uint32_t length);

/// Unlocks every registered region and frees the registry, whatever bit 30 says: regions
/// locked before the option was set are released too.
void UnlockAll();

}  // namespace svga
