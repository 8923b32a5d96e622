/*
 * Builds the arrow cursor from a one-bit pattern and page-locks cursor images for the event
 * handler. MakeBuiltInCursor converts one ink and one paper colour to pixel values of the screen's
 * depth, then writes them pixel by pixel into a newly listed image. At 8 bits the conversion
 * searches the current palette, so one must be set; the other depths pack the channels directly.
 */
#include "svga/mouse/mouse_images.h"

#include <cstring>

#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/colour_index.h"
#include "svga/image/image_list.h"
#include "svga/platform/page_locking.h"

namespace svga {
namespace {

namespace ir = image_record;

// An arrow pointing up and left, hot spot at its tip; most significant bit leftmost.
constexpr uint16_t kArrowRows[16] = {0xFC00, 0xF800, 0xF000, 0xF800, 0xDC00,
                                     0x8E00, 0x0700, 0x0380, 0x01C0, 0x0080};
// The pattern gives ten rows; the remaining six are zero and so come out transparent.
constexpr int32_t kArrowSize = 16;
// Red is in the low byte, then green, then blue, the order in which PixelValue takes the channels
// apart.
constexpr PackedRGB kArrowInk = 0xAC | (0xC8 << 8) | (0x1E << 16);
constexpr PackedRGB kArrowPaper = 0;

int32_t Channel(PackedRGB colour, int shift) {
  return static_cast<int32_t>((colour >> shift) & 0xFF);
}

// The palette index nearest to the colour (least squared distance, lowest index on ties).
uint8_t NearestIndex(PackedRGB colour) {
  int32_t best = 0;
  // -1 means no entry has been compared yet, so index 0 is always accepted first; the strict
  // comparison below then keeps the lower index on a tie.
  int64_t best_distance = -1;
  for (int32_t index = 0; index < 256; ++index) {
    const PackedRGB entry = PaletteColour(static_cast<uint8_t>(index));
    int64_t distance = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const int64_t d = Channel(entry, shift) - Channel(colour, shift);
      distance += d * d;
    }
    if (best_distance < 0 || distance < best_distance) {
      best = index;
      best_distance = distance;
    }
  }
  return static_cast<uint8_t>(best);
}

// The pixel value of a colour at the screen depth, in little-endian bytes.
uint32_t PixelValue(PackedRGB colour, int32_t depth) {
  const uint32_t r = static_cast<uint32_t>(Channel(colour, 0));
  const uint32_t g = static_cast<uint32_t>(Channel(colour, 8));
  const uint32_t b = static_cast<uint32_t>(Channel(colour, 16));
  switch (depth) {
    case 8: return NearestIndex(colour);
    case 15: return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    // The ink (172, 200, 30) shrinks to 21, 50 and 3, which pack to 0xAE43; at 15 bits green keeps
    // only five bits, 25, and the result is 0x5723.
    case 16: return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    default: return r | (g << 8) | (b << 16);  // 24 bits: red, green, blue
  }
}

int32_t PixelBytes(int32_t depth) { return depth <= 8 ? 1 : depth <= 16 ? 2 : 3; }

}  // namespace

bool MakeBuiltInCursor() {
  const int32_t depth = gs.color_bits;
  if (depth != 8 && depth != 15 && depth != 16 && depth != 24) return false;
  if (gs.current_palette == nullptr && depth == 8) return false;
  if (CreateImage(kArrowSize, kArrowSize, depth, kMouseImageName, gs.current_palette_name) != 0)
    return false;
  ImageRecord* image = GetImage(kMouseImageName);
  if (image == nullptr) return false;
  const uint32_t ink = PixelValue(kArrowInk, depth);
  const uint32_t paper = PixelValue(kArrowPaper, depth);
  const int32_t bytes = PixelBytes(depth);
  uint8_t* pixels = ir::Bytes(image) + ir::kHeaderBytes;
  // The background colour (the last pixel, a 0 bit) becomes 0, the transparent key.
  for (int32_t row = 0; row < kArrowSize; ++row) {
    for (int32_t column = 0; column < kArrowSize; ++column) {
      // Shifting brings the wanted column to bit 15: row 0, 0xFC00, has ink in columns 0 to 5 and
      // paper from column 6 on.
      const bool set = ((kArrowRows[row] << column) & 0x8000) != 0;
      uint32_t value = set ? ink : paper;
      // Matters at 8 bits, where the index nearest to black need not be 0; at the other depths
      // black is 0 already. MouseInit sets the transparent key to 0 to match.
      if (value == paper) value = 0;
      // Rows follow each other without padding: row 2, column 3 at two bytes per pixel lies at
      // byte (2 * 16 + 3) * 2 = 70.
      uint8_t* pixel = pixels + (row * kArrowSize + column) * bytes;
      for (int32_t b = 0; b < bytes; ++b) pixel[b] = static_cast<uint8_t>(value >> (8 * b));
    }
  }
  return true;
}

// Depends only on the stored width and height, so locking and unlocking one image use equal
// lengths: 277 for the 16x16 arrow, 4117 for the 64x64 tile.
uint32_t ImageLockLength(const ImageRecord* image) {
  return static_cast<uint32_t>((ir::WidthMinusOne(image) + 1) * (ir::HeightMinusOne(image) + 1) +
                               21);
}

void LockImage(const ImageRecord* image) {
  if (image != nullptr && (gs.lib_flags & kLibNoPageLocking) == 0)
    LockBlock(image, ImageLockLength(image));
}

// The record must still be loaded, since its header is read for the length. Null is ignored, so
// callers need not check whether a cursor image was set.
void UnlockImage(const ImageRecord* image) {
  if (image != nullptr && (gs.lib_flags & kLibNoPageLocking) == 0)
    UnlockBlock(image, ImageLockLength(image));
}

}  // namespace svga
