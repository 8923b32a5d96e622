// Region fills: every sorted pair of an edge table's scanlines inside the view, with one
// colour, into the screen cache, or from a tiled pattern. The window steps one granule at
// a time, as a region's scanlines follow each other.
#include <algorithm>
#include <cstdint>

#include "svga/core/graphics_state.h"
#include "svga/draw/edge_storage.h"
#include "svga/draw/fill_writer.h"
#include "svga/draw/fills.h"

namespace svga::svga256 {
namespace {

using fill_writer::WindowStep;

// Calls span(x1, y, x2) for every pair of the region cut to the view, top to bottom and
// in the stored order within a scanline. False for a null region or table.
template <class Span>
bool WalkRegion(Region* region, Span span) {
  if (region == nullptr || region->table == nullptr) return false;
  if ((region->flags & kRegionSorted) == 0) SortEdgeTable(region);
  const edge_storage::RowSpan rows = edge_storage::TableRows(*region);
  const int32_t first = std::max(rows.first, gs.viewy1);
  const int32_t last = std::min(rows.last, gs.viewy2);
  const int32_t left = gs.viewx1, right = gs.viewx2;
  for (int32_t y = first; y <= last; ++y) {
    edge_storage::ForEachPair(region->table[y], [&](int32_t x1, int32_t x2) {
      x1 = std::max(x1, left);
      x2 = std::min(x2, right);
      if (x1 <= x2) span(x1, y, x2);
    });
  }
  return true;
}

// The window first goes to the window-sized block holding the start of the first scanline
// drawn; from there it follows the spans a granule at a time.
template <class Bytes>
void FillRegionWith(Region* region, const Bytes& bytes) {
  bool placed = false;
  WalkRegion(region, [&](int32_t x1, int32_t y, int32_t x2) {
    if (!placed && !WindowsFixed()) {
      const int32_t start = PixelOffset(0, y);
      const int32_t bank = (start & ~gs.bank_mask) >> gs.pow_adr_to_bank;
      if (bank != gs.w_bank) setWriteBank(bank);
    }
    placed = true;
    fill_writer::WriteSpan(x1, y, x2, WindowStep::granule, bytes);
  });
}

}  // namespace

void fillRegion(Region* region, int32_t colour) {
  FillRegionWith(region, fill_writer::SolidBytes{static_cast<uint8_t>(colour)});
}

void fillRegionCached(Region* region, int32_t colour) {
  const uint8_t value = static_cast<uint8_t>(colour);
  const bool walked = WalkRegion(
      region, [&](int32_t x1, int32_t y, int32_t x2) { fill_writer::CacheSpan(x1, y, x2, value); });
  if (walked) gs.routines.flushCache();
}

void fillRegionPattern(Region* region, const PatternFill* pattern) {
  if (pattern == nullptr || pattern->image == nullptr) return;
  FillRegionWith(region, fill_writer::PatternBytes(*pattern));
}

}  // namespace svga::svga256
