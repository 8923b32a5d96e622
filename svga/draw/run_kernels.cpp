// The twelve run kernels of the line algorithm: one routine, instantiated for the four
// octant classes and the three pixel actions (store, exclusive-or, screen cache).
//
// Each pixel costs one addition with a carry test (the minor step) and one comparison
// against the window end; the bank tracking is called only at window boundaries.
#include <cstdint>

#include "svga/banking/bank_tracking.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/cache_queue.h"
#include "svga/draw/column_blocks.h"
#include "svga/draw/raster_ops.h"
#include "svga/draw/svga256.h"

namespace svga::svga256 {
namespace {

enum class MajorAxis { x, y };
enum class MinorStep { on_carry, on_no_carry };

// An octant class: which axis advances every pixel, which way the minor axis goes, and on
// which outcome of the error addition it goes there.
struct RunDirection {
  MajorAxis major;
  int32_t minor_sign;
  MinorStep minor_step;
};

constexpr RunDirection kXDown{MajorAxis::x, +1, MinorStep::on_carry};
constexpr RunDirection kXUp{MajorAxis::x, -1, MinorStep::on_no_carry};
constexpr RunDirection kYRight{MajorAxis::y, +1, MinorStep::on_carry};
constexpr RunDirection kYLeft{MajorAxis::y, -1, MinorStep::on_no_carry};

// Only an x-major line going up moves backwards in memory: its minor step is a whole row
// back. A y-major line going left moves a row forward and one byte back per pixel at most.
constexpr bool MovesBackwards(RunDirection direction) {
  return direction.major == MajorAxis::x && direction.minor_sign < 0;
}

template <RunDirection D>
int32_t MajorStepBytes() {
  return D.major == MajorAxis::x ? 1 : gs.bpr;
}

template <RunDirection D>
int32_t MinorStepBytes() {
  return D.minor_sign * (D.major == MajorAxis::x ? gs.bpr : 1);
}

// One step of the error term: true when the minor coordinate moves.
template <RunDirection D>
bool TakeMinorStep(uint32_t& error, uint32_t slope) {
  const uint32_t before = error;
  error = before + slope;
  const bool carry = error < before;
  return D.minor_step == MinorStep::on_carry ? carry : !carry;
}

// A y-major run at a pitch whose rows share few cache sets (column_blocks.h): the lines
// of up to kBlock pixels are loaded as their offsets are worked out, then the pixels
// stored. A block ends early where the run reaches the window end; the window moves after
// the block's pixels are stored, as in the plain walk.
template <RunDirection D, class Op, int32_t kBlock>
void BlockedSteepRun(uint32_t slope, uint32_t remaining, uint8_t colour, int32_t at,
                     uint32_t error) {
  static_assert(D.major == MajorAxis::y);
  const int32_t size = gs.bank_size;
  uint8_t* const window = gs.w_window;
  const int32_t major = MajorStepBytes<D>();
  const int32_t minor = MinorStepBytes<D>();
  int32_t offsets[kBlock];
  for (;;) {
    int32_t count = 0;
    bool last = false;
    while (count < kBlock) {
      TouchLine(window + at);
      offsets[count++] = at;
      if (remaining == 0) {
        last = true;
        break;
      }
      --remaining;
      at += major;
      if (TakeMinorStep<D>(error, slope)) at += minor;
      if (at >= size) break;
    }
    WaitForLoads();
    for (int32_t k = 0; k < count; ++k) Op::apply(window + offsets[k], colour);
    if (last) return;
    while (at >= size) {
      if (WindowsFixed()) return;
      Op::nextWindow();
      at -= size;
    }
  }
}

template <RunDirection D, class Op>
void WindowRun(uint32_t slope, uint32_t count_colour, uint32_t start, uint32_t error) {
  const uint8_t colour = static_cast<uint8_t>(count_colour >> 16);
  uint32_t remaining = count_colour & 0xFFFF;
  const int32_t offset = static_cast<int32_t>(start);
  // The window-aligned bank holding the start, so whole-window steps keep it aligned.
  Op::place(BankOfOffset(offset & ~gs.bank_mask));
  int32_t at = offset - gs.w_win_start;
  const int32_t size = gs.bank_size;
  // A memory image: its "window" is the image and cannot move.
  if (at < 0 || at >= size) return;
  if constexpr (D.major == MajorAxis::y) {
    switch (ColumnBlockRows(gs.bpr)) {
      case 16: return BlockedSteepRun<D, Op, 16>(slope, remaining, colour, at, error);
      case 8: return BlockedSteepRun<D, Op, 8>(slope, remaining, colour, at, error);
      case 4: return BlockedSteepRun<D, Op, 4>(slope, remaining, colour, at, error);
      default: break;
    }
  }
  uint8_t* const window = gs.w_window;
  const int32_t major = MajorStepBytes<D>();
  const int32_t minor = MinorStepBytes<D>();
  for (;;) {
    Op::apply(window + at, colour);
    if (remaining == 0) return;
    --remaining;
    at += major;
    if (TakeMinorStep<D>(error, slope)) {
      at += minor;
      if constexpr (MovesBackwards(D)) {
        if (at < 0) {
          if (WindowsFixed()) return;
          Op::prevWindow();
          at += size;
        }
      }
    }
    while (at >= size) {
      if (WindowsFixed()) return;
      Op::nextWindow();
      at -= size;
    }
  }
}

// The cached form follows the pixel's page: each entry goes to the queue of the cache page
// that holds it, with the offset inside that page. Room was reserved by the caller.
template <RunDirection D>
void CachedRun(uint32_t slope, uint32_t count_colour, uint32_t start, uint32_t error) {
  const uint32_t entry_base = CacheEntryBase(static_cast<uint8_t>(count_colour >> 16));
  uint32_t remaining = count_colour & 0xFFFF;
  uint32_t offset = start;
  int32_t page = CachePageOf(offset);
  if (!CachePageKnown(page)) return;
  uint32_t* queue = gs.cache_ptr[page];
  const uint32_t page_size = static_cast<uint32_t>(gs.cache_page_size);
  uint32_t page_first = static_cast<uint32_t>(page) << gs.cache_page_shift;
  const uint32_t major = static_cast<uint32_t>(MajorStepBytes<D>());
  const uint32_t minor = static_cast<uint32_t>(MinorStepBytes<D>());
  for (;;) {
    *queue++ = entry_base | (offset - page_first);
    if (remaining == 0) break;
    --remaining;
    offset += major;
    if (TakeMinorStep<D>(error, slope)) offset += minor;
    // Unsigned: an offset below the page start wraps and counts as outside it too.
    if (offset - page_first >= page_size) {
      gs.cache_ptr[page] = queue;
      page = CachePageOf(offset);
      if (!CachePageKnown(page)) return;
      queue = gs.cache_ptr[page];
      page_first = static_cast<uint32_t>(page) << gs.cache_page_shift;
    }
  }
  gs.cache_ptr[page] = queue;
}

}  // namespace

void lineXDown(uint32_t s, uint32_t cc, uint32_t o, uint32_t e) {
  WindowRun<kXDown, StoreOp>(s, cc, o, e);
}
void lineXUp(uint32_t s, uint32_t cc, uint32_t o, uint32_t e) {
  WindowRun<kXUp, StoreOp>(s, cc, o, e);
}
void lineYRight(uint32_t s, uint32_t cc, uint32_t o, uint32_t e) {
  WindowRun<kYRight, StoreOp>(s, cc, o, e);
}
void lineYLeft(uint32_t s, uint32_t cc, uint32_t o, uint32_t e) {
  WindowRun<kYLeft, StoreOp>(s, cc, o, e);
}

void lineXDownXor(uint32_t s, uint32_t cc, uint32_t o, uint32_t e) {
  WindowRun<kXDown, XorOp>(s, cc, o, e);
}
void lineXUpXor(uint32_t s, uint32_t cc, uint32_t o, uint32_t e) {
  WindowRun<kXUp, XorOp>(s, cc, o, e);
}
void lineYRightXor(uint32_t s, uint32_t cc, uint32_t o, uint32_t e) {
  WindowRun<kYRight, XorOp>(s, cc, o, e);
}
void lineYLeftXor(uint32_t s, uint32_t cc, uint32_t o, uint32_t e) {
  WindowRun<kYLeft, XorOp>(s, cc, o, e);
}

void lineXDownCached(uint32_t s, uint32_t cc, uint32_t o, uint32_t e) {
  CachedRun<kXDown>(s, cc, o, e);
}
void lineXUpCached(uint32_t s, uint32_t cc, uint32_t o, uint32_t e) {
  CachedRun<kXUp>(s, cc, o, e);
}
void lineYRightCached(uint32_t s, uint32_t cc, uint32_t o, uint32_t e) {
  CachedRun<kYRight>(s, cc, o, e);
}
void lineYLeftCached(uint32_t s, uint32_t cc, uint32_t o, uint32_t e) {
  CachedRun<kYLeft>(s, cc, o, e);
}

}  // namespace svga::svga256
