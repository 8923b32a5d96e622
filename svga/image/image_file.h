// ".xyb" files: exactly one ImageRecord (the 20-byte header, the pixels and the trailing
// byte of the depths 8, 15, 16 and 24), no further header or magic. The image's palette
// travels beside it as a ".pal" file named after its palette name.
//
// A file comes from outside, so the reader believes nothing it says: a file shorter than
// a header, a negative width or height, a depth that is not one of the six, a record size
// beyond what a block can hold, a file size other than the record size, or (depths 4 and
// 8) a palette name without its terminator is refused: the loader gives null, writes one
// line to the report log (when it is on) and leaves every list as it was.
#pragma once

#include <cstddef>
#include <cstdint>

#include "svga/core/image_record.h"

namespace svga {

/// The extension of image files.
inline constexpr char kImageExtension[] = ".xyb";

/// The file name an image name loads: its first 8 characters (those before a ".xyb" it
/// already ends with, in any letter case, which is kept as given) and ".xyb". False when
/// the name is null or the result does not fit.
bool ImageFileName(const char* name, char* file, std::size_t file_bytes);

/// Reads the ".xyb" file of `name` (the current directory, then the two search
/// directories) into a new block of record size + 4 bytes (the caller's). Null when there
/// is no such file, it is refused, or memory runs out.
ImageRecord* LoadImageFile(const char* name);

/// Writes the listed image `name` to: the directory and a "/" unless it ends with one
/// (nothing for a null directory), the name, and ".xyb" unless the path ends with it; then,
/// for depths 4 and 8, SavePalette of its palette name into the same directory (best
/// effort: an unlisted palette is simply not written). 0; 2 name null or the list empty;
/// 4 the file cannot be created or written whole (a partial file is removed); 5 not listed.
int32_t SaveImage(const char* name, const char* directory);

}  // namespace svga
