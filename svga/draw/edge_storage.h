// Reading and growing edge tables: the walk every region fill and the sorter share, and the
// overflow blocks record mode takes. Internal to the fills.
#pragma once

#include <algorithm>
#include <cstdint>

#include "svga/core/edge_table_types.h"
#include "svga/core/graphics_state.h"

namespace svga::edge_storage {

/// Values one EdgeRow holds.
inline constexpr int32_t kValuesPerBlock = 12;
/// A chain longer than this is taken to end there: a table built by hand with a cycle in a
/// chain still ends.
inline constexpr int32_t kMaxChainBlocks = 1 << 16;

/// A block's count as a reader may use it: 0..12 whatever the field holds.
inline int32_t BlockCount(const EdgeRow& block) {
  return std::clamp<int32_t>(block.count, 0, kValuesPerBlock);
}

/// The scanlines of a region a fill or the sorter may touch: first..last, no row below 0,
/// and for the library's own table no row past its end.
struct RowSpan {
  int32_t first;  ///< first row
  int32_t last;   ///< last row (inclusive); below first when there is none
};
inline RowSpan TableRows(const Region& region) {
  RowSpan rows{std::max(region.first, 0), region.last};
  if (region.table == gs.edge_table) rows.last = std::min(rows.last, gs.edge_table_rows - 1);
  return rows;
}

/// Calls pair(x1, x2) for each sorted pair of a scanline: the row's values, then its
/// chain's while a block was read whole and has a successor. An odd last value is left out.
template <class Pair>
void ForEachPair(const EdgeRow& row, Pair pair) {
  int32_t pending = 0;
  bool have_pending = false;
  const EdgeRow* block = &row;
  for (int32_t blocks = 0; block != nullptr && blocks < kMaxChainBlocks; ++blocks) {
    const int32_t count = BlockCount(*block);
    for (int32_t i = 0; i < count; ++i) {
      if (have_pending) {
        pair(pending, int32_t{block->values[i]});
      } else {
        pending = block->values[i];
      }
      have_pending = !have_pending;
    }
    if (count < kValuesPerBlock) return;
    block = block->next;
  }
}

/// Hands out the overflow blocks of record mode: the first pool, then further pools
/// allocated as a shape needs them. Null when memory ran out.
EdgeRow* TakeOverflowBlock();
/// Frees the edge table and every overflow pool; the recorded region becomes empty.
void FreeEdgeTables();
/// Starts handing out from the beginning of the first pool again.
void RewindOverflowBlocks();

}  // namespace svga::edge_storage
