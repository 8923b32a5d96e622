// Image records written as PNG through libpng's simplified writer: palette depths as an
// index per byte with their colour map (the writer picks the bit depth that fits 2, 16 or
// 256 entries), the others as 8-bit RGB.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "import/picture_listing.h"
#include "svga/import.h"

namespace svga {
namespace {

namespace ir = image_record;

constexpr int32_t kExportNoImage = 1;
constexpr int32_t kExportNoPalette = 2;
constexpr int32_t kExportNotWritten = 3;

// The palette the image's indices refer to, as DrawImage finds it.
const Palette* PaletteOf(const ImageRecord* image) {
  // Without a current palette, even a field that means the current one falls through to the lookup
  // by name.
  if (MeansCurrentPalette(ir::PaletteNameField(image)) && gs.current_palette != nullptr) {
    return gs.current_palette;
  }
  char name[kPaletteNameChars + 1];
  CopyName(name, ir::PaletteNameField(image), kPaletteNameChars);
  return GetPalette(name);
}

int32_t ColourMapEntries(int32_t depth) { return depth == 1 ? 2 : depth == 4 ? 16 : 256; }

}  // namespace

// Builds a colour map for palette depths, unpacks the pixels into one tightly packed block, and
// lets libpng write that. Returns kImageDone on success; the palette is looked up before anything
// is allocated, so the early returns have nothing to free.
int32_t ExportImagePng(const char* name, const char* path) {
  const ImageRecord* image = GetImage(name);
  if (image == nullptr || path == nullptr) return kExportNoImage;
  const int32_t depth = ir::Depth(image);
  const int32_t width = ir::Width(image);
  const int32_t height = ir::Height(image);
  const bool indexed = depth == 1 || depth == 4 || depth == 8;

  uint8_t colour_map[256 * 3] = {};
  if (depth == 1) {
    for (int32_t i = 0; i < 2; ++i) {
      // Red is in the low byte: 0x00112233 gives red 0x33, green 0x22 and blue 0x11.
      const uint32_t colour =
          ir::ReadDword(ir::Bytes(image) + (i == 0 ? ir::kColour0Offset : ir::kColour1Offset));
      colour_map[3 * i] = static_cast<uint8_t>(colour);
      colour_map[3 * i + 1] = static_cast<uint8_t>(colour >> 8);
      colour_map[3 * i + 2] = static_cast<uint8_t>(colour >> 16);
    }
  } else if (indexed) {
    const Palette* palette = PaletteOf(image);
    if (palette == nullptr) return kExportNoPalette;
    // All 256 entries are copied for depth 4 too; colormap_entries below tells the writer to use
    // the first 16.
    for (int32_t i = 0; i < 256; ++i) {
      colour_map[3 * i] = palette->entry[i].red;
      colour_map[3 * i + 1] = palette->entry[i].green;
      colour_map[3 * i + 2] = palette->entry[i].blue;
    }
  }

  const int32_t channels = indexed ? 1 : 3;
  // The cast comes first so that the product is formed in size_t: 32768 x 32768 x 3 does not fit
  // 32 bits.
  const std::size_t bytes = static_cast<std::size_t>(width) * height * channels;
  auto* pixels = static_cast<uint8_t*>(std::malloc(bytes));
  if (pixels == nullptr) return kPictureNoMemory;
  uint8_t* out = pixels;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      if (indexed) {
        // Packed pixels start at the high end of a byte. At depth 4, x = 5 is the low half of byte
        // 2; at depth 1, x = 10 is byte 1 shifted right by 5.
        const int64_t row = y * ImageRowBytes(width, depth);
        const uint8_t* p = ir::Pixels(image) + row;
        *out++ = depth == 8   ? p[x]
                 : depth == 4 ? static_cast<uint8_t>((x & 1) == 0 ? p[x >> 1] >> 4 : p[x >> 1] & 15)
                              : static_cast<uint8_t>((p[x >> 3] >> (7 - (x & 7))) & 1);
      } else {
        const PackedRGB colour = ImagePixelColour(image, nullptr, x, y);
        *out++ = static_cast<uint8_t>(colour);
        *out++ = static_cast<uint8_t>(colour >> 8);
        *out++ = static_cast<uint8_t>(colour >> 16);
      }
    }
  }

  png_image png;
  // The simplified API needs its opaque pointer null and the version set before the first call.
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(width);
  png.height = static_cast<png_uint_32>(height);
  png.format = indexed ? PNG_FORMAT_RGB_COLORMAP : PNG_FORMAT_RGB;
  png.colormap_entries = indexed ? static_cast<png_uint_32>(ColourMapEntries(depth)) : 0;
  // A row stride of 0 tells libpng that the rows follow each other without padding, as the loop
  // above wrote them.
  const int written =
      png_image_write_to_file(&png, path, 0, pixels, 0, indexed ? colour_map : nullptr);
  png_image_free(&png);
  std::free(pixels);
  // Removing the path keeps a half-written PNG from being taken for a finished one.
  if (written == 0) {
    std::remove(path);
    return kExportNotWritten;
  }
  return kImageDone;
}

}  // namespace svga
