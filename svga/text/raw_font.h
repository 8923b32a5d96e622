// Importing a raw bitmap font (glyph after glyph, each h rows of w / 8 bytes, the most
// significant bit leftmost: a VGA character generator dump) as a one-bit image.
#pragma once

#include <cstdint>

#include "svga/core/image_record.h"

namespace svga {

/// Reads `count` glyphs of w x h pixels from `offset` of the data file `name` into a new
/// listed one-bit image (0 bits white, 1 bits black) of columns x rows cells, columns the
/// largest i with i * i <= count and rows max(columns + 1, what count needs); glyph k lies
/// in cell (k mod columns, k div columns). Null when the file is missing or shorter than
/// the glyphs, w is not a positive multiple of 8, h or count is not positive, or the image
/// cannot be made.
ImageRecord* ImportRawFont(const char* name, int32_t offset, int32_t glyph_width,
                           int32_t glyph_height, int32_t count);

}  // namespace svga
