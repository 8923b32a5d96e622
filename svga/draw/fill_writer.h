// The span writers of the region and span-list fills: a clipped span of one scanline
// written through the write window (one colour or pattern bytes) or appended to the screen
// cache. Internal to the fills.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "svga/banking/bank_tracking.h"
#include "svga/core/graphics_state.h"
#include "svga/core/image_record.h"
#include "svga/draw/cache_queue.h"
#include "svga/draw/fill_types.h"
#include "svga/draw/pixel_address.h"
#include "svga/draw/span_fill.h"

namespace svga::fill_writer {

/// How a fill moves the write window past a window end: one granule (region fills) or one
/// whole window (span-list fills).
enum class WindowStep { granule, window };

/// The remainder of value / divisor in 0..divisor - 1, also for negative values.
inline int32_t Remainder(int64_t value, int32_t divisor) {
  const int64_t r = value % divisor;
  return static_cast<int32_t>(r < 0 ? r + divisor : r);
}

/// One colour: the bytes of a span.
struct SolidBytes {
  uint8_t colour;
  void operator()(uint8_t* at, int32_t, int32_t, int32_t count) const {
    FillBytes(at, static_cast<size_t>(count), colour);
  }
};

/// Pattern bytes: screen pixel (x, y) takes image pixel ((x - anchor_x + pattern_x) mod W,
/// (y - anchor_y + pattern_y) mod H).
class PatternBytes {
 public:
  explicit PatternBytes(const PatternFill& pattern)
      : pixels_(image_record::Pixels(pattern.image)),
        width_(image_record::Width(pattern.image)),
        height_(image_record::Height(pattern.image)),
        shift_x_(int64_t{pattern.pattern_x} - pattern.anchor_x),
        shift_y_(int64_t{pattern.pattern_y} - pattern.anchor_y) {}

  void operator()(uint8_t* at, int32_t x, int32_t y, int32_t count) const {
    const uint8_t* row = pixels_ + static_cast<size_t>(Remainder(y + shift_y_, height_)) * width_;
    int32_t column = Remainder(x + shift_x_, width_);
    while (count > 0) {
      const int32_t piece = std::min(count, width_ - column);
      std::memcpy(at, row + column, static_cast<size_t>(piece));
      at += piece;
      count -= piece;
      column = 0;
    }
  }

 private:
  const uint8_t* pixels_;
  int32_t width_;
  int32_t height_;
  int64_t shift_x_;
  int64_t shift_y_;
};

inline void StepForward(WindowStep step) {
  if (step == WindowStep::granule) {
    nextWriteBank();
  } else {
    nextWriteWindow();
  }
}
inline void StepBack(WindowStep step) {
  if (step == WindowStep::granule) {
    prevWriteBank();
  } else {
    prevWriteWindow();
  }
}

/// Brings the write window onto `offset` by the fill's steps (a jump of more than a
/// window maps the window-sized block that holds it). False when it cannot.
inline bool ReachOffset(int32_t offset, WindowStep step) {
  if (WriteWindowHolds(offset)) return true;
  if (WindowsFixed()) return false;
  const int64_t far = int64_t{gs.bank_size} * 2;
  if (int64_t{offset} >= int64_t{gs.w_win_end} + far ||
      int64_t{offset} < int64_t{gs.w_win_start} - far) {
    const int32_t bank = (offset & ~gs.bank_mask) >> gs.pow_adr_to_bank;
    if (bank != gs.w_bank) setWriteBank(bank);
  }
  while (offset >= gs.w_win_end) StepForward(step);
  while (offset < gs.w_win_start) StepBack(step);
  return WriteWindowHolds(offset);
}

/// Writes pixels x1..x2 of scanline y (inside the view) with `bytes`, moving the window
/// where the span crosses its end. Nothing is written outside the window.
template <class Bytes>
void WriteSpan(int32_t x1, int32_t y, int32_t x2, WindowStep step, const Bytes& bytes) {
  int32_t offset = PixelOffset(x1, y);
  int32_t count = x2 - x1 + 1;
  if (!ReachOffset(offset, step)) return;
  int32_t x = x1;
  while (count > gs.w_win_end - offset) {
    const int32_t head = gs.w_win_end - offset;
    bytes(WriteByte(offset), x, y, head);
    x += head;
    count -= head;
    offset = gs.w_win_end;
    if (WindowsFixed()) return;
    StepForward(step);
  }
  bytes(WriteByte(offset), x, y, count);
}

/// Appends pixels x1..x2 of scanline y as screen-cache entries: in pieces that end at a
/// cache page's end or where its queue is full (flushCache, then on in the emptied
/// queue). A page without a queue ends the span.
inline void CacheSpan(int32_t x1, int32_t y, int32_t x2, uint8_t colour) {
  uint32_t offset = static_cast<uint32_t>(PixelOffset(x1, y));
  int64_t count = int64_t{x2} - x1 + 1;
  const uint32_t base = CacheEntryBase(colour);
  while (count > 0) {
    const int32_t page = CachePageOf(offset);
    if (!CachePageKnown(page)) return;
    if (CacheQueueFull(page)) {
      gs.routines.flushCache();
      if (CacheQueueFull(page)) return;
    }
    const uint32_t in_page = CacheOffsetInPage(offset);
    const int64_t room = gs.cache_start[page + 1] - gs.cache_ptr[page];
    const int64_t piece = std::min({count, int64_t{gs.cache_page_size} - in_page, room});
    uint32_t* queue = gs.cache_ptr[page];
    for (int64_t i = 0; i < piece; ++i) *queue++ = base | (in_page + static_cast<uint32_t>(i));
    gs.cache_ptr[page] = queue;
    offset += static_cast<uint32_t>(piece);
    count -= piece;
  }
}

}  // namespace svga::fill_writer
