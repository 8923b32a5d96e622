/*
 * Answers width questions by one route: reject a font without a width table, turn the character
 * into a glyph index, then read that table or the fixed cell width. The string forms add up
 * CharAdvance one character at a time, and the forms without a font argument pass on
 * gs.current_font.
 */
#include "svga/text/font_widths.h"

#include "svga/core/graphics_state.h"

namespace svga {
namespace {

bool Usable(const Font* font) { return font != nullptr && font->width_table != nullptr; }

// The glyph index of a character, or -1.
int32_t GlyphIndex(const Font* font, int32_t character) {
  // With first_char 32, character 65 is glyph 33, while character 31 gives -1 and is refused
  // below.
  const int32_t glyph = character - static_cast<int32_t>(font->first_char);
  return glyph >= 0 && glyph < font->glyph_count ? glyph : -1;
}

bool Proportional(const Font* font) { return (font->flags & kFontProportional) != 0; }

}  // namespace

int32_t GlyphWidth(const Font* font, int32_t character) {
  if (!Usable(font)) return -1;
  const int32_t glyph = GlyphIndex(font, character);
  if (glyph < 0) return -1;
  return Proportional(font) ? font->width_table[glyph] : font->cell_width;
}

int32_t CharAdvance(const Font* font, int32_t character) {
  if (!Usable(font)) return -1;
  const int32_t glyph = GlyphIndex(font, character);
  if (glyph < 0) return -1;
  if (!Proportional(font)) return font->cell_width + font->spacing;
  const int32_t width = font->width_table[glyph];
  return width > 0 ? width + font->spacing : font->blank_width;
}

int32_t FontTextWidthN(const Font* font, const char* text, int32_t n) {
  if (!Usable(font) || text == nullptr) return -1;
  int32_t width = 0;
  for (int32_t i = 0; i < n && text[i] != '\0'; ++i) {
    // The cast keeps bytes from 128 up positive where char is signed, so they can reach their
    // glyphs.
    width += CharAdvance(font, static_cast<uint8_t>(text[i]));
  }
  return width;
}

int32_t FontTextWidth(const Font* font, const char* text) {
  return FontTextWidthN(font, text, INT32_MAX);
}

int32_t TextWidth(const char* text) { return FontTextWidth(gs.current_font, text); }

int32_t TextWidthN(const char* text, int32_t n) { return FontTextWidthN(gs.current_font, text, n); }

}  // namespace svga
