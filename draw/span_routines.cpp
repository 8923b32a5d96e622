// Spans of the SVGA256 set: horizontal and vertical lines and the filled rectangle. Each
// validates and clips once, then fills window by window: the window is moved only where
// the run reaches its end.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "banking/bank_tracking.h"
#include "core/graphics_state.h"
#include "core/view.h"
#include "draw/pixel_address.h"
#include "draw/raster_ops.h"
#include "draw/span_fill.h"
#include "draw/svga256.h"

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
    for (int32_t i = 0; i < in_window; ++i) {
      Op::apply(window + at, value);
      at += pitch;
    }
    remaining -= in_window;
    if (remaining == 0 || !EnterWindow<Op>(at)) return;
  }
}

}  // namespace

void hLine(int32_t x1, int32_t y, int32_t x2, int32_t colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (x1 > gs.viewx2 || x2 < gs.viewx1 || y < gs.viewy1 || y > gs.viewy2) return;
  x1 = std::max(x1, gs.viewx1);
  x2 = std::min(x2, gs.viewx2);
  int32_t count = x2 - x1 + 1;
  int32_t offset = PixelOffset(x1, y);
  if (!WriteWindowHolds(offset)) {
    setWriteBank(BankOfOffset(offset));
    if (!WriteWindowHolds(offset)) return;
  }
  const uint8_t value = static_cast<uint8_t>(colour);
  // A span that runs past the window end: the bytes up to the end in this bank, then one
  // granule forward. One step suffices while a row is no longer than a granule; longer
  // remainders take further steps instead of running past the window.
  while (count > gs.w_win_end - offset) {
    const int32_t head = gs.w_win_end - offset;
    FillBytes(WriteByte(offset), static_cast<size_t>(head), value);
    count -= head;
    offset = gs.w_win_end;
    if (WindowsFixed()) return;
    nextWriteBank();
  }
  FillBytes(WriteByte(offset), static_cast<size_t>(count), value);
}

void vLine(int32_t x, int32_t y1, int32_t y2, int32_t colour) {
  VerticalRun<StoreOp>(x, y1, y2, colour);
}

void vLineXor(int32_t x, int32_t y1, int32_t y2, int32_t colour) {
  VerticalRun<XorOp>(x, y1, y2, colour);
}

void fillRect(const Rect16* rect, int32_t colour) {
  Box box;
  if (ClipRectToView(rect, &box) != kClipVisible) return;
  const int32_t width = box.x2 - box.x1 + 1;
  const int32_t height = box.y2 - box.y1 + 1;
  const int32_t offset = PixelOffset(box.x1, box.y1);
  if (!WriteWindowHolds(offset)) {
    mapWriteAddr(offset);
    if (!WriteWindowHolds(offset)) return;
  }
  const uint8_t value = static_cast<uint8_t>(colour);
  int32_t at = offset - gs.w_win_start;
  // Rows that follow each other without a gap are one run.
  if (width == gs.bpr) {
    FillForward(at, int64_t{width} * height, value);
    return;
  }
  const int32_t gap = gs.bpr - width;
  for (int32_t row = 0; row < height; ++row) {
    if (!EnterWindow<StoreOp>(at) || !FillForward(at, width, value)) return;
    at += gap;
  }
}

}  // namespace svga::svga256
