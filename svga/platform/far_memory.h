// Far memory: memory reached through a selector and an offset.
//
// The copies move 16-bit words and a trailing byte, as the buses of video memory and the
// BIOS areas expect. Every access is checked against the selector's limit, known for the
// selectors this layer made (MapPhysicalToSelector, the standard selectors, DOS blocks)
// and for the program's flat data selector. The copies return 0, or 1 when nothing was
// moved: the selector is unknown, the range passes its limit, or no memory is mapped there.
#pragma once

#include <cstdint>

namespace svga {

/// A real-mode far pointer held as segment * 65536 + offset, as the host address of the
/// byte at segment * 16 + offset (conventional memory, the BIOS and its ROM).
uintptr_t FarToLinear(uint32_t segment_offset);

/// Stores a 32-bit value little-endian at selector:offset. 0, or 1 when the range is not there.
int PokeDword(uint16_t selector, uint32_t offset, uint32_t value);
/// Copies `bytes` from selector:offset. 0, or 1 when the range is not there.
int CopyFromFar(void* destination, uint16_t selector, uint32_t offset, uint32_t bytes);
/// Copies `bytes` to selector:offset. 0, or 1 when the range is not there.
int CopyToFar(uint16_t selector, uint32_t offset, const void* source, uint32_t bytes);

}  // namespace svga
