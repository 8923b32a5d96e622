// ".pal" files: the 1024 bytes of a Palette, entry 0 first, each entry red, green, blue,
// flags; no header, no magic.
#pragma once

#include <cstddef>

#include "svga/core/palette_types.h"

namespace svga {

/// The extension of palette files.
inline constexpr char kPaletteExtension[] = ".pal";
/// SavePalette keeps this much of the directory it is given.
inline constexpr int kSaveDirectoryChars = 240;

/// The file name GetPalette looks for: the name's first 8 characters (those before a
/// ".pal" it already ends with, in any letter case, which is then kept as given) and
/// ".pal". False when it does not fit into `file_bytes`.
bool PaletteFileName(const char* name, char* file, std::size_t file_bytes);

/// Loads the ".pal" file of `name`: from the current directory, then from the first search
/// directory. The block (the caller's), or null when no file of exactly 1024 bytes is found.
Palette* LoadPaletteFile(const char* name);

/// Writes the listed palette `name` to: the directory cut to 240 characters, a "/" unless
/// it ends with one (nothing when the directory is null), the name up to its first ".",
/// and ".pal". The file is created or truncated. 0; 2 the name is null, the list is empty or
/// the name is not listed; 4 the file cannot be created or written whole (a partly written
/// file is removed).
int SavePalette(const char* name, const char* directory);

}  // namespace svga
