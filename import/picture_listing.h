// What the picture importers share: finding the file, and listing a decoded picture with
// its palette.
#pragma once

#include <cstddef>
#include <cstdint>

#include "svga/svga.h"

namespace svga::picture {

/// Largest width and height of an image record (the header holds them minus one as
/// signed 16-bit values).
inline constexpr int64_t kMaxSide = 32768;

/// Reads "<base><extension>" as a data file into a new block (std::free). Null when it
/// cannot be read.
uint8_t* LoadPictureFile(const char* base_name, const char* extension, std::size_t& size);

/// The list name for a base name: what follows its last "/" or "\".
const char* ImageNameOf(const char* base_name);

/// True when the name can be entered in the image list (non-null, not listed).
bool ImageNameFree(const char* name);

/// A new palette block (std::malloc) with every entry unset and black.
Palette* NewUnsetPalette();

/// Lists `image` under `name` and, for depths 4 and 8, `palette` beside it under the
/// image's name (or a UniqueName one when that palette name is taken), writing the
/// palette name into the image. Takes both blocks in every case (frees them on failure).
/// kPictureDone, kPictureNameTaken or kPictureNoMemory; on failure nothing is listed.
int32_t ListPicture(ImageRecord* image, Palette* palette, const char* name);

}  // namespace svga::picture
