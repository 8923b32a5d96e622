// The flood fills: the 4-connected area of fillable pixels around a seed, found run by run
// with a stack of pending scans, drawn with hLine or recorded into the edge table.
//
// Every span filled is a whole maximal run of fillable pixels (cut to the view), so a run
// is either filled or not, and one mark bit per pixel says which. A pending scan covers a
// row range whose neighbours on the row it came from are filled or blocked; a run found
// there pushes the scans of the parts that reach past the range back on the row it came from;
// the runs of one scan share one scan of the row beyond them, which takes a run there only where it
// touches a filled pixel. Filling a run never changes which pixels of other runs are
// fillable, and the marks keep a filled run from being taken again, so the area is the
// same whether the fill colour passes the fillable test or not, and whether the picture
// is read in place or from row copies made before the fill drew.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "svga/banking/bank_tracking.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/edge_storage.h"
#include "svga/draw/fills.h"
#include "svga/draw/flood_work.h"
#include "svga/draw/pixel_address.h"
#include "svga/draw/row_scan.h"

namespace svga::svga256 {
namespace {

using flood_work::PendingScan;

uint64_t LowBits(int32_t n) { return n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1; }

class Flood {
 public:
  Flood(uint8_t key, bool fill_on_equal, int32_t fill_colour)
      : key_(key),
        fill_on_equal_(fill_on_equal),
        record_(fill_colour == kFloodRecord),
        colour_(static_cast<uint8_t>(fill_colour)),
        left_(gs.viewx1),
        top_row_(gs.viewy1),
        width_(gs.viewx2 - gs.viewx1 + 1),
        height_(gs.viewy2 - gs.viewy1 + 1) {}

  int32_t Run(int32_t seed_x, int32_t seed_y) {
    if (record_) {
      // A view below the table or above row 0 cannot be recorded.
      if (PrepareEdgeTable() != 0 || gs.viewy1 < 0 || gs.viewy2 >= gs.edge_table_rows) {
        return kFloodNoEdgeTable;
      }
      gs.recorded_region.table = nullptr;
      recorded_top_ = recorded_bottom_ = seed_y;
      edge_storage::RewindOverflowBlocks();
      gs.edge_table[seed_y].count = 0;
      gs.edge_table[seed_y].next = nullptr;
    }
    const int32_t first = PixelOffset(gs.viewx1, gs.viewy1);
    const int32_t last = PixelOffset(gs.viewx2, gs.viewy2);
    // The read window holds the whole view (a memory image, the linear framebuffer): rows
    // are read in place. Otherwise each row is copied once through the banks.
    direct_ = static_cast<uint32_t>(first) <= static_cast<uint32_t>(last) &&
              ReadWindowHolds(first) && ReadWindowHolds(last);
    if (!flood_work::Begin(area_, width_, height_, !direct_)) return kFloodNoMemory;
    if (direct_) view_bytes_ = ReadByte(first);

    const int32_t x = seed_x - left_, y = seed_y - top_row_;
    const uint8_t* row = Row(y);
    if ((row[x] == key_) == fill_on_equal_) {
      const int32_t l = ExtendLeft(row, x);
      const int32_t r = FindBlocked(row, x, width_ - 1) - 1;
      Fill(l, y, r);
      if (y > 0) Push(l, r, y - 1, -1);
      if (y < height_ - 1) Push(l, r, y + 1, 1);
      Drain();
      if (record_)
        gs.recorded_region =
            Region{gs.edge_table, recorded_top_, recorded_bottom_, kRegionSorted, 0};
    }
    return status_;
  }

 private:
  void Drain() {
    while (status_ == kFloodDone && area_->stack_used > 0) {
      const PendingScan scan = area_->stack[--area_->stack_used];
      const uint8_t* row = Row(scan.y);
      const uint64_t* marks = Marks(scan.y);
      const uint64_t* from_marks = Marks(scan.y - scan.dir);
      const int32_t beyond = scan.y + scan.dir;
      const bool beyond_in_view = beyond >= 0 && beyond < height_;
      int32_t child_l = 0, child_r = -1;
      int32_t x = scan.a;
      while (x <= scan.b && status_ == kFloodDone) {
        x = FindFillable(row, x, scan.b);
        if (x > scan.b) break;
        if (Marked(marks, x)) {
          x = NextUnmarked(marks, x, scan.b);
          continue;
        }
        // Left of x lies a blocked pixel unless the scan started at x.
        const int32_t l = x == scan.a ? ExtendLeft(row, x) : x;
        const int32_t r = FindBlocked(row, x, width_ - 1) - 1;
        // A shared scan also meets runs that touch only blocked pixels of the row it came
        // from: those belong to the area only if another scan reaches them. The shared
        // scan of the next row must not span such a run (its pixels are neither filled
        // nor blocked), so it is cut there.
        if (!AnyMarked(from_marks, std::max(l, scan.a), std::min(r, scan.b))) {
          if (child_r >= child_l) Push(child_l, child_r, beyond, scan.dir);
          child_l = 0;
          child_r = -1;
          x = r + 2;
          continue;
        }
        Fill(l, scan.y, r);
        if (beyond_in_view) {
          if (child_r < child_l) child_l = l;
          child_r = r;
        }
        const int32_t back = scan.y - scan.dir;
        if (l < scan.a) Push(l, scan.a - 1, back, -scan.dir);
        if (r > scan.b) Push(scan.b + 1, r, back, -scan.dir);
        x = r + 2;
      }
      // One scan of the next row for all the runs found: what lies between them on this
      // row is blocked or filled, so nothing is missed there.
      if (child_r >= child_l && status_ == kFloodDone) Push(child_l, child_r, beyond, scan.dir);
    }
  }

  int32_t FindFillable(const uint8_t* row, int32_t x, int32_t end) const {
    return row_scan::FindForward(row, x, end, key_, fill_on_equal_);
  }
  int32_t FindBlocked(const uint8_t* row, int32_t x, int32_t end) const {
    return row_scan::FindForward(row, x, end, key_, !fill_on_equal_);
  }
  int32_t ExtendLeft(const uint8_t* row, int32_t x) const {
    return row_scan::FindBackward(row, x, 0, key_, !fill_on_equal_) + 1;
  }

  // Row y of the view, column 0 at the view's left edge.
  const uint8_t* Row(int32_t y) {
    if (direct_) return view_bytes_ + static_cast<ptrdiff_t>(y) * gs.bpr;
    uint8_t* copy = area_->copies + static_cast<size_t>(y) * width_;
    if (area_->copy_stamp[y] != area_->stamp) {
      CopyRow(copy, y);
      area_->copy_stamp[y] = area_->stamp;
    }
    return copy;
  }

  // Copies a view row through the read window, a granule step at each window end. Bytes
  // no window reaches (past the end of an image drawn into) count as blocked.
  void CopyRow(uint8_t* copy, int32_t y) {
    int32_t offset = PixelOffset(left_, top_row_ + y);
    int32_t done = 0;
    while (done < width_) {
      if (!ReadWindowHolds(offset) && !WindowsFixed()) {
        if (offset >= gs.r_win_end && offset - gs.r_win_end < gs.bank_granularity) {
          nextReadBank();
        } else {
          mapReadAddr(offset);
        }
      }
      if (!ReadWindowHolds(offset)) {
        std::memset(copy + done, fill_on_equal_ ? key_ ^ 1 : key_,
                    static_cast<size_t>(width_ - done));
        return;
      }
      const int32_t piece = std::min(width_ - done, gs.r_win_end - offset);
      std::memcpy(copy + done, ReadByte(offset), static_cast<size_t>(piece));
      done += piece;
      offset += piece;
    }
  }

  uint64_t* Marks(int32_t y) {
    uint64_t* marks = area_->marks + static_cast<size_t>(y) * area_->words_per_row;
    if (area_->mark_stamp[y] != area_->stamp) {
      std::memset(marks, 0, sizeof(uint64_t) * static_cast<size_t>(area_->words_per_row));
      area_->mark_stamp[y] = area_->stamp;
    }
    return marks;
  }
  static bool Marked(const uint64_t* marks, int32_t x) {
    return ((marks[x >> 6] >> (x & 63)) & 1) != 0;
  }
  // The first unmarked column in x..end, end + 1 if none.
  static int32_t NextUnmarked(const uint64_t* marks, int32_t x, int32_t end) {
    int32_t word = x >> 6;
    uint64_t free_bits = ~(marks[word] | LowBits(x & 63));
    while (free_bits == 0) {
      if ((word + 1) * 64 > end) return end + 1;
      free_bits = ~marks[++word];
    }
    return std::min(word * 64 + __builtin_ctzll(free_bits), end + 1);
  }
  // Whether any column of lo..hi is marked.
  static bool AnyMarked(const uint64_t* marks, int32_t lo, int32_t hi) {
    const int32_t first = lo >> 6, last = hi >> 6;
    const uint64_t head = ~LowBits(lo & 63), tail = LowBits((hi & 63) + 1);
    if (first == last) return (marks[first] & head & tail) != 0;
    if ((marks[first] & head) != 0 || (marks[last] & tail) != 0) return true;
    for (int32_t w = first + 1; w < last; ++w)
      if (marks[w] != 0) return true;
    return false;
  }
  static void MarkRun(uint64_t* marks, int32_t l, int32_t r) {
    const int32_t first = l >> 6, last = r >> 6;
    const uint64_t head = ~LowBits(l & 63), tail = LowBits((r & 63) + 1);
    if (first == last) {
      marks[first] |= head & tail;
      return;
    }
    marks[first] |= head;
    for (int32_t w = first + 1; w < last; ++w) marks[w] = ~uint64_t{0};
    marks[last] |= tail;
  }

  void Fill(int32_t l, int32_t y, int32_t r) {
    MarkRun(Marks(y), l, r);
    if (record_) {
      AddRegionSpan(left_ + l, top_row_ + y, left_ + r);
    } else {
      gs.routines.hLine(left_ + l, top_row_ + y, left_ + r, colour_);
    }
  }

  void Push(int32_t a, int32_t b, int32_t y, int32_t dir) {
    if (area_->stack_used == area_->stack_capacity && !flood_work::GrowStack(*area_)) {
      status_ = kFloodStackFull;
      return;
    }
    area_->stack[area_->stack_used++] = PendingScan{a, b, y, dir};
  }

  // Record mode: the pair (x1, x2) appended to scanline y; a scanline met for the first
  // time (above the top or below the bottom so far) starts afresh.
  void AddRegionSpan(int32_t x1, int32_t y, int32_t x2) {
    EdgeRow& row = gs.edge_table[y];
    if (y < recorded_top_ || y > recorded_bottom_) {
      recorded_top_ = std::min(recorded_top_, y);
      recorded_bottom_ = std::max(recorded_bottom_, y);
      row.count = 0;
      row.next = nullptr;
    }
    EdgeRow* block = &row;
    while (block->count == edge_storage::kValuesPerBlock && block->next != nullptr)
      block = block->next;
    if (block->count == edge_storage::kValuesPerBlock) {
      EdgeRow* added = edge_storage::TakeOverflowBlock();
      if (added == nullptr) {
        status_ = kFloodPoolFull;
        return;
      }
      block->next = added;
      block = added;
    }
    block->values[block->count] = static_cast<int16_t>(x1);
    block->values[block->count + 1] = static_cast<int16_t>(x2);
    block->count = static_cast<int16_t>(block->count + 2);
  }

  const uint8_t key_;
  const bool fill_on_equal_;
  const bool record_;
  const uint8_t colour_;
  const int32_t left_, top_row_, width_, height_;
  bool direct_ = false;
  const uint8_t* view_bytes_ = nullptr;
  flood_work::Area* area_ = nullptr;
  int32_t status_ = kFloodDone;
  int32_t recorded_top_ = 0, recorded_bottom_ = 0;
};

int32_t FloodFrom(int32_t x, int32_t y, uint8_t key, bool fill_on_equal, int32_t fill_colour) {
  if (!InView(x, y)) return kFloodSeedOutside;
  return Flood(key, fill_on_equal, fill_colour).Run(x, y);
}

}  // namespace

int32_t floodFillBorder(int32_t x, int32_t y, int32_t boundary, int32_t fill_colour) {
  return FloodFrom(x, y, static_cast<uint8_t>(boundary), false, fill_colour);
}

int32_t floodFill(int32_t x, int32_t y, int32_t target, int32_t fill_colour) {
  return FloodFrom(x, y, static_cast<uint8_t>(target), true, fill_colour);
}

}  // namespace svga::svga256
