// Windows bitmaps, read by hand: the file header (14 bytes), an information header of 40
// bytes or more, the colour table of an 8-bit bitmap, and rows padded to 4 bytes, stored
// bottom-up unless the height is negative. Every size and offset is checked against the
// buffer in 64-bit arithmetic before a byte is read.
#include <cstdlib>
#include <cstring>

#include "import/picture_listing.h"
#include "svga/import.h"

namespace svga {
namespace {

namespace ir = image_record;
using picture::kMaxSide;

constexpr std::size_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;  // BITMAPINFOHEADER; the later versions extend it
constexpr uint32_t kUncompressed = 0;      // BI_RGB
constexpr uint32_t kMaxColours = 256;

uint32_t U16(const uint8_t* at) { return uint32_t{at[0]} | (uint32_t{at[1]} << 8); }
uint32_t U32(const uint8_t* at) { return U16(at) | (U16(at + 2) << 16); }
int64_t S32(const uint8_t* at) { return static_cast<int32_t>(U32(at)); }

struct BmpLayout {
  int32_t width = 0;
  int32_t height = 0;
  bool top_down = false;
  int32_t depth = 0;  // 8 or 24
  uint64_t pixel_offset = 0;
  uint64_t stride = 0;  // bytes per stored row
  uint64_t colour_table = 0;
  uint32_t colours = 0;
};

// Reads and checks the headers; kPictureDone with `layout` filled when every part the
// picture needs lies inside the buffer.
int32_t ReadLayout(const uint8_t* bytes, std::size_t size, BmpLayout& layout) {
  if (size < 2 || bytes[0] != 'B' || bytes[1] != 'M') return kPictureOtherFormat;
  if (size < kFileHeaderBytes + 4) return kPictureBroken;
  const uint64_t info_bytes = U32(bytes + 14);
  if (info_bytes < kInfoHeaderBytes) return kPictureOtherFormat;  // OS/2 and core headers
  if (kFileHeaderBytes + info_bytes > size) return kPictureBroken;
  const uint8_t* info = bytes + kFileHeaderBytes;
  const int64_t width = S32(info + 4);
  const int64_t height = S32(info + 8);
  const uint32_t planes = U16(info + 12);
  const uint32_t bits = U16(info + 14);
  const uint32_t compression = U32(info + 16);
  const uint32_t colours_used = U32(info + 32);
  if ((bits != 8 && bits != 24) || compression != kUncompressed) return kPictureOtherFormat;
  if (planes != 1 || width <= 0 || height == 0) return kPictureBroken;
  const int64_t rows = height < 0 ? -height : height;
  if (width > kMaxSide || rows > kMaxSide) return kPictureTooLarge;
  layout.width = static_cast<int32_t>(width);
  layout.height = static_cast<int32_t>(rows);
  layout.top_down = height < 0;
  layout.depth = static_cast<int32_t>(bits);
  if (ImageSize(layout.width, layout.height, layout.depth) < 0) return kPictureTooLarge;

  layout.stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
  layout.pixel_offset = U32(bytes + 10);
  if (layout.pixel_offset > size ||
      layout.stride * static_cast<uint64_t>(rows) > size - layout.pixel_offset) {
    return kPictureBroken;
  }
  if (bits == 8) {
    layout.colours = colours_used == 0 ? kMaxColours : colours_used;
    if (layout.colours > kMaxColours) return kPictureBroken;
    layout.colour_table = kFileHeaderBytes + info_bytes;
    if (layout.colour_table + 4ull * layout.colours > size) return kPictureBroken;
  }
  return kPictureDone;
}

void ReadRows(const uint8_t* bytes, const BmpLayout& layout, ImageRecord* image) {
  const int64_t row_bytes = ImageRowBytes(layout.width, layout.depth);
  for (int32_t y = 0; y < layout.height; ++y) {
    const int64_t stored = layout.top_down ? y : layout.height - 1 - y;
    const uint8_t* from =
        bytes + layout.pixel_offset + static_cast<uint64_t>(stored) * layout.stride;
    uint8_t* to = ir::Pixels(image) + y * row_bytes;
    if (layout.depth == 8) {
      std::memcpy(to, from, static_cast<std::size_t>(row_bytes));
      continue;
    }
    for (int32_t x = 0; x < layout.width; ++x) {  // blue, green, red on file
      to[3 * x] = from[3 * x + 2];
      to[3 * x + 1] = from[3 * x + 1];
      to[3 * x + 2] = from[3 * x];
    }
  }
}

}  // namespace

int32_t ImportBmpBytes(const uint8_t* bytes, std::size_t size, const char* name) {
  if (!picture::ImageNameFree(name)) return kPictureNameTaken;
  if (bytes == nullptr) return kPictureOtherFormat;
  BmpLayout layout;
  if (const int32_t result = ReadLayout(bytes, size, layout)) return result;
  ImageRecord* image = NewImageBlock(layout.width, layout.height, layout.depth, nullptr);
  if (image == nullptr) return kPictureNoMemory;
  Palette* palette = nullptr;
  if (layout.depth == 8) {
    palette = picture::NewUnsetPalette();
    if (palette == nullptr) {
      std::free(image);
      return kPictureNoMemory;
    }
    for (uint32_t i = 0; i < layout.colours; ++i) {
      const uint8_t* quad = bytes + layout.colour_table + 4 * i;  // blue, green, red, 0
      palette->entry[i] = PaletteEntry{quad[2], quad[1], quad[0], 0};
    }
  }
  ReadRows(bytes, layout, image);
  return picture::ListPicture(image, palette, name);
}

int32_t ImportBmp(const char* base_name, int32_t) {
  std::size_t size = 0;
  uint8_t* bytes = picture::LoadPictureFile(base_name, ".bmp", size);
  if (bytes == nullptr) return kPictureNoFile;
  const int32_t result = ImportBmpBytes(bytes, size, picture::ImageNameOf(base_name));
  std::free(bytes);
  return result;
}

int32_t RegisterPictureImporters() {
  if (const int32_t result = RegisterImageImporter(ImportPng)) return result;
  return RegisterImageImporter(ImportBmp);
}

}  // namespace svga
