// Strings of a font on the screen through the glyph routines of the routine set, in seven
// colour styles, each for a given font (DrawFontText...) and for the current font
// (DrawText...):
//   Text              every layer in its own PackedRGB (colour mode 0), background untouched
//   TextOpaque        the same over a filled background
//   TextColour        one colour index for every layer (mode 2)
//   TextColourOpaque  the same over a filled background
//   TextShaded        the colour's palette entry scaled by each layer's intensity (mode 1)
//   TextPattern       pixels from a tiled 8-bit image that runs on from glyph to glyph
//   TextPatternFixed  the same, every glyph with the pattern at the same origin
//
// Every form returns the x position after the last character drawn; 0 when the text lies
// wholly above, below or right of the view; -1 for a null text or font (or one never
// validated) or an empty glyph routine slot; -2 (pattern forms) for a pattern whose bits
// per pixel differ from color_bits. Cells wholly inside the view go through the fast
// routine of the pair, the others through the clipping one; with lib_flags bit 1 the
// glyphs go into the screen cache, which is flushed at the end.
#pragma once

#include <cstdint>

#include "svga/core/font_record.h"
#include "svga/core/image_record.h"

namespace svga {

/// Text in the layers' own colours.
int32_t DrawFontText(const Font* font, int32_t x, int32_t y, const char* text);
/// Text in the layers' own colours over a background filled with `background`.
int32_t DrawFontTextOpaque(const Font* font, int32_t x, int32_t y, const char* text,
                           int32_t background);
/// Text in one colour index.
int32_t DrawFontTextColour(const Font* font, int32_t x, int32_t y, const char* text,
                           int32_t colour);
/// Text in one colour index over a filled background.
int32_t DrawFontTextColourOpaque(const Font* font, int32_t x, int32_t y, const char* text,
                                 int32_t colour, int32_t background);
/// Text in shades of one colour: its palette entry scaled by each layer's intensity.
int32_t DrawFontTextShaded(const Font* font, int32_t x, int32_t y, const char* text,
                           int32_t colour);
/// Text coloured from a tiled pattern whose origin runs on with the text.
int32_t DrawFontTextPattern(const Font* font, int32_t x, int32_t y, const char* text,
                            const ImageRecord* pattern, int32_t pattern_x, int32_t pattern_y);
/// Text coloured from a tiled pattern at the same origin in every glyph.
int32_t DrawFontTextPatternFixed(const Font* font, int32_t x, int32_t y, const char* text,
                                 const ImageRecord* pattern, int32_t pattern_x, int32_t pattern_y);

/// DrawFontText with the current font.
int32_t DrawText(int32_t x, int32_t y, const char* text);
/// DrawFontTextOpaque with the current font.
int32_t DrawTextOpaque(int32_t x, int32_t y, const char* text, int32_t background);
/// DrawFontTextColour with the current font.
int32_t DrawTextColour(int32_t x, int32_t y, const char* text, int32_t colour);
/// DrawFontTextColourOpaque with the current font.
int32_t DrawTextColourOpaque(int32_t x, int32_t y, const char* text, int32_t colour,
                             int32_t background);
/// DrawFontTextShaded with the current font.
int32_t DrawTextShaded(int32_t x, int32_t y, const char* text, int32_t colour);
/// DrawFontTextPattern with the current font.
int32_t DrawTextPattern(int32_t x, int32_t y, const char* text, const ImageRecord* pattern,
                        int32_t pattern_x, int32_t pattern_y);
/// DrawFontTextPatternFixed with the current font.
int32_t DrawTextPatternFixed(int32_t x, int32_t y, const char* text, const ImageRecord* pattern,
                             int32_t pattern_x, int32_t pattern_y);

}  // namespace svga
