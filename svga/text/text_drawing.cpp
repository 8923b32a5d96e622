/*
 * Draws a string glyph by glyph for all the text styles. Each public form packs its choices into a
 * TextStyle and hands it to DrawStyled, which checks the font and routine slots, skips characters
 * left of the view, fills any background and then picks a fast or clipping routine for each cell.
 * The view, the routine table, the colour depth and the current font come from the shared gs
 * state. In cached mode, space must be reserved before the glyphs go out and the cache flushed
 * after them.
 */
#include "svga/text/text_drawing.h"

#include <algorithm>
#include <cstring>

#include "svga/colour/conversion_list.h"
#include "svga/core/flags.h"
#include "svga/core/geometry.h"
#include "svga/core/graphics_state.h"
#include "svga/text/font_widths.h"

namespace svga {
namespace {

constexpr int32_t kModeLayerColours = 0;
constexpr int32_t kModeShaded = 1;
constexpr int32_t kModeOneColour = 2;
// Outside the range 0 to 255 that the opaque forms mask their background to, so no real colour can
// be mistaken for it.
constexpr int32_t kNoBackground = -1;
constexpr int32_t kCacheFirstPage = 0;
constexpr int32_t kCacheLastPage = 1000;
constexpr int32_t kCacheTopUp = 10000;

// A non-null pattern selects the pattern routines, and mode and colour are then not used.
struct TextStyle {
  int32_t mode = kModeLayerColours;
  int32_t colour = 0;
  int32_t background = kNoBackground;
  const ImageRecord* pattern = nullptr;
  int32_t pattern_x = 0;
  int32_t pattern_y = 0;
  bool pattern_runs_on = false;
};

// Packs a coordinate into the low 16 bits and a colour or mode into bits 16 to 23. Pack(-3, 7)
// gives 0x0007FFFD: a negative coordinate keeps its 16-bit two's complement form and does not
// spill into the upper field.
int32_t Pack(int32_t low, int32_t high) {
  return static_cast<int32_t>((static_cast<uint32_t>(low) & 0xFFFF) |
                              ((static_cast<uint32_t>(high) & 0xFF) << 16));
}

uint8_t At(const char* text, size_t i) { return static_cast<uint8_t>(text[i]); }

// The glyph routines of the style: the screen pair, or the cache form for both.
struct GlyphPair {
  GlyphRoutine fast = nullptr;
  GlyphRoutine clipped = nullptr;
  GlyphPatternRoutine pattern_fast = nullptr;
  GlyphPatternRoutine pattern_clipped = nullptr;
};

// With the cache on, both members of each pair are the same routine, so the inside test in
// DrawStyled no longer changes what is called.
GlyphPair PairFor(bool cached) {
  const RoutineTable& table = gs.routines;
  if (cached)
    return {table.cacheGlyph, table.cacheGlyph, table.cacheGlyphPattern, table.cacheGlyphPattern};
  return {table.drawGlyph, table.drawGlyphClipped, table.drawGlyphPattern,
          table.drawGlyphPatternClipped};
}

// All refusals come before the first fill or reservation, so a negative result means nothing was
// drawn. The loops then share i and x: the skip loop leaves them at the first character that may
// show, and the background, the reservation and the drawing all start from there.
int32_t DrawStyled(const Font* font, int32_t x, int32_t y, const char* text,
                   const TextStyle& style) {
  if (font == nullptr || text == nullptr || font->width_table == nullptr) return -1;
  const bool cached = (gs.lib_flags & kLibTextCached) != 0;
  const GlyphPair pair = PairFor(cached);
  const bool patterned = style.pattern != nullptr;
  if (patterned ? (pair.pattern_fast == nullptr || pair.pattern_clipped == nullptr)
                : (pair.fast == nullptr || pair.clipped == nullptr)) {
    return -1;
  }
  if (style.background != kNoBackground && gs.routines.fillRect == nullptr) return -1;
  if (cached && (gs.routines.reserveCache == nullptr || gs.routines.flushCache == nullptr)) {
    return -1;
  }
  if (patterned && image_record::Depth(style.pattern) != gs.color_bits) return -2;
  // The layer colours of modes 0 and 1 go through the current palette's conversion table,
  // made the first time it is needed, as for images drawn in colour.
  if (!patterned && style.mode != kModeOneColour && gs.color_bits == 8 &&
      gs.current_conversion == nullptr) {
    gs.current_conversion = GetConversionTable(gs.current_palette_name, CCV_BUILD);
  }

  const int32_t cell_width = font->cell_width;
  const int32_t cell_height = font->cell_height;
  // Text starting left of the view is not refused here, since later characters may still reach it.
  if (y > gs.viewy2 || y + cell_height < gs.viewy1 || x > gs.viewx2) return 0;

  GlyphPattern pattern{font, style.pattern, style.pattern_x, style.pattern_y};
  // Moves the pen, and for a pattern that runs on moves its origin by the same amount, so the two
  // keep their distance. The fixed form leaves the origin where it was.
  auto advance = [&](int32_t by) {
    x += by;
    if (style.pattern_runs_on) pattern.origin_x += by;
  };

  // With viewx1 at 100 and cells 8 wide, a character at x 91 is skipped and one at 92 goes to the
  // drawing loop. Skipped characters still advance the pen and the pattern origin.
  size_t i = 0;
  for (; text[i] != '\0' && x + cell_width < gs.viewx1; ++i)
    advance(CharAdvance(font, At(text, i)));

  // The fill has to come before the glyphs or it would cover them. It spans the rest of the string
  // in one box, so the glyph routines need not know about a background.
  if (style.background != kNoBackground) {
    const int32_t x1 = x + FontTextWidth(font, text + i);
    const Rect16 box{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x1),
                     static_cast<int16_t>(y + cell_height - 1)};
    gs.routines.fillRect(&box, style.background);
  }

  const int32_t cell_area = cell_width * cell_height;
  int32_t room = 0;
  if (cached) {
    const size_t remaining = std::strlen(text + i);
    // The product is taken in 64 bits and capped, so a very long string cannot overflow the
    // request. Ten characters of an 8 by 16 cell ask for 1280.
    const int64_t wanted = int64_t{cell_area} * static_cast<int64_t>(remaining);
    room = gs.routines.reserveCache(kCacheFirstPage, kCacheLastPage,
                                    static_cast<int32_t>(std::min<int64_t>(wanted, INT32_MAX)));
  }

  // Stops at the first character starting right of the view, so the returned x can be short of the
  // full text width.
  for (; text[i] != '\0' && x <= gs.viewx2; ++i) {
    const uint8_t c = At(text, i);
    const uint32_t glyph = static_cast<uint32_t>(c) - font->first_char;
    // The far edges are tested at x + cell_width and y + cell_height because a validated glyph may
    // draw in row cell_height. With viewx2 at 319 and cells 8 wide, x 311 takes the fast routine
    // and x 312 the clipping one.
    const bool inside = x >= gs.viewx1 && x + cell_width <= gs.viewx2 && y >= gs.viewy1 &&
                        y + cell_height <= gs.viewy2;
    if (patterned) {
      (inside ? pair.pattern_fast : pair.pattern_clipped)(x, y, glyph, &pattern);
    } else {
      (inside ? pair.fast : pair.clipped)(Pack(x, style.colour), Pack(y, style.mode), glyph, font);
    }
    advance(CharAdvance(font, c));
    if (cached) {
      // Each glyph is charged a full cell whatever it really takes. With 300 left and a cell of
      // 128, two glyphs bring room to 44, less than a cell, so more is reserved before the next
      // one.
      room -= cell_area;
      if (room < cell_area)
        room = gs.routines.reserveCache(kCacheFirstPage, kCacheLastPage, kCacheTopUp);
    }
  }
  if (cached) gs.routines.flushCache();
  return x;
}

// Leaves pattern null, which is how DrawStyled knows to use the coloured glyph routines.
TextStyle Colours(int32_t mode, int32_t colour, int32_t background) {
  TextStyle style;
  style.mode = mode;
  style.colour = colour;
  style.background = background;
  return style;
}

// Background keeps its default of none, so patterned text leaves the pixels between its glyphs as
// they are.
TextStyle Patterned(const ImageRecord* pattern, int32_t pattern_x, int32_t pattern_y,
                    bool runs_on) {
  TextStyle style;
  style.pattern = pattern;
  style.pattern_x = pattern_x;
  style.pattern_y = pattern_y;
  style.pattern_runs_on = runs_on;
  return style;
}

}  // namespace

int32_t DrawFontText(const Font* font, int32_t x, int32_t y, const char* text) {
  return DrawStyled(font, x, y, text, Colours(kModeLayerColours, 0, kNoBackground));
}

int32_t DrawFontTextOpaque(const Font* font, int32_t x, int32_t y, const char* text,
                           int32_t background) {
  // The mask makes a background of -1 mean colour 255 rather than no background.
  return DrawStyled(font, x, y, text, Colours(kModeLayerColours, 0, background & 0xFF));
}

int32_t DrawFontTextColour(const Font* font, int32_t x, int32_t y, const char* text,
                           int32_t colour) {
  return DrawStyled(font, x, y, text, Colours(kModeOneColour, colour, kNoBackground));
}

int32_t DrawFontTextColourOpaque(const Font* font, int32_t x, int32_t y, const char* text,
                                 int32_t colour, int32_t background) {
  return DrawStyled(font, x, y, text, Colours(kModeOneColour, colour, background & 0xFF));
}

int32_t DrawFontTextShaded(const Font* font, int32_t x, int32_t y, const char* text,
                           int32_t colour) {
  return DrawStyled(font, x, y, text, Colours(kModeShaded, colour, kNoBackground));
}

int32_t DrawFontTextPattern(const Font* font, int32_t x, int32_t y, const char* text,
                            const ImageRecord* pattern, int32_t pattern_x, int32_t pattern_y) {
  // DrawStyled takes a null pattern as a request for coloured text, so it has to be refused here
  // or the text would appear in its layer colours.
  if (pattern == nullptr) return -1;
  return DrawStyled(font, x, y, text, Patterned(pattern, pattern_x, pattern_y, true));
}

int32_t DrawFontTextPatternFixed(const Font* font, int32_t x, int32_t y, const char* text,
                                 const ImageRecord* pattern, int32_t pattern_x, int32_t pattern_y) {
  if (pattern == nullptr) return -1;
  return DrawStyled(font, x, y, text, Patterned(pattern, pattern_x, pattern_y, false));
}

// With no current font, the null passes down to DrawStyled, which returns -1.
int32_t DrawText(int32_t x, int32_t y, const char* text) {
  return DrawFontText(gs.current_font, x, y, text);
}

int32_t DrawTextOpaque(int32_t x, int32_t y, const char* text, int32_t background) {
  return DrawFontTextOpaque(gs.current_font, x, y, text, background);
}

int32_t DrawTextColour(int32_t x, int32_t y, const char* text, int32_t colour) {
  return DrawFontTextColour(gs.current_font, x, y, text, colour);
}

int32_t DrawTextColourOpaque(int32_t x, int32_t y, const char* text, int32_t colour,
                             int32_t background) {
  return DrawFontTextColourOpaque(gs.current_font, x, y, text, colour, background);
}

int32_t DrawTextShaded(int32_t x, int32_t y, const char* text, int32_t colour) {
  return DrawFontTextShaded(gs.current_font, x, y, text, colour);
}

int32_t DrawTextPattern(int32_t x, int32_t y, const char* text, const ImageRecord* pattern,
                        int32_t pattern_x, int32_t pattern_y) {
  return DrawFontTextPattern(gs.current_font, x, y, text, pattern, pattern_x, pattern_y);
}

int32_t DrawTextPatternFixed(int32_t x, int32_t y, const char* text, const ImageRecord* pattern,
                             int32_t pattern_x, int32_t pattern_y) {
  return DrawFontTextPatternFixed(gs.current_font, x, y, text, pattern, pattern_x, pattern_y);
}

}  // namespace svga
