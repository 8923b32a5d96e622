// The one decoder of glyph codes the six glyph routines share. It walks the codes of one
// glyph, keeps the pen (cell column and row, the linear offset of the pen's row) and the
// layer, and hands every run of drawn pixels to a sink:
//   sink.beginLayer(layer)            a layer starts (layer 0 before the first code)
//   sink.span(offset, px, py, count)  `count` pixels from linear offset `offset`, which is
//                                     cell column px of cell row py
// Clipped decoding hands over only the part of a run inside the view and passes over the
// rest of a layer once the pen has gone below the view.
#pragma once

#include <algorithm>
#include <cstdint>

#include "svga/core/font_record.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/pixel_address.h"

namespace svga::glyph_decoder {

inline constexpr uint8_t kFirstSkip = 0x40;
inline constexpr uint8_t kFirstNextRowDraw = 0x80;
inline constexpr uint8_t kFirstMoveDown = 0xC0;
inline constexpr uint8_t kFirstNextLayer = 0xD0;
inline constexpr uint8_t kFirstEnd = 0xE0;

// The glyph's codes, or null for an index without a glyph.
inline const uint8_t* CodesOf(const Font* font, uint32_t glyph) {
  if (font == nullptr || glyph >= font->glyph_count) return nullptr;
  return font_record::GlyphCodes(font, glyph);
}

inline int32_t At(uint32_t row, int32_t px) {
  return static_cast<int32_t>(row + static_cast<uint32_t>(px));
}

template <bool kClip, typename Sink>
void Decode(const uint8_t* code, int32_t cell_x, int32_t cell_y, Sink& sink) {
  // Offsets wrap as 32-bit values, as PixelOffset does, whatever rows a glyph moves down.
  const uint32_t bpr_step = static_cast<uint32_t>(gs.bpr);
  const uint32_t origin = static_cast<uint32_t>(PixelOffset(cell_x, cell_y));
  const int32_t view_x1 = gs.viewx1, view_x2 = gs.viewx2;
  const int32_t view_y1 = gs.viewy1, view_y2 = gs.viewy2;
  int32_t layer = 0;
  int32_t px = 0;
  int32_t py = 0;
  uint32_t row = origin;
  sink.beginLayer(0);
  for (;;) {
    uint32_t c = *code++;
    if (c < kFirstMoveDown) {
      if (c >= kFirstNextRowDraw) {
        ++py;
        row += bpr_step;
        px = 0;
        c -= kFirstNextRowDraw;
      } else if (c >= kFirstSkip) {
        px += static_cast<int32_t>(c & 0x3F) + 1;
        continue;
      }
      px += static_cast<int32_t>(c & 0x0F);
      const int32_t count = 1 << (c >> 4);
      if constexpr (kClip) {
        const int32_t y = cell_y + py;
        if (y > view_y2) {
          // Below the view: nothing more of this layer can show.
          while (*code < kFirstNextLayer) ++code;
        } else if (y >= view_y1) {
          const int32_t first = cell_x + px;
          const int32_t from = std::max(first, view_x1);
          const int32_t to = std::min(first + count - 1, view_x2);
          if (from <= to) {
            const int32_t skipped = from - first;
            sink.span(At(row, px + skipped), px + skipped, py, to - from + 1);
          }
        }
      } else {
        sink.span(At(row, px), px, py, count);
      }
      px += count;
    } else if (c < kFirstNextLayer) {
      const int32_t rows = static_cast<int32_t>(c & 0x0F) + 1;
      py += rows;
      row += static_cast<uint32_t>(rows) * bpr_step;
      px = 0;
    } else if (c < kFirstEnd) {
      if (++layer >= kFontLayers) return;
      px = 0;
      py = 0;
      row = origin;
      sink.beginLayer(layer);
    } else {
      return;
    }
  }
}

}  // namespace svga::glyph_decoder
