// The VGA DAC, driven as a 6-bit DAC: a palette component c goes out as c >> 2, and a
// DAC value v read back is kept as 4v + 2, so DAC -> palette -> DAC gives v again.
// Palette indexes take their low 8 bits.
#pragma once

#include "svga/core/palette_types.h"

namespace svga {

inline constexpr uint16_t kDacReadIndexPort =
    0x3C7;  ///< DAC read index: the register the data port reads next
inline constexpr uint16_t kDacWriteIndexPort =
    0x3C8;  ///< DAC write index: the register the data port writes next
inline constexpr uint16_t kDacDataPort = 0x3C9;  ///< DAC data: red, green and blue in turn

/// Fade levels are 16.16 fractions: 0 shows `from`, 65536 shows `to`.
inline constexpr int kFadeLevelFull = 65536;

/// Reads all 256 DAC registers into `palette` (4v + 2, flags 0). Null: nothing.
void ReadDacPalette(Palette* palette);

/// Programs one DAC register from 8-bit components (clamped to 0..255).
void SetDacColour(int index, int red, int green, int blue);

/// Programs DAC register `index` from that entry of `palette`, whatever its flags.
void LoadDacEntry(const Palette* palette, int index);

/// With a current palette: SetPaletteEntry on it, and the DAC register gets the same
/// colour. Without one: nothing at all.
void SetColour(int index, int red, int green, int blue);

/// Programs every entry without PAL_UNSET; the others' registers are not touched.
void LoadDacPalette(const Palette* palette);

/// Shows the mix (1 - level) x from + level x to (level clamped to 0..65536). A null
/// palette stands for black; when both are given, entries that are PAL_UNSET or
/// PAL_RESERVED in `to` are left alone. Both null: nothing.
void FadePalette(const Palette* from, const Palette* to, int level);

}  // namespace svga
