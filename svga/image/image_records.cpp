/*
 * Works out record sizes and makes and fills image records in memory. ImageRowBytes gives the
 * padded row length on which ImageSize and FillImageRecord build, RecordSizeOf feeds ImageSize
 * from a header, and NewImageBlock allocates by it, also for MaskToImage. New blocks belong to the
 * caller, as the image list is not touched here. Only MeansCurrentPalette reads shared state, the
 * current palette's name.
 */
#include "svga/image/image_records.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "svga/core/graphics_state.h"

namespace svga {
namespace {

namespace ir = image_record;

// Holds back the slack so that a record size plus kSlackBytes still fits an int32_t.
constexpr int64_t kLargestRecord = std::numeric_limits<int32_t>::max() - ir::kSlackBytes;
constexpr char kDefaultPaletteName[] = "DEFAULT";

// The trailing byte of the depths whose size formula has "+ 21".
int64_t TrailingBytes(int32_t depth) { return (depth == 1 || depth == 4) ? 0 : 1; }

}  // namespace

// Rounds up to whole bytes: 10 pixels take (10 + 7) / 8 = 2 bytes at depth 1, and 5 pixels take (5
// + 1) / 2 = 3 at depth 4. An unknown depth counts as one byte per pixel, so callers that must
// refuse it ask IsImageDepth.
int64_t ImageRowBytes(int32_t width, int32_t depth) {
  switch (depth) {
    case 1: return (int64_t{width} + 7) / 8;
    case 4: return (int64_t{width} + 1) / 2;
    case 15:
    case 16: return int64_t{width} * 2;
    case 24: return int64_t{width} * 3;
    default: return width;
  }
}

int32_t ImageSize(int32_t width, int32_t height, int32_t depth) {
  if (width < 0 || height < 0) return -1;
  const int64_t size =
      ImageRowBytes(width, depth) * height + ir::kHeaderBytes + TrailingBytes(depth);
  // At 32768 x 32768 and depth 24 the size is over 3.2 billion bytes, which the 64-bit value shows
  // as too large instead of wrapping.
  return size > kLargestRecord ? -1 : static_cast<int32_t>(size);
}

int32_t IsImageDepth(int32_t depth) {
  switch (depth) {
    case 1:
    case 4:
    case 8:
    case 15:
    case 16:
    case 24: return 1;
    default: return 0;
  }
}

int32_t RecordSizeOf(const ImageRecord* image) {
  return ImageSize(ir::WidthMinusOne(image) + 1, ir::HeightMinusOne(image) + 1, ir::Depth(image));
}

ImageRecord* NewImageBlock(int32_t width, int32_t height, int32_t depth, const char* palette_name) {
  const int32_t size = ImageSize(width, height, depth);
  if (size < 0) return nullptr;
  auto* image = static_cast<ImageRecord*>(std::malloc(static_cast<size_t>(size) + ir::kSlackBytes));
  if (image == nullptr) return nullptr;
  // Only the header is cleared; the pixels, the trailing byte and the slack hold whatever malloc
  // gave until the caller writes them.
  std::memset(image, 0, ir::kHeaderBytes);
  ir::PutWord(image, 0, width - 1);
  ir::PutWord(image, 2, height - 1);
  ir::PutWord(image, 4, depth);
  StoreName(ir::PaletteNameField(image), palette_name, ir::kPaletteNameBytes - 1);
  return image;
}

bool FillImageRecord(ImageRecord* image, uint32_t colour) {
  const int32_t depth = ir::Depth(image);
  if (IsImageDepth(depth) == 0) return false;
  const int32_t width = ir::WidthMinusOne(image) + 1;
  const int32_t height = ir::HeightMinusOne(image) + 1;
  uint8_t* pixels = ir::Pixels(image);
  const size_t data_bytes = static_cast<size_t>(ImageRowBytes(width, depth) * height);
  switch (depth) {
    case 1: std::memset(pixels, (colour & 1) != 0 ? 0xFF : 0x00, data_bytes); return true;
    // Multiplying by 17 puts the index into both nibbles: 5 * 17 = 85, which is 0x55.
    case 4: std::memset(pixels, static_cast<int>((colour & 15) * 17), data_bytes); return true;
    case 8: std::memset(pixels, static_cast<int>(colour & 0xFF), data_bytes); return true;
    case 15:
    case 16:
      // Stores the low byte first, whatever the host's byte order: 0x1234 becomes 0x34, 0x12.
      for (size_t at = 0; at + 2 <= data_bytes; at += 2) {
        pixels[at] = static_cast<uint8_t>(colour);
        pixels[at + 1] = static_cast<uint8_t>(colour >> 8);
      }
      return true;
    default:
      // Red sits in the lowest byte of colour, so 0x0000FF fills with red.
      for (size_t at = 0; at + 3 <= data_bytes; at += 3) {
        pixels[at] = static_cast<uint8_t>(colour);
        pixels[at + 1] = static_cast<uint8_t>(colour >> 8);
        pixels[at + 2] = static_cast<uint8_t>(colour >> 16);
      }
      return true;
  }
}

ImageRecord* MaskToImage(const uint8_t* bits, int32_t width, int32_t height, int32_t ink,
                         int32_t paper) {
  if (bits == nullptr || width <= 0 || height <= 0) return nullptr;
  ImageRecord* image = NewImageBlock(width, height, 8, kDefaultPaletteName);
  if (image == nullptr) return nullptr;
  ir::PutWord(image, 18, 0);
  uint8_t* pixels = ir::Pixels(image);
  const int64_t count = int64_t{width} * height;
  for (int64_t i = 0; i < count; ++i) {
    // The bit position counts on across rows: pixel 10 reads bit 5 of byte 1, even when a row of
    // 10 pixels has just ended there.
    const bool set = ((bits[i >> 3] >> (7 - (i & 7))) & 1) != 0;
    pixels[i] = static_cast<uint8_t>(set ? ink : paper);
  }
  pixels[count] = 0;  // the trailing byte
  return image;
}

bool MeansCurrentPalette(const char* palette_name) {
  if (palette_name == nullptr || palette_name[0] == '\0') return true;
  if (NamesEqual(palette_name, kDefaultPaletteName, ir::kPaletteNameBytes - 1)) return true;
  // Without a current palette name only the empty and default names match.
  return gs.current_palette_name[0] != '\0' &&
         NamesEqual(palette_name, gs.current_palette_name, kImageNameChars);
}

}  // namespace svga
