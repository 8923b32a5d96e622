// Validating a font block before anything draws from it, and building its width table.
//
// A font from a file is untrusted: the loader refuses a block whose magic is wrong, that is
// smaller than its header and offset table, whose glyph offsets or codes run outside the
// block (a glyph must end with an end code inside it), whose glyphs change layer more than
// 32 times or draw in a layer past the 32nd, or draw outside the cell. A block that passes
// can be decoded by every glyph routine without reading past its end, and each glyph stays
// inside columns 0..cell_width - 1 and rows 0..cell_height of its cell.
#pragma once

#include <cstdint>

#include "svga/core/font_record.h"

namespace svga {

/// ValidateFont results.
inline constexpr int32_t kFontValid = 0;
/// No memory for the width table.
inline constexpr int32_t kFontNoMemory = -1;
/// The block does not begin with "SFT".
inline constexpr int32_t kFontBadMagic = -2;
/// A null font.
inline constexpr int32_t kFontNull = -3;
/// The block is smaller than its header and glyph offset table.
inline constexpr int32_t kFontTruncated = -4;
/// A glyph draws beyond cell_width.
inline constexpr int32_t kFontTooWide = -5;
/// A glyph draws below row cell_height.
inline constexpr int32_t kFontTooHigh = -6;
/// A glyph's offset or codes lie outside the block, or it has no end code.
inline constexpr int32_t kFontCodesOutside = -7;
/// A glyph changes layer more than 32 times or draws in a layer past the 32nd.
inline constexpr int32_t kFontTooManyLayers = -8;

/// Checks the block (block_size must hold its size in bytes, width_table be null or a table
/// this library built, which is replaced) and builds its width table:
/// each glyph's largest x at the end of a draw. 0 or one of the results above; on failure
/// no width table is left.
int32_t ValidateFont(Font* font);

}  // namespace svga
