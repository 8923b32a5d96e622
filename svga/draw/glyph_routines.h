// The glyph routines of the SVGA256 set: one glyph of a Font decoded onto the screen, into
// the screen cache, solid per layer or coloured from a tiled pattern image.
//
// The colour forms take x in bits 0-15 and a colour index in bits 16-23 of x_colour, y in
// bits 0-15 and a colour mode in bits 16-23 of y_mode. Each layer gets one palette index:
//   mode 0       the layer's PackedRGB through the current conversion table
//   mode 1       the colour index's palette entry scaled by the layer's intensity / 256,
//                then through the conversion table
//   mode 2 up    the colour index itself
// Without a conversion table (or palette) modes 0 and 1 use the colour index.
//
// The pattern forms take x and y as plain integers; the pixel at pen (px, py) of the cell
// is pattern pixel ((origin_x mod W + px) mod W, (origin_y mod H + py) mod H), remainders
// taken non-negative, copied without conversion.
//
// A glyph index at or beyond glyph_count draws nothing. The unclipped forms rely on the
// cell (cell_width x cell_height + 1 rows, which a validated glyph stays inside) lying in
// the view; the clipped and cache forms draw exactly the glyph pixels inside the view. No
// form draws in a layer past the 32nd.
#pragma once

#include <cstdint>

#include "svga/core/font_record.h"

namespace svga::svga256 {

/// One glyph, its cell inside the view.
int32_t drawGlyph(int32_t x_colour, int32_t y_mode, uint32_t glyph, const Font* font);
/// One glyph clipped to the view.
int32_t drawGlyphClipped(int32_t x_colour, int32_t y_mode, uint32_t glyph, const Font* font);
/// One glyph coloured from a pattern, its cell inside the view; returns 0.
int32_t drawGlyphPattern(int32_t x, int32_t y, uint32_t glyph, const GlyphPattern* pattern);
/// One glyph coloured from a pattern, clipped to the view; returns 0.
int32_t drawGlyphPatternClipped(int32_t x, int32_t y, uint32_t glyph, const GlyphPattern* pattern);
/// One glyph into the screen cache, clipped to the view; nothing while the cache is off.
int32_t cacheGlyph(int32_t x_colour, int32_t y_mode, uint32_t glyph, const Font* font);
/// One pattern glyph into the screen cache, clipped; nothing while the cache is off.
int32_t cacheGlyphPattern(int32_t x, int32_t y, uint32_t glyph, const GlyphPattern* pattern);

/// The palette index a glyph layer is drawn in for a colour index and colour mode.
uint8_t GlyphLayerColour(const Font* font, int32_t layer, uint8_t colour, int32_t mode);

}  // namespace svga::svga256
