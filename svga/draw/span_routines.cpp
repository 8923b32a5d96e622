// Spans of the SVGA256 set: horizontal and vertical lines and the filled rectangle. Each
// validates and clips once, then fills window by window: the window is moved only where
// the run reaches its end.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "svga/banking/bank_tracking.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/column_blocks.h"
#include "svga/draw/pixel_address.h"
#include "svga/draw/raster_ops.h"
#include "svga/draw/span_fill.h"
#include "svga/draw/svga256.h"

namespace svga::svga256 {
namespace {

// Fills `count` bytes from window position `at` onwards, moving the write window a whole
// window whenever the run reaches its end; `at` is left just past the last byte (possibly
// at the window end). False when the run reached the end of a window that cannot move.
bool FillForward(int32_t& at, int64_t count, uint8_t colour) {
  uint8_t* const window = gs.w_window;
  const int32_t size = gs.bank_size;
  while (at + count > size) {
    const int32_t head = size - at;
    FillBytes(window + at, static_cast<size_t>(head), colour);
    count -= head;
    if (WindowsFixed()) return false;
    nextWriteWindow();
    at = 0;
  }
  FillBytes(window + at, static_cast<size_t>(count), colour);
  at += static_cast<int32_t>(count);
  return true;
}

// Brings a window position that ran past the window end back into the window. False for
// a window that cannot move.
template <class Op>
bool EnterWindow(int32_t& at) {
  while (at >= gs.bank_size) {
    if (WindowsFixed()) return false;
    Op::nextWindow();
    at -= gs.bank_size;
  }
  return true;
}

template <class Op>
void VerticalRun(int32_t x, int32_t y1, int32_t y2, int32_t colour) {
  if (y1 > y2) std::swap(y1, y2);
  if (x > gs.viewx2 || x < gs.viewx1 || y2 < gs.viewy1 || y1 > gs.viewy2) return;
  y1 = std::max(y1, gs.viewy1);
  y2 = std::min(y2, gs.viewy2);
  const int32_t offset = PixelOffset(x, y1);
  if (!Op::holds(offset)) Op::placeOffset(offset);
  if (!Op::holds(offset)) return;
  uint8_t* const window = gs.w_window;
  const int32_t pitch = gs.bpr;
  const uint8_t value = static_cast<uint8_t>(colour);
  int32_t at = offset - gs.w_win_start;
  int32_t remaining = y2 - y1 + 1;
  for (;;) {
    // The pixels at at, at + pitch, ... that lie before the window end.
    int32_t in_window = pitch > 0 ? (gs.bank_size - at + pitch - 1) / pitch : remaining;
    in_window = std::min(in_window, remaining);
    ApplyColumn<Op>(window + at, pitch, in_window, value);
    at += in_window * pitch;
    remaining -= in_window;
    if (remaining == 0 || !EnterWindow<Op>(at)) return;
  }
}

// The span that needs a bank: its start mapped with setWriteBank, and, where it runs past
// the window end, the bytes up to the end in this bank, then one granule forward. One step
// suffices while a row is no longer than a granule; longer remainders take further steps
// instead of running past the window.
[[gnu::noinline]] void SpanAcrossWindows(int32_t offset, int32_t count, uint8_t colour) {
  if (!WriteWindowHolds(offset)) {
    setWriteBank(BankOfOffset(offset));
    if (!WriteWindowHolds(offset)) return;
  }
  while (count > gs.w_win_end - offset) {
    const int32_t head = gs.w_win_end - offset;
    FillBytes(WriteByte(offset), static_cast<size_t>(head), colour);
    count -= head;
    offset = gs.w_win_end;
    if (WindowsFixed()) return;
    nextWriteBank();
  }
  FillBytes(WriteByte(offset), static_cast<size_t>(count), colour);
}

SVGA_SPAN_CLONES [[gnu::noinline]] void FillRows(uint8_t* row, int32_t width, int32_t pitch,
                                                 int32_t height, uint8_t colour) {
  for (int32_t i = 0; i < height; ++i, row += pitch)
    FillBytes(row, static_cast<size_t>(width), colour);
}

// A rectangle whose start needs a bank, whose rows run into the next window, or whose rows
// follow each other without a gap (one run).
[[gnu::noinline]] void RectangleAcrossWindows(int32_t offset, int32_t width, int32_t height,
                                              uint8_t colour) {
  if (!WriteWindowHolds(offset)) {
    mapWriteAddr(offset);
    if (!WriteWindowHolds(offset)) return;
  }
  const int32_t pitch = gs.bpr;
  const int32_t size = gs.bank_size;
  int32_t at = offset - gs.w_win_start;
  if (width == pitch) {
    FillForward(at, int64_t{width} * height, colour);
    return;
  }
  uint8_t* const window = gs.w_window;
  int32_t rows_left = height;
  for (;;) {
    // The rows that lie wholly inside the window from `at` on.
    const int32_t whole_rows =
        at + width <= size ? std::min((size - at - width) / pitch + 1, rows_left) : 0;
    uint8_t* row = window + at;
    for (int32_t i = 0; i < whole_rows; ++i, row += pitch)
      FillBytes(row, static_cast<size_t>(width), colour);
    at += whole_rows * pitch;
    rows_left -= whole_rows;
    if (rows_left == 0) return;
    // The next row starts past the window end, or runs across it.
    if (!EnterWindow<StoreOp>(at)) return;
    if (at + width > size) {
      if (!FillForward(at, width, colour)) return;
      at += pitch - width;
      if (--rows_left == 0) return;
    }
  }
}

}  // namespace

SVGA_SPAN_CLONES
void hLine(int32_t x1, int32_t y, int32_t x2, int32_t colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (x1 > gs.viewx2 || x2 < gs.viewx1 || y < gs.viewy1 || y > gs.viewy2) return;
  x1 = std::max(x1, gs.viewx1);
  x2 = std::min(x2, gs.viewx2);
  const int32_t count = x2 - x1 + 1;
  const int32_t offset = PixelOffset(x1, y);
  if (WriteWindowHolds(offset) && count <= gs.w_win_end - offset) {
    FillBytes(WriteByte(offset), static_cast<size_t>(count), static_cast<uint8_t>(colour));
    return;
  }
  SpanAcrossWindows(offset, count, static_cast<uint8_t>(colour));
}

void vLine(int32_t x, int32_t y1, int32_t y2, int32_t colour) {
  VerticalRun<StoreOp>(x, y1, y2, colour);
}

void vLineXor(int32_t x, int32_t y1, int32_t y2, int32_t colour) {
  VerticalRun<XorOp>(x, y1, y2, colour);
}

void fillRect(const Rect16* rect, int32_t colour) {
  // The clip of ClipRectToView, done here: for small rectangles the call would cost as
  // much as the fill.
  if (rect == nullptr || gs.bpr <= 0) return;
  if (rect->x1 > gs.viewx2 || rect->x2 < gs.viewx1 || rect->y1 > gs.viewy2 ||
      rect->y2 < gs.viewy1) {
    return;
  }
  const int32_t x1 = std::max<int32_t>(rect->x1, gs.viewx1);
  const int32_t y1 = std::max<int32_t>(rect->y1, gs.viewy1);
  const int32_t width = std::min<int32_t>(rect->x2, gs.viewx2) - x1 + 1;
  const int32_t height = std::min<int32_t>(rect->y2, gs.viewy2) - y1 + 1;
  if (width <= 0 || height <= 0) return;
  const int32_t offset = PixelOffset(x1, y1);
  const uint8_t value = static_cast<uint8_t>(colour);
  if (WriteWindowHolds(offset)) {
    const int32_t at = offset - gs.w_win_start;
    // The usual case: the whole rectangle lies inside the window, rows apart. Narrow
    // rows are a few stores each, filled here; wide ones go to the vector-store loop.
    if (width != gs.bpr && int64_t{at} + int64_t{height - 1} * gs.bpr + width <= gs.bank_size) {
      uint8_t* row = gs.w_window + at;
      if (static_cast<size_t>(width) >= span_detail::kWideSpanBytes) {
        FillRows(row, width, gs.bpr, height, value);
        return;
      }
      for (int32_t i = 0; i < height; ++i, row += gs.bpr)
        FillNarrow(row, static_cast<size_t>(width), value);
      return;
    }
  }
  RectangleAcrossWindows(offset, width, height, value);
}

}  // namespace svga::svga256
