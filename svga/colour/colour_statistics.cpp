/*
 * Matches and counts 8-bit colours: one function pairs the entries of two palettes by nearest
 * colour, one ranks byte values by frequency, and one adds pixel counts to a caller's histogram.
 * They share no state of their own. The two tables returned are malloc blocks that pass to the
 * caller.
 */
#include "svga/colour/colour_statistics.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "svga/util/math_tables.h"
#include "svga/util/square_root.h"

namespace svga {

uint8_t* MakeRemapTable(const Palette* from, const Palette* to) {
  if (from == nullptr || to == nullptr) return nullptr;
  auto* remap = static_cast<uint8_t*>(std::malloc(256));
  if (remap == nullptr) return nullptr;
  numeric::EnsureRootTables();
  int32_t best = 0;
  for (int32_t i = 0; i < 256; ++i) {
    const PaletteEntry& colour = from->entry[i];
    if ((colour.flags & PAL_KEEP) != 0) {
      remap[i] = static_cast<uint8_t>(i);
      continue;
    }
    uint32_t best_distance = UINT32_MAX;
    for (int32_t j = 0; j < 256; ++j) {
      const PaletteEntry& candidate = to->entry[j];
      if ((candidate.flags & (PAL_UNSET | PAL_RESERVED)) != 0) continue;
      const uint32_t distance = numeric::Hypot3(
          colour.red - candidate.red, colour.green - candidate.green, colour.blue - candidate.blue);
      // Roots are compared, not squares, so squared distances 1 and 2 both count as 1 and the
      // lower index keeps the match.
      if (distance < best_distance) {
        best_distance = distance;
        best = j;
      }
    }
    remap[i] = static_cast<uint8_t>(best);
  }
  return remap;
}

uint8_t* RankColours(const uint8_t* bytes, int32_t count) {
  if (count < 0 || (bytes == nullptr && count > 0)) return nullptr;
  auto* ranked = static_cast<uint8_t*>(std::malloc(256));
  if (ranked == nullptr) return nullptr;
  uint32_t counts[256] = {};
  for (int32_t i = 0; i < count; ++i) ++counts[bytes[i]];
  int32_t order[256];
  for (int32_t value = 0; value < 256; ++value) order[value] = value;
  // The list starts in ascending order and the sort is stable, which settles ties; values that do
  // not occur follow at the end.
  std::stable_sort(order, order + 256, [&](int32_t a, int32_t b) { return counts[a] > counts[b]; });
  for (int32_t i = 0; i < 256; ++i) ranked[i] = static_cast<uint8_t>(order[i]);
  return ranked;
}

int32_t AddHistogram(uint32_t* counts, const uint8_t* pixels, int32_t width, int32_t height,
                     int32_t stride) {
  if (counts == nullptr || pixels == nullptr) return 1;
  for (int32_t row = 0; row < height; ++row) {
    // Widening before the multiplication keeps row * stride from overflowing 32 bits on large
    // images.
    const uint8_t* line = pixels + static_cast<int64_t>(row) * stride;
    for (int32_t x = 0; x < width; ++x) ++counts[line[x]];
  }
  return 0;
}

}  // namespace svga
