// "PC_STD": the VGA BIOS default palette of the 256-colour mode, each 6-bit level v kept
// as 4v + 2, all flags 0.
#pragma once

#include "svga/core/palette_types.h"

namespace svga {

/// The name of the standard palette every mode set brings.
inline constexpr char kStandardColormapName[] = "PC_STD";

/// The built-in table.
const Palette& StandardColormap();

/// Enters (or reuses) "PC_STD", fills it with the built-in table and makes it the current
/// palette. The DAC is not touched; SetS8Mode selects the palette afterwards.
void ImportStandardColormap();

}  // namespace svga
