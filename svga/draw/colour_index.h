// Colour to palette index through the current conversion table: one cell per 5-bit red,
// green and blue, laid out (blue >> 3) * 1024 + (green >> 3) * 32 + (red >> 3).
#pragma once

#include <cstdint>

#include "svga/core/graphics_state.h"
#include "svga/core/palette_types.h"

namespace svga {

inline constexpr int32_t ConversionCell(int32_t red, int32_t green, int32_t blue) {
  return (blue >> 3) * 1024 + (green >> 3) * 32 + (red >> 3);
}

inline constexpr int32_t ConversionCell(PackedRGB colour) {
  return static_cast<int32_t>(((colour >> 19) & 31) * 1024 + ((colour >> 11) & 31) * 32 +
                              ((colour >> 3) & 31));
}

// Components outside 0..255 would index outside the table; they are the caller's error,
// so they are folded into it rather than read past its end.
inline uint8_t ConvertedIndex(int32_t cell) {
  return gs.current_conversion->index[static_cast<uint32_t>(cell) & 0x7FFF];
}

// The palette entry of an index as a PackedRGB.
inline PackedRGB PaletteColour(uint8_t index) { return PackRgb(gs.current_palette->entry[index]); }

}  // namespace svga
