// The importer table: routines the application registers so that ImportImage can read
// picture formats the library does not know itself. An importer takes (base name, byte
// offset of its own table entry, 4 x its index) and returns 0 when it has read the picture
// and listed it as an image by its own means, non-zero otherwise.
#pragma once

#include <cstdint>

#include "svga/core/graphics_state.h"

namespace svga {

/// ImportImage keeps this many characters of the name it is given.
inline constexpr int32_t kImportNameChars = 99;
/// ImportImage: no importer to call (an empty table entry, or none registered).
inline constexpr int32_t kImportNoImporter = -1;

/// Appends `importer` to the table. 0; 1 a null routine; 2 the table holds 10 already.
int32_t RegisterImageImporter(ImageImporter importer);

/// Calls each registered importer in turn with the name cut to 99 characters and at its
/// first "." until one returns 0, which gives 0. -1 for a null name or when there is no
/// importer to call; otherwise the last importer's result.
int32_t ImportImage(const char* name);

}  // namespace svga
