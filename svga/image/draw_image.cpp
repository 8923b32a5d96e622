/*
 * Draws an image record at a screen position by one of two routes. DrawImage first checks the
 * routine table and the image, then hands a record that already matches the screen to putImage.
 * Otherwise it settles the conversion table and the palette, and feeds the pixel stream with
 * colours that ImagePixelColour decodes one at a time. The routine table, current palette and
 * current conversion table are shared through gs.
 */
#include "svga/image/draw_image.h"

#include <algorithm>
#include <cstdint>

#include "svga/colour/conversion_list.h"
#include "svga/colour/palette_list.h"
#include "svga/core/geometry.h"
#include "svga/core/graphics_state.h"
#include "svga/files/name_helpers.h"
#include "svga/image/image_list.h"
#include "svga/image/image_records.h"

namespace svga {
namespace {

namespace ir = image_record;

int16_t ClampToShort(int64_t value) {
  return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}

// Moves each 5-bit field to the top of its own byte, the lowest field to bits 19-23; the low three
// bits stay 0, so 0x7FFF gives 0xF8F8F8.
PackedRGB Word15(uint32_t p) {
  return ((p & 0x1F) << 19) + ((p & 0x3E0) << 6) + ((p & 0x7C00) >> 7);
}
// The middle field has 6 bits here, so 0xFFFF gives 0xF8FCF8.
PackedRGB Word16(uint32_t p) {
  return ((p & 0x1F) << 19) + ((p & 0x7E0) << 5) + ((p & 0xF800) >> 8);
}

}  // namespace

PackedRGB ImagePixelColour(const ImageRecord* image, const Palette* palette, int32_t column,
                           int32_t row) {
  const int32_t depth = ir::Depth(image);
  const int32_t width = ir::WidthMinusOne(image) + 1;
  const uint8_t* line = ir::Pixels(image) + ImageRowBytes(width, depth) * row;
  switch (depth) {
    case 1: {
      // The leftmost pixel is the top bit: column 10 is bit 5 of byte 1.
      const bool set = ((line[column >> 3] >> (7 - (column & 7))) & 1) != 0;
      const uint8_t* bytes = ir::Bytes(image);
      return ir::ReadDword(bytes + (set ? ir::kColour1Offset : ir::kColour0Offset)) & 0xFFFFFF;
    }
    case 4: {
      const uint8_t pair = line[column >> 1];
      const uint8_t index = (column & 1) == 0 ? pair >> 4 : pair & 15;
      return PackRgb(palette->entry[index]);
    }
    case 8: return PackRgb(palette->entry[line[column]]);
    case 15: return Word15(uint32_t{line[2 * column]} | (uint32_t{line[2 * column + 1]} << 8));
    case 16: return Word16(uint32_t{line[2 * column]} | (uint32_t{line[2 * column + 1]} << 8));
    default: {
      const uint8_t* pixel = line + 3 * column;
      return uint32_t{pixel[0]} | (uint32_t{pixel[1]} << 8) | (uint32_t{pixel[2]} << 16);
    }
  }
}

int32_t DrawImage(const ImageRecord* image, int32_t x, int32_t y) {
  const RoutineTable& table = gs.routines;
  // Tested before the image and before the putImage route, so empty stream entries refuse even an
  // image that needs no conversion.
  if (table.beginPixelRow == nullptr || table.putNextPixel == nullptr) return kDrawImageNoStream;
  if (image == nullptr || IsImageDepth(ir::Depth(image)) == 0) return kDrawImageInvalid;
  const int32_t width = ir::WidthMinusOne(image) + 1;
  const int32_t height = ir::HeightMinusOne(image) + 1;
  if (width <= 0 || height <= 0) return kDrawImageInvalid;
  const int32_t depth = ir::Depth(image);
  char palette_name[ir::kPaletteNameBytes] = {};
  if (depth == 4 || depth == 8) {
    StoreName(palette_name, ir::PaletteNameField(image), ir::kPaletteNameBytes - 1);
  }
  const bool current_palette = MeansCurrentPalette(palette_name);

  if (depth == gs.color_bits && (gs.color_bits != 8 || current_palette) &&
      table.putImage != nullptr) {
    // Corners are inclusive and summed in 64 bits before clamping: x 32760 with width 100 gives a
    // right edge of 32767, not a wrapped value.
    const Rect16 rect = {ClampToShort(x), ClampToShort(y), ClampToShort(int64_t{x} + width - 1),
                         ClampToShort(int64_t{y} + height - 1)};
    table.putImage(&rect, image, x, y);
    return kDrawImageDone;
  }

  // The table stays current even if the palette lookup below then fails.
  if (gs.color_bits == 8 && gs.current_conversion == nullptr) {
    gs.current_conversion = GetConversionTable(gs.current_palette_name, CCV_BUILD);
    if (gs.current_conversion == nullptr) return kDrawImageInvalid;
  }
  const Palette* palette = nullptr;
  if (depth == 4 || depth == 8) {
    palette = current_palette ? gs.current_palette : GetPalette(palette_name);
    if (palette == nullptr) return kDrawImageInvalid;
  }
  // Called once for the whole image; pixels follow row by row, so moving to the next row is left
  // to the stream.
  table.beginPixelRow(x, y, width);
  for (int32_t row = 0; row < height; ++row) {
    for (int32_t column = 0; column < width; ++column) {
      table.putNextPixel(ImagePixelColour(image, palette, column, row), 1);
    }
  }
  return kDrawImageDone;
}

// A failed lookup gives kDrawImageInvalid even when the stream entries are empty.
int32_t DrawImageByName(const char* name, int32_t x, int32_t y) {
  const ImageRecord* image = GetImage(name);
  if (image == nullptr) return kDrawImageInvalid;
  return DrawImage(image, x, y);
}

}  // namespace svga
