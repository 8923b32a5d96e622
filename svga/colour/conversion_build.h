// Building a colour conversion table from a palette: every 5-bit-per-component cell gets
// the index of a nearby entry under the weighted distance
//   D^2 = dR^2 + 2 dG^2 + dB^2 / 2   (dB^2 / 2 truncated),
// found by region growing: each usable entry (neither PAL_UNSET nor PAL_RESERVED) starts in
// its own cell and pushes six fronts outward, one plane of cells per pass, keeping only
// the cells it wins (distance compared as integer square roots). A front dies as soon as
// it wins nothing, so the build stops when every region has met its neighbours.
#pragma once

#include <cstdint>

#include "svga/core/palette_types.h"

namespace svga {

// BuildConversionTable results.
inline constexpr int32_t kBuildDone = 0;       ///< the table is built
inline constexpr int32_t kBuildNoPalette = 1;  ///< no palette
inline constexpr int32_t kBuildNoTable = 2;    ///< no table to write into
inline constexpr int32_t kBuildNoMemory = 3;   ///< no memory for the build

/// Writes the cells that some entry reaches; with no usable entry the table is untouched.
int32_t BuildConversionTable(const Palette* palette, ConversionTable* table);

}  // namespace svga
