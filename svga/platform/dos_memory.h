// Conventional (DOS) memory below 640 KB, reached from real mode by segment and from
// protected mode by selector.
#pragma once

#include <cstdint>

namespace svga {

/// DPMI 0100h for (bytes + 15) / 16 paragraphs. Returns 1 with the block's selector and
/// real-mode segment; 0 when the host refuses, for 0 bytes, and for more than BX can count
/// (FFFFh paragraphs).
int AllocDosMemory(uint32_t bytes, uint16_t& selector, uint16_t& segment);

/// DPMI 0101h.
void FreeDosMemory(uint16_t selector);

}  // namespace svga
