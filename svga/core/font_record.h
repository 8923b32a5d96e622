// The Font block: a ".sft" file as it was read, one heap block (malloc), and the record the
// pattern glyph routines take.
//
//   offset 0    3 bytes        "SFT"
//   offset 4    u16            glyph_count
//   offset 6    u16            flags: bit 0 proportional
//   offset 8    u16, u16       cell_width, cell_height
//   offset 12   u16            first_char: character code of glyph 0
//   offset 14   s8, u8         spacing (added to every advance), blank_width
//   offset 16   u32            zero in the file
//   offset 20   32 x u32       layer values: bits 0-23 a PackedRGB, bits 24-31 an intensity
//   offset 148  (in memory)    the block's size and the width table the loader builds;
//                              the file's bytes there are not interpreted
//   offset 256  count x u32    glyph offsets, counted from the end of this table
//   then                       the glyph codes
//
// Host pointers are 8 bytes, so the width table's pointer sits in the header's free area
// beside the block size, not in the 4-byte field at offset 16.
//
// Glyph codes, read in order from the pen at the cell's top-left corner, layer 0:
//   00-3F  00ss kkkk  skip k, then draw 2^s pixels of the layer's colour
//   40-7F  01nn nnnn  skip n + 1
//   80-BF  10ss kkkk  pen to the next row's left edge, then skip k and draw 2^s
//   C0-CF  1100 nnnn  pen down n + 1 rows, to the left edge
//   D0-DF  1101 xxxx  next layer: pen back to the top-left corner
//   E0-FF  111x xxxx  end of the glyph
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "svga/core/named_list.h"

namespace svga {

struct ImageRecord;

/// Number of colour layers a glyph may draw in.
inline constexpr int32_t kFontLayers = 32;
/// Bytes of the header before the glyph offset table.
inline constexpr int32_t kFontHeaderBytes = 256;
/// Flags bit 0: the font is proportional (advances from the width table).
inline constexpr uint16_t kFontProportional = 0x0001;

/// The font block's header; the glyph offsets and codes follow it in the same block.
struct Font {
  char magic[3];                      ///< "SFT"
  uint8_t version;                    ///< not interpreted
  uint16_t glyph_count;               ///< number of glyphs
  uint16_t flags;                     ///< bit 0: proportional
  uint16_t cell_width;                ///< glyph cell width in pixels
  uint16_t cell_height;               ///< glyph cell height in pixels
  uint16_t first_char;                ///< character code of glyph 0
  int8_t spacing;                     ///< added to every character advance
  uint8_t blank_width;                ///< advance of a width-0 glyph in a proportional font
  uint32_t file_width_table;          ///< zero in the file; not used in memory
  uint32_t layer_value[kFontLayers];  ///< PackedRGB in bits 0-23, intensity in bits 24-31
  uint32_t block_size;                ///< in memory: bytes of the whole block (set by the loader)
  uint8_t* width_table;               ///< in memory: glyph_count widths built by ValidateFont
  uint8_t unused[96];                 ///< not interpreted
};
static_assert(sizeof(Font) == kFontHeaderBytes);
static_assert(offsetof(Font, glyph_count) == 4 && offsetof(Font, spacing) == 14);
static_assert(offsetof(Font, layer_value) == 20 && offsetof(Font, block_size) == 148);
static_assert(std::endian::native == std::endian::little, "the block is read as little-endian");

/// The fourth argument of the pattern glyph routines.
struct GlyphPattern {
  const Font* font;          ///< the font
  const ImageRecord* image;  ///< an 8-bit image, tiled under the glyph
  int32_t origin_x;          ///< pattern column at the cell's left edge (modulo its width)
  int32_t origin_y;          ///< pattern row at the cell's top edge (modulo its height)
};

/// Font names keep 8 characters.
inline constexpr int kFontNameChars = 8;
/// The font list: (name, Font) entries.
using FontList = NamedList<Font, kFontNameChars>;
/// The font list starts with room for 4 entries and grows by half when full.
inline constexpr NamedListRules kFontListRules = {4, ListGrowth::plus_half};
/// The current and second font keep 12 characters of their names.
inline constexpr int kSelectedFontNameChars = 12;

/// Reading a font block: its bytes, offset table, glyph codes and width table.
namespace font_record {

/// The block's bytes.
inline const uint8_t* Bytes(const Font* font) { return reinterpret_cast<const uint8_t*>(font); }
/// Byte offset of the first glyph code (the end of the offset table).
inline uint32_t CodesStart(const Font* font) {
  return static_cast<uint32_t>(kFontHeaderBytes) + 4u * font->glyph_count;
}
/// The offset-table entry of glyph g (g < glyph_count).
inline uint32_t GlyphOffset(const Font* font, uint32_t glyph) {
  const uint8_t* at = Bytes(font) + kFontHeaderBytes + 4 * glyph;
  return uint32_t{at[0]} | (uint32_t{at[1]} << 8) | (uint32_t{at[2]} << 16) |
         (uint32_t{at[3]} << 24);
}
/// The first code of glyph g (g < glyph_count), trusting a validated font.
inline const uint8_t* GlyphCodes(const Font* font, uint32_t glyph) {
  return Bytes(font) + CodesStart(font) + GlyphOffset(font, glyph);
}

}  // namespace font_record
}  // namespace svga
