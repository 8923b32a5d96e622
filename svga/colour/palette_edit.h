// Editing palettes in memory: entries, flag bits and the two generators. These work on
// any palette block, listed or the caller's own.
#pragma once

#include "svga/core/palette_types.h"

namespace svga {

/// Stores the components, each clamped to 0..255, into entry `index` (low 8 bits) and
/// clears its PAL_UNSET; other flag bits stay. Null palette: nothing.
void SetPaletteEntry(Palette* palette, int index, int red, int green, int blue);

// flags |= bits (Set) or flags &= ~bits (Clear) for every index from max(first, 0) to
// min(last, 255). 0; 1 when the palette is null.
/// Sets `bits` in the flags of entries first..last.
int SetPaletteFlags(Palette* palette, int first, int last, int bits);
/// Clears `bits` in the flags of entries first..last.
int ClearPaletteFlags(Palette* palette, int first, int last, int bits);
// The same on GetPalette(name), which may load it.
/// SetPaletteFlags on the palette `name`.
int SetPaletteFlagsByName(const char* name, int first, int last, int bits);
/// ClearPaletteFlags on the palette `name`.
int ClearPaletteFlagsByName(const char* name, int first, int last, int bits);

/// Entry 0 a dark gray (2, 2, 2), entry 1 a near white (254, 254, 254), entries 2..253 a
/// 6 x 7 x 6 colour cube (red outermost, blue innermost), flags 0. Entries 254 and 255
/// are left as they were. Null: nothing.
void MakeCubePalette(Palette* palette);

/// Every entry red, green, blue from the library's random generator (range 256), in
/// that order, flags 0. Null: nothing.
void MakeRandomPalette(Palette* palette);

}  // namespace svga
