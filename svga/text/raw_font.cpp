/*
 * Lays the glyphs of a raw font file out as a grid in a new one-bit image. ImportRawFont checks
 * the sizes, opens the file and makes the image before CopyGlyphs fills the cells row by row. Each
 * failure path closes the file, and a short file also unloads the image already listed.
 */
#include "svga/text/raw_font.h"

#include <cstdio>
#include <vector>

#include "svga/files/data_files.h"
#include "svga/files/name_helpers.h"
#include "svga/image/image_list.h"
#include "svga/image/image_records.h"

namespace svga {
namespace {

namespace ir = image_record;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// Ten glyphs give 3 columns, since 4 * 4 is more than 10; the 64-bit product keeps the test from
// overflowing.
int32_t GridColumns(int32_t count) {
  int32_t columns = 1;
  while (int64_t{columns + 1} * (columns + 1) <= count) ++columns;
  return columns;
}

// Copies the glyphs from the stream into the image's bit rows. False when the stream ends
// first.
bool CopyGlyphs(std::FILE* file, ImageRecord* image, int32_t glyph_width, int32_t glyph_height,
                int32_t count, int32_t columns) {
  const int32_t row_bytes = glyph_width / 8;
  const int64_t image_row_bytes = ImageRowBytes(ir::Width(image), 1);
  std::vector<uint8_t> glyph(static_cast<size_t>(row_bytes) * glyph_height);
  for (int32_t k = 0; k < count; ++k) {
    if (std::fread(glyph.data(), 1, glyph.size(), file) != glyph.size()) return false;
    // Glyph widths are multiples of 8, so each cell starts on a byte boundary and whole bytes can
    // be copied without shifting.
    const int64_t left_byte = int64_t{k % columns} * row_bytes;
    const int64_t top_row = int64_t{k / columns} * glyph_height;
    for (int32_t r = 0; r < glyph_height; ++r) {
      uint8_t* row = ir::Pixels(image) + (top_row + r) * image_row_bytes + left_byte;
      for (int32_t b = 0; b < row_bytes; ++b)
        row[b] = glyph[static_cast<size_t>(r) * row_bytes + b];
    }
  }
  return true;
}

}  // namespace

ImageRecord* ImportRawFont(const char* name, int32_t offset, int32_t glyph_width,
                           int32_t glyph_height, int32_t count) {
  if (glyph_width <= 0 || glyph_width % 8 != 0 || glyph_height <= 0 || count <= 0 || offset < 0) {
    return nullptr;
  }
  std::FILE* file = OpenDataFile(name, "rb");
  if (file == nullptr) return nullptr;
  // Seeking past the end can succeed; such an offset is then caught by the short read in
  // CopyGlyphs.
  if (std::fseek(file, offset, SEEK_SET) != 0) {
    std::fclose(file);
    return nullptr;
  }
  const int32_t columns = GridColumns(count);
  const int32_t rows_needed = count / columns + (count % columns != 0 ? 1 : 0);
  // For 256 glyphs, 16 columns need 16 rows and 17 are made; for 10 glyphs, 3 columns need 4 rows
  // and get 4.
  const int32_t rows = rows_needed > columns + 1 ? rows_needed : columns + 1;
  const int64_t width = int64_t{columns} * glyph_width;
  const int64_t height = int64_t{rows} * glyph_height;

  char image_name[16];
  UniqueName(image_name);
  if (width > INT32_MAX || height > INT32_MAX ||
      CreateImage(static_cast<int32_t>(width), static_cast<int32_t>(height), 1, image_name,
                  nullptr) != kImageDone) {
    std::fclose(file);
    return nullptr;
  }
  ImageRecord* image = GetImage(image_name);
  // CopyGlyphs writes only the cells that have a glyph, so the spare cells keep this fill.
  FillImageRecord(image, 0);
  ir::PutDword(ir::Bytes(image) + ir::kColour0Offset, kWhite);
  ir::PutDword(ir::Bytes(image) + ir::kColour1Offset, kBlack);
  const bool whole = CopyGlyphs(file, image, glyph_width, glyph_height, count, columns);
  std::fclose(file);
  if (!whole) {
    UnloadImage(image_name);
    return nullptr;
  }
  return image;
}

}  // namespace svga
