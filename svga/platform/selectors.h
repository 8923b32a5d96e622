// Descriptors for physical memory and the standard selectors of the library.
#pragma once

#include <cstdint>

namespace svga {

/// A data selector for `limit` + 1 bytes of physical memory from `address`. Addresses up
/// to 100000h are used as they are (the first megabyte is mapped one to one); higher ones
/// are mapped with DPMI 0800h first. Returns 0 on any failure; a descriptor allocated
/// before the failing step is not released.
uint16_t MapPhysicalToSelector(uint32_t address, uint32_t limit);

/// DPMI 0001h.
void FreeSelector(uint16_t selector);

// Selectors of the BIOS data area (400h), colour text memory (B8000h), monochrome text
// memory (B0000h) and graphics memory (A0000h), limit FFFFh each; made on first use.
/// The selector of the BIOS data area.
uint16_t BiosDataSelector();
/// The selector of colour text memory.
uint16_t ColourTextSelector();
/// The selector of monochrome text memory.
uint16_t MonoTextSelector();
/// The selector of graphics memory.
uint16_t GraphicsSelector();

/// The text memory of the current BIOS video mode (byte 49h of the BIOS data area): the
/// colour text selector for mode 3, the monochrome one for mode 7, else the graphics one.
uint16_t TextMemorySelector();

/// The selector of the whole first megabyte (limit FFFFFh, made once) and segment:offset
/// as an offset within it. Returns the selector.
uint16_t RealPointer(uint16_t segment, uint16_t offset, uint16_t& selector,
                     uint32_t& linear_offset);

}  // namespace svga
