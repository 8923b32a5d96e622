// Reading and writing single pixels of an image record of any depth, straight from the
// layouts, for comparing the library's copies and conversions with a plain reference.
#pragma once

#include <cstdint>

#include "svga/core/image_record.h"

namespace svga_test {

inline int64_t StoredRowBytes(const svga::ImageRecord* image) {
  namespace ir = svga::image_record;
  const int64_t width = ir::Width(image);
  switch (ir::Depth(image)) {
    case 1: return (width + 7) / 8;
    case 4: return (width + 1) / 2;
    case 8: return width;
    case 15:
    case 16: return width * 2;
    default: return width * 3;
  }
}

// The pixel's stored value: an index, a 15/16-bit word or red | green << 8 | blue << 16.
inline uint32_t PixelAt(const svga::ImageRecord* image, int32_t x, int32_t y) {
  namespace ir = svga::image_record;
  const uint8_t* row = ir::Pixels(image) + y * StoredRowBytes(image);
  switch (ir::Depth(image)) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    case 4: return (x & 1) == 0 ? row[x >> 1] >> 4 : row[x >> 1] & 0x0Fu;
    case 8: return row[x];
    case 15:
    case 16: return uint32_t{row[2 * x]} | (uint32_t{row[2 * x + 1]} << 8);
    default:
      return uint32_t{row[3 * x]} | (uint32_t{row[3 * x + 1]} << 8) |
             (uint32_t{row[3 * x + 2]} << 16);
  }
}

inline void SetPixel(svga::ImageRecord* image, int32_t x, int32_t y, uint32_t value) {
  namespace ir = svga::image_record;
  uint8_t* row = ir::Pixels(image) + y * StoredRowBytes(image);
  switch (ir::Depth(image)) {
    case 1: {
      const auto bit = static_cast<uint8_t>(0x80u >> (x & 7));
      row[x >> 3] = static_cast<uint8_t>((value & 1) != 0 ? row[x >> 3] | bit : row[x >> 3] & ~bit);
      break;
    }
    case 4:
      row[x >> 1] = static_cast<uint8_t>((x & 1) == 0 ? (row[x >> 1] & 0x0F) | ((value & 15) << 4)
                                                      : (row[x >> 1] & 0xF0) | (value & 15));
      break;
    case 8: row[x] = static_cast<uint8_t>(value); break;
    case 15:
    case 16:
      row[2 * x] = static_cast<uint8_t>(value);
      row[2 * x + 1] = static_cast<uint8_t>(value >> 8);
      break;
    default:
      row[3 * x] = static_cast<uint8_t>(value);
      row[3 * x + 1] = static_cast<uint8_t>(value >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(value >> 16);
  }
}

}  // namespace svga_test
