// PC linear addresses and the host addresses the library works with.
//
// The library's linear addresses (window and framebuffer fields, FarToLinear, MapPhysical)
// are host addresses. These two helpers cross between the two worlds: one to reach a PC
// linear address, one to print a host address as the PC address it stands for.
#pragma once

#include <cstdint>

#include "svga/platform/machine.h"

namespace svga {

/// The host pointer of a PC linear address, through the read or the write view of the
/// video windows; nullptr when nothing is mapped there.
uint8_t* HostAddress(uint32_t linear, MemoryAccess access);

/// The PC linear address of a host pointer that lies in memory the machine handed out
/// (either view of a window gives the window's address). Any other pointer, such as a
/// heap image that drawing is redirected into, prints as the low 32 bits of its host address.
uint32_t PcLinearAddress(const void* host);

}  // namespace svga
