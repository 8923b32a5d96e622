// Physical address mapping and page locking of linear ranges.
//
// Addresses are host addresses. Memory the machine handed out is locked through DPMI
// 0600h/0601h at its PC linear address; any other host memory (library code, heap blocks)
// is never paged out by the PC underneath, so locking and unlocking it succeed at once.
#pragma once

#include <cstdint>

namespace svga {

/// DPMI 0800h. The host address at which `size` bytes of physical memory from `address`
/// appear (for writing, where a window has two views), or 0 when the host refuses.
uintptr_t MapPhysical(uint32_t address, uint32_t size);

// DPMI 0600h / 0601h. 0 on success, 1 when the host refuses.
/// Locks a linear region (DPMI 0600h).
int LockLinear(uintptr_t address, uint32_t size);
/// Unlocks a linear region (DPMI 0601h).
int UnlockLinear(uintptr_t address, uint32_t size);

}  // namespace svga
