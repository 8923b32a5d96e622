// The colour records the graphics state refers to. The palette operations live beside
// this header in colour/.
#pragma once

#include <cstdint>

#include "svga/core/named_list.h"

namespace svga {

// Entry flags.
inline constexpr uint8_t PAL_UNSET = 0x02;     ///< no colour: not loaded, not matched, not faded
inline constexpr uint8_t PAL_RESERVED = 0x08;  ///< not matched, not cross-faded
inline constexpr uint8_t PAL_KEEP = 0x20;      ///< a remap table maps it to itself

/// One colour of a palette: 8-bit components and the PAL_* flags.
struct PaletteEntry {
  uint8_t red;    ///< 0..255
  uint8_t green;  ///< 0..255
  uint8_t blue;   ///< 0..255
  uint8_t flags;  ///< PAL_UNSET, PAL_RESERVED, PAL_KEEP
};
static_assert(sizeof(PaletteEntry) == 4);

/// The 256 colours of an 8-bit mode, as the DAC shows them and a ".pal" file holds them.
struct Palette {
  PaletteEntry entry[256];  ///< one per palette index
};
static_assert(sizeof(Palette) == 1024);

/// Red in bits 0-7, green in bits 8-15, blue in bits 16-23; bits 24-31 are ignored.
using PackedRGB = uint32_t;

/// The entry's colour as a PackedRGB; the flags are left out.
inline constexpr PackedRGB PackRgb(const PaletteEntry& entry) {
  return uint32_t{entry.red} | (uint32_t{entry.green} << 8) | (uint32_t{entry.blue} << 16);
}

/// 32768 palette indexes, one per 5-bit-per-component colour cell:
/// index[(blue >> 3) * 1024 + (green >> 3) * 32 + (red >> 3)].
struct ConversionTable {
  uint8_t index[32768];  ///< the palette index of each colour cell
};

/// Characters of a palette name that count in the palette list.
inline constexpr int kPaletteNameChars = 8;
/// The current palette's name holds more than a list entry's.
inline constexpr int kCurrentPaletteNameChars = 19;

/// One entry of the palette list.
using PaletteListEntry = NamedEntry<Palette, kPaletteNameChars>;
/// The list of named palettes (GraphicsState::palette_list).
using PaletteList = NamedList<Palette, kPaletteNameChars>;

/// The palette list starts with room for 16 entries and doubles when full.
inline constexpr NamedListRules kPaletteListRules = {16, ListGrowth::doubling};

// Conversion tables are listed under the name of the palette they were built from, names
// significant to 19 characters; the list starts with room for 8 and grows by 8.
/// Characters of a conversion table's name that count.
inline constexpr int kConversionNameChars = 19;
/// The list of conversion tables (GraphicsState::conversion_list).
using ConversionList = NamedList<ConversionTable, kConversionNameChars>;
/// The conversion list's first capacity and growth.
inline constexpr NamedListRules kConversionListRules = {8, ListGrowth::plus_eight};

}  // namespace svga
