// The edge-table records of the region fills. GraphicsState holds the library-wide edge
// table, its overflow pool and the region the flood fills record into; the fills and the
// sorter that work on these records live with the raster drawing code.
#pragma once

#include <cstdint>

namespace svga {

/// One scanline of an edge table, or one overflow block chained behind a scanline.
struct EdgeRow {
  int16_t values[12] = {};  ///< x positions in screen coordinates
  uint16_t start_mask = 0;  ///< unsorted: bit i set means values[i] opens a span
  int16_t count = 0;        ///< values in use in this block, 0..12
  EdgeRow* next = nullptr;  ///< next overflow block of the same scanline
};

inline constexpr uint32_t kRegionSorted = 0x01;  ///< Region::flags: rows hold sorted span pairs

/// A shape as spans per scanline: what the region fills draw and a recording flood fill leaves.
struct Region {
  EdgeRow* table = nullptr;  ///< element y is screen row y
  int32_t first = 0;         ///< first scanline of the shape
  int32_t last = 0;          ///< last scanline (inclusive)
  uint32_t flags = 0;        ///< kRegionSorted, or 0 while the rows hold unsorted edges
  uint32_t reserved = 0;     ///< set to 0 by the producer; not read
};

}  // namespace svga
