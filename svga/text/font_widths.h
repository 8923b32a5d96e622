// How wide glyphs and texts are: the width table of a proportional font or the cell width
// of a fixed one, plus the font's spacing.
//
// A font without a width table (never validated) counts as no font: -1.
#pragma once

#include <cstdint>

#include "svga/core/font_record.h"

namespace svga {

/// The glyph's width (width table, or cell_width for a fixed font); -1 for no font or a
/// character without a glyph.
int32_t GlyphWidth(const Font* font, int32_t character);

/// How far the pen moves for the character: a proportional glyph of width w > 0 moves
/// w + spacing, one of width 0 blank_width; a fixed font cell_width + spacing. -1 for no
/// font or a character without a glyph.
int32_t CharAdvance(const Font* font, int32_t character);

/// The sum of CharAdvance over the text (a character without a glyph counts -1); -1 for no
/// font or no text.
int32_t FontTextWidth(const Font* font, const char* text);
/// The same over at most the first n characters.
int32_t FontTextWidthN(const Font* font, const char* text, int32_t n);

/// FontTextWidth with the current font; -1 when there is none.
int32_t TextWidth(const char* text);
/// FontTextWidthN with the current font; -1 when there is none.
int32_t TextWidthN(const char* text, int32_t n);

}  // namespace svga
