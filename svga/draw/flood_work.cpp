// The flood fills' work memory: kept between calls, grown to what the view needs, freed by
// FreeFloodFillWork (CloseGraphics, ResetLibraryState).
#include "svga/draw/flood_work.h"

#include <cstdlib>
#include <cstring>

#include "svga/draw/fills.h"

namespace svga {
namespace {

constexpr size_t kFirstStackEntries = 1024;

struct Blocks {
  flood_work::Area area;
  size_t marks_words = 0;      // capacity of area.marks
  uint32_t* stamps = nullptr;  // the mark stamps, then the copy stamps
  size_t stamp_count = 0;      // capacity of stamps
  size_t copy_bytes = 0;       // capacity of area.copies
};
Blocks blocks;

// A block of at least `needed` elements: kept when big enough, else replaced (its
// contents are not kept). Stamps start at 0, which no call uses.
template <class T>
bool Reserve(T*& block, size_t& capacity, size_t needed, bool zeroed) {
  if (block != nullptr && capacity >= needed) return true;
  std::free(block);
  block =
      static_cast<T*>(zeroed ? std::calloc(needed, sizeof(T)) : std::malloc(needed * sizeof(T)));
  capacity = block == nullptr ? 0 : needed;
  return block != nullptr;
}

}  // namespace

namespace flood_work {

bool Begin(Area*& area, int32_t width, int32_t height, bool copies) {
  Area& a = blocks.area;
  const size_t rows = static_cast<size_t>(height);
  const size_t words_per_row = (static_cast<size_t>(width) + 63) / 64;
  // Stamps only grow older than the current call, so rows of a reused block never look
  // current whatever they held.
  const bool ok =
      Reserve(a.marks, blocks.marks_words, words_per_row * rows, false) &&
      Reserve(blocks.stamps, blocks.stamp_count, 2 * rows, true) &&
      (!copies || Reserve(a.copies, blocks.copy_bytes, static_cast<size_t>(width) * rows, false)) &&
      Reserve(a.stack, a.stack_capacity, kFirstStackEntries, false);
  if (!ok) {
    FreeFloodFillWork();
    return false;
  }
  a.mark_stamp = blocks.stamps;
  a.copy_stamp = blocks.stamps + rows;
  a.words_per_row = static_cast<int32_t>(words_per_row);
  a.width = width;
  a.stack_used = 0;
  // Every filled run is at least one pixel with a blocked one after it, and pushes at most
  // three scans; two more for the seed.
  a.stack_limit = 3 * ((static_cast<size_t>(width) + 1) / 2) * rows + 2;
  if (++a.stamp == 0) {
    // After 2^32 calls: no row may look current by accident.
    std::memset(blocks.stamps, 0, blocks.stamp_count * sizeof(uint32_t));
    a.stamp = 1;
  }
  area = &a;
  return true;
}

bool GrowStack(Area& area) {
  if (area.stack_capacity >= area.stack_limit) return false;
  size_t capacity = area.stack_capacity * 2;
  if (capacity > area.stack_limit) capacity = area.stack_limit;
  void* grown = std::realloc(area.stack, capacity * sizeof(PendingScan));
  if (grown == nullptr) return false;
  area.stack = static_cast<PendingScan*>(grown);
  area.stack_capacity = capacity;
  return true;
}

}  // namespace flood_work

size_t FloodFillWorkBytes() {
  const flood_work::Area& a = blocks.area;
  return blocks.marks_words * sizeof(uint64_t) + blocks.stamp_count * sizeof(uint32_t) +
         blocks.copy_bytes + a.stack_capacity * sizeof(flood_work::PendingScan);
}

void FreeFloodFillWork() {
  flood_work::Area& a = blocks.area;
  std::free(a.marks);
  std::free(blocks.stamps);
  std::free(a.copies);
  std::free(a.stack);
  blocks = Blocks{};
}

}  // namespace svga
