// Palette-to-palette remapping and colour counting for 8-bit pixels.
#pragma once

#include <cstdint>

#include "svga/core/palette_types.h"

namespace svga {

/// A new 256-byte table (the caller frees it with std::free): entry i of `from` maps to
/// itself when it has PAL_KEEP, else to the nearest usable entry of `to` (neither PAL_UNSET
/// nor PAL_RESERVED) by the integer square root of the unweighted squared distance, the
/// lowest index winning ties. The best index carries over from one entry to the next and
/// starts at 0, so with no usable entry in `to` every entry maps to 0. Null when a palette
/// is null or memory runs out.
uint8_t* MakeRemapTable(const Palette* from, const Palette* to);

/// A new 256-byte list (the caller frees it) of the byte values by decreasing count in
/// `bytes`, the smaller value first among equal counts. Null for null bytes with a count
/// above 0, a negative count, or no memory.
uint8_t* RankColours(const uint8_t* bytes, int32_t count);

/// Adds 1 to counts[p] for every byte p of `height` rows of `width` bytes, row r starting
/// at pixels + r * stride. The counts are not cleared first. 0; 1 counts or pixels null.
int32_t AddHistogram(uint32_t* counts, const uint8_t* pixels, int32_t width, int32_t height,
                     int32_t stride);

}  // namespace svga
