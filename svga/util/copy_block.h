// Block copy in 32-bit words.
#pragma once

#include <cstdint>

namespace svga::numeric {

/// Copies count / 4 32-bit words and then count % 4 bytes, forwards, one unit at a time: an
/// overlapping destination above the source repeats the source's first words. Returns
/// destination.
void* CopyBlock(void* destination, const void* source, uint32_t count);

}  // namespace svga::numeric
