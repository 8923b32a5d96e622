// The cursor's images: the built-in arrow converted to the screen's depth, and the
// background tile.
#pragma once

#include <cstdint>

#include "svga/core/image_record.h"

namespace svga {

inline constexpr char kMouseImageName[] = "%MOUSEIM";
inline constexpr char kMouseTileName[] = "%MOUSEBG";

// Lists "%MOUSEIM": the arrow in color_bits with the current palette, its background
// (the last pixel's colour) turned to 0. False (nothing left listed) when it cannot be made.
bool MakeBuiltInCursor();

// The page-lock length of an image block: pixel count + 21, as for every locked image.
uint32_t ImageLockLength(const ImageRecord* image);
void LockImage(const ImageRecord* image);
void UnlockImage(const ImageRecord* image);

}  // namespace svga
