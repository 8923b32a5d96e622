// The PaletteList: named palettes, loaded on demand from ".pal" files and owned by the
// list, and the current palette (the one last selected into the DAC by name).
//
// Names compare without regard to the case of A-Z over 8 characters; an entered name
// keeps its first 8 characters. Results: 0 success, then the failures listed per
// operation.
#pragma once

#include <cstdint>

#include "svga/core/palette_types.h"

namespace svga {

/// List index of the first entry called `name`, or -1.
int32_t FindPalette(const char* name);

/// The listed palette called `name`; an unlisted name loads its ".pal" file (the current
/// directory, then the first search directory) and enters it. Null when the name is null,
/// no file of exactly 1024 bytes is found, or memory runs out (the list is then as it was).
Palette* GetPalette(const char* name);

/// Removes the entry called `name` (cut to 19 characters and at its first "."), freeing
/// its block when no other entry refers to it. When the cut name is the current palette's
/// name, or the freed block is the current palette, the current palette becomes none; the
/// DAC is not touched.
void UnloadPalette(const char* name);

/// all != 0: removes every entry and frees the list. all == 0: removes every entry except
/// the library's own ("%" names).
void UnloadPalettes(int all);

/// Enters a block the caller made (not copied; the list owns it from now on) under the
/// name cut to 19 characters and at its first ".". 0; 2 an argument is null; 3 out of
/// memory; 6 the name is already listed.
int RegisterPalette(Palette* palette, const char* name);

/// 0; 1 the new name is already listed; 2 an argument is null, there is no list, or the
/// old name is not listed. The current palette's name stays as it is.
int RenamePalette(const char* old_name, const char* new_name);

/// Enters a new palette whose every entry is PAL_UNSET (components 0). 0; 1 the name is
/// already listed; 2 the name is null; 3 out of memory (nothing entered).
int CreatePalette(const char* name);

/// A new palette `new_name` holding the 1024 bytes of `source_name`, flags included.
/// 0; 1 the new name is already listed; 2 an argument is null, there is no list, or the
/// source is not listed; 3 out of memory.
int CopyPalette(const char* source_name, const char* new_name);

/// Makes GetPalette(name) the current palette under the name as given (cut to 19
/// characters) and loads it into the DAC. 0; 2 no such palette (current palette unchanged).
int SelectPalette(const char* name);

/// Forgets the current palette (pointer null, name empty). The palette stays listed.
void ClearCurrentPalette();

/// Makes `palette` current under `name` without touching the DAC.
void MakeCurrentPalette(Palette* palette, const char* name);

}  // namespace svga
