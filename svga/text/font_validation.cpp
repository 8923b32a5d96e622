#include "svga/text/font_validation.h"

#include <algorithm>
#include <cstdlib>

#include "svga/text/font_list.h"

namespace svga {
namespace {

struct GlyphScan {
  int32_t result = kFontValid;
  int32_t width = 0;
};

// Walks one glyph's codes from `at` to its end code, never past `end`: the pen, the layer
// changes and the widest draw.
GlyphScan ScanGlyph(const uint8_t* at, const uint8_t* end, int32_t cell_width,
                    int32_t cell_height) {
  GlyphScan scan;
  int32_t x = 0;
  int32_t y = 0;
  int32_t layer_changes = 0;
  for (;;) {
    if (at >= end) return {kFontCodesOutside, 0};
    const uint32_t c = *at++;
    if (c >= 0xE0) return scan;
    if (c >= 0xD0) {
      if (++layer_changes > kFontLayers) return {kFontTooManyLayers, 0};
      x = 0;
      y = 0;
    } else if (c >= 0xC0) {
      x = 0;
      y += static_cast<int32_t>(c & 0x0F) + 1;
    } else if (c >= 0x40 && c < 0x80) {
      x += static_cast<int32_t>(c & 0x3F) + 1;
    } else {
      if (c >= 0x80) {
        ++y;
        x = 0;
      }
      if (layer_changes >= kFontLayers) return {kFontTooManyLayers, 0};
      x += static_cast<int32_t>(c & 0x0F) + (1 << ((c >> 4) & 3));
      if (x > cell_width) return {kFontTooWide, 0};
      if (y > cell_height) return {kFontTooHigh, 0};
      scan.width = std::max(scan.width, x);
    }
    // Skips and moves alone reach no pixel, but an endless walk right or down would
    // overflow the pen: nothing a valid glyph does.
    if (x > 0xFFFF || y > 0xFFFF) return {x > 0xFFFF ? kFontTooWide : kFontTooHigh, 0};
  }
}

}  // namespace

int32_t ValidateFont(Font* font) {
  if (font == nullptr) return kFontNull;
  if (BadFont(font)) return kFontBadMagic;
  const uint64_t size = font->block_size;
  if (size < kFontHeaderBytes) return kFontTruncated;
  const uint64_t codes_start = font_record::CodesStart(font);
  if (size < codes_start) return kFontTruncated;
  const uint8_t* bytes = font_record::Bytes(font);
  const uint8_t* end = bytes + size;

  auto* widths = static_cast<uint8_t*>(std::malloc(std::max<size_t>(font->glyph_count, 1)));
  if (widths == nullptr) return kFontNoMemory;
  for (uint32_t g = 0; g < font->glyph_count; ++g) {
    const uint64_t start = codes_start + font_record::GlyphOffset(font, g);
    const GlyphScan scan = start >= size
                               ? GlyphScan{kFontCodesOutside, 0}
                               : ScanGlyph(bytes + start, end, font->cell_width, font->cell_height);
    if (scan.result != kFontValid) {
      std::free(widths);
      return scan.result;
    }
    widths[g] = static_cast<uint8_t>(scan.width);
  }
  std::free(font->width_table);
  font->width_table = widths;
  return kFontValid;
}

}  // namespace svga
