// The edge-table sorter and the library-wide edge storage: the table of one EdgeRow per
// scanline, the first overflow pool and the pools record mode adds behind it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "svga/core/graphics_state.h"
#include "svga/draw/edge_storage.h"
#include "svga/draw/fills.h"

namespace svga {
namespace {

using edge_storage::BlockCount;
using edge_storage::kMaxChainBlocks;
using edge_storage::kValuesPerBlock;

// Pools past the first: each kEdgePoolRows blocks, kept in a growable list of pointers.
struct ExtraPools {
  EdgeRow** pools = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
  // Where the next overflow block comes from: pool 0 is gs.edge_pool.
  int32_t pool = 0;
  int32_t next = 0;
};
ExtraPools extra;

EdgeRow* PoolAt(int32_t index) { return index == 0 ? gs.edge_pool : extra.pools[index - 1]; }
int32_t PoolCount() { return gs.edge_pool == nullptr ? 0 : 1 + extra.count; }

bool AddPool() {
  if (extra.count == extra.capacity) {
    const int32_t capacity = extra.capacity == 0 ? 8 : extra.capacity * 2;
    void* grown = std::realloc(extra.pools, sizeof(EdgeRow*) * static_cast<size_t>(capacity));
    if (grown == nullptr) return false;
    extra.pools = static_cast<EdgeRow**>(grown);
    extra.capacity = capacity;
  }
  void* pool = std::malloc(sizeof(EdgeRow) * kEdgePoolRows);
  if (pool == nullptr) return false;
  extra.pools[extra.count++] = static_cast<EdgeRow*>(pool);
  return true;
}

void FreeExtraPools() {
  for (int32_t i = 0; i < extra.count; ++i) std::free(extra.pools[i]);
  std::free(extra.pools);
  extra = ExtraPools{};
}

// Takes the smallest value left in a scanline's chain (the first of equal ones), the
// block's last value moving into its place. Searches every block of the chain, also those
// behind a block that has been emptied.
bool TakeSmallest(EdgeRow& row, int32_t& value, bool& opens) {
  int32_t best = 100000;
  EdgeRow* best_block = nullptr;
  int32_t best_index = 0;
  EdgeRow* block = &row;
  for (int32_t blocks = 0; block != nullptr && blocks < kMaxChainBlocks;
       ++blocks, block = block->next) {
    const int32_t count = BlockCount(*block);
    for (int32_t i = 0; i < count; ++i) {
      if (block->values[i] < best) {
        best = block->values[i];
        best_block = block;
        best_index = i;
      }
    }
  }
  if (best_block == nullptr) return false;
  value = best;
  opens = ((best_block->start_mask >> best_index) & 1) != 0;
  const int32_t last = BlockCount(*best_block) - 1;
  best_block->values[best_index] = best_block->values[last];
  const uint16_t last_bit = static_cast<uint16_t>((best_block->start_mask >> last) & 1);
  best_block->start_mask = static_cast<uint16_t>((best_block->start_mask & ~(1u << best_index)) |
                                                 (last_bit << best_index));
  best_block->count = static_cast<int16_t>(last);
  return true;
}

void SortScanline(EdgeRow& row) {
  int16_t out[kSortedValuesPerRow];
  int32_t n = 0;
  bool skip = false;
  int32_t prev = -1;
  int32_t value = 0;
  bool opens = false;
  while (n < kSortedValuesPerRow && TakeSmallest(row, value, opens)) {
    if (skip) {
      skip = false;
    } else if (((opens ? 1 : 0) + n) % 2 == 1) {
      out[n++] = static_cast<int16_t>(value);
    } else {
      skip = true;
    }
    // A span opening where the previous one closed: a one-pixel span there.
    if (value == prev && opens) {
      for (int32_t i = 0; i < 2 && n < kSortedValuesPerRow; ++i)
        out[n++] = static_cast<int16_t>(value);
    }
    prev = value;
  }
  n &= ~1;
  // Back into the blocks the scanline has; pairs past them are dropped.
  EdgeRow* block = &row;
  block->count = 0;
  block->start_mask = 0;
  for (int32_t i = 0; i < n; i += 2) {
    if (block->count == kValuesPerBlock) {
      if (block->next == nullptr) break;
      block = block->next;
      block->count = 0;
      block->start_mask = 0;
    }
    block->values[block->count] = out[i];
    block->values[block->count + 1] = out[i + 1];
    block->count = static_cast<int16_t>(block->count + 2);
  }
  if (block->count == kValuesPerBlock) block->next = nullptr;
}

}  // namespace

namespace edge_storage {

void FreeEdgeTables() {
  std::free(gs.edge_table);
  gs.edge_table = nullptr;
  gs.edge_table_rows = 0;
  std::free(gs.edge_pool);
  gs.edge_pool = nullptr;
  gs.edge_pool_size = 0;
  gs.recorded_region = Region{};
  FreeExtraPools();
}

EdgeRow* TakeOverflowBlock() {
  if (gs.edge_pool == nullptr) return nullptr;
  if (extra.next == kEdgePoolRows) {
    if (extra.pool + 1 >= PoolCount() && !AddPool()) return nullptr;
    ++extra.pool;
    extra.next = 0;
  }
  EdgeRow* block = PoolAt(extra.pool) + extra.next++;
  block->count = 0;
  block->start_mask = 0;
  block->next = nullptr;
  return block;
}

void RewindOverflowBlocks() {
  extra.pool = 0;
  extra.next = 0;
}

}  // namespace edge_storage

int32_t SortEdgeTable(Region* region) {
  if (region == nullptr) return kSortNullRegion;
  if (region->table == nullptr) return kSortNullTable;
  if ((region->flags & kRegionSorted) != 0) return kSortAlreadySorted;
  const edge_storage::RowSpan rows = edge_storage::TableRows(*region);
  for (int32_t y = rows.first; y <= rows.last; ++y) SortScanline(region->table[y]);
  region->flags |= kRegionSorted;
  return kSortDone;
}

int32_t PrepareEdgeTable() {
  // A row for every scanline a view can reach: a logical screen (or an image drawn into)
  // may be taller than the visible one.
  const int32_t rows = std::max(gs.physy, gs.logy);
  if (gs.edge_table != nullptr && gs.edge_table_rows >= rows && gs.edge_pool != nullptr) return 0;
  if (gs.edge_table != nullptr && gs.edge_table_rows < rows) {
    std::free(gs.edge_table);
    gs.edge_table = nullptr;
    gs.edge_table_rows = 0;
    if (gs.recorded_region.table != nullptr) gs.recorded_region = Region{};
  }
  if (rows <= 0) return -1;
  if (gs.edge_table == nullptr) {
    gs.edge_table = static_cast<EdgeRow*>(std::calloc(static_cast<size_t>(rows), sizeof(EdgeRow)));
    if (gs.edge_table != nullptr) gs.edge_table_rows = rows;
  }
  if (gs.edge_table != nullptr && gs.edge_pool == nullptr) {
    gs.edge_pool = static_cast<EdgeRow*>(std::calloc(kEdgePoolRows, sizeof(EdgeRow)));
    if (gs.edge_pool != nullptr)
      gs.edge_pool_size = static_cast<int32_t>(sizeof(EdgeRow)) * kEdgePoolRows;
  }
  if (gs.edge_table == nullptr || gs.edge_pool == nullptr) {
    edge_storage::FreeEdgeTables();
    return -1;
  }
  return 0;
}

void FreeEdgeStorage() {
  edge_storage::FreeEdgeTables();
  FreeFloodFillWork();
}

}  // namespace svga
