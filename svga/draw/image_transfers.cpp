#include "svga/draw/image_transfers.h"

#include <algorithm>
#include <cstdint>

#include "svga/banking/bank_tracking.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/copy_run.h"
#include "svga/draw/pixel_address.h"
#include "svga/draw/span_fill.h"

namespace svga::svga256 {
namespace {

namespace ir = image_record;

// Where a tile walk reads and writes: the write window (put) or the read window (get).
struct ThroughWriteWindow {
  static uint8_t* window() { return gs.w_window; }
  static int32_t start() { return gs.w_win_start; }
  static bool holds(int32_t offset) { return WriteWindowHolds(offset); }
  static void map(int32_t offset) { mapWriteAddr(offset); }
  static void next() { nextWriteWindow(); }
};

struct ThroughReadWindow {
  static uint8_t* window() { return gs.r_window; }
  static int32_t start() { return gs.r_win_start; }
  static bool holds(int32_t offset) { return ReadWindowHolds(offset); }
  static void map(int32_t offset) { mapReadAddr(offset); }
  static void next() { nextReadWindow(); }
};

// The screen pieces of a tile walk, one per call: `screen` points into the window.
struct PutPlain {
  using ImageBytes = const uint8_t*;
  [[gnu::always_inline]] void operator()(uint8_t* screen, const uint8_t* image,
                                         int32_t count) const {
    CopyBytes(screen, image, static_cast<size_t>(count));
  }
};

struct PutKeyed {
  using ImageBytes = const uint8_t*;
  uint8_t key;
  [[gnu::always_inline]] void operator()(uint8_t* screen, const uint8_t* image,
                                         int32_t count) const {
    CopyKeyed(screen, image, static_cast<size_t>(count), key);
  }
};

struct GetPlain {
  using ImageBytes = uint8_t*;
  [[gnu::always_inline]] void operator()(const uint8_t* screen, uint8_t* image,
                                         int32_t count) const {
    CopyBytes(image, screen, static_cast<size_t>(count));
  }
};

// The non-negative remainder of a 16-bit difference.
int32_t TileColumn(int32_t position, int32_t anchor, int32_t period) {
  const int32_t difference = static_cast<int16_t>(static_cast<uint16_t>(position - anchor));
  const int32_t remainder = difference % period;
  return remainder < 0 ? remainder + period : remainder;
}

// A window position past the window end brought back into it. False for a window that
// cannot move, or a position before the window.
template <class Window>
bool EnterWindow(int32_t& at) {
  // A row gap below zero: a rectangle wider than a row, which only the unclipped getImageTiled
  // can be given.
  if (at < 0) return false;
  while (at >= gs.bank_size) {
    if (WindowsFixed()) return false;
    Window::next();
    at -= gs.bank_size;
  }
  return true;
}

// Walks the screen rectangle `area` (already clipped, non-empty) row by row against the
// image as a tile anchored at (ax, ay), handing each piece that fits both the window and
// the image row to `piece`.
// One screen row of a tile walk that lies inside the window: pieces up to each image row
// end.
template <class Piece>
[[gnu::always_inline]] inline void TileRow(uint8_t* screen, typename Piece::ImageBytes row,
                                           int32_t first_column, int32_t width, int32_t image_width,
                                           const Piece& piece) {
  int32_t count = std::min(width, image_width - first_column);
  piece(screen, row + first_column, count);
  for (int32_t done = count; done < width; done += count) {
    count = std::min(width - done, image_width);
    piece(screen + done, row, count);
  }
}

// Walks the screen rectangle `area` (already clipped, non-empty) row by row against the
// image as a tile anchored at (ax, ay), handing each piece that fits both the window and
// the image row to `piece`.
template <class Window, class Piece>
[[gnu::always_inline]] inline void WalkTile(const Box& area, typename Piece::ImageBytes pixels,
                                            int32_t image_width, int32_t image_height, int32_t ax,
                                            int32_t ay, const Piece& piece) {
  const int32_t offset = PixelOffset(area.x1, area.y1);
  if (!Window::holds(offset)) Window::map(offset);
  if (!Window::holds(offset)) return;
  uint8_t* const window = Window::window();
  const int32_t width = area.x2 - area.x1 + 1;
  const int32_t height = area.y2 - area.y1 + 1;
  const int32_t first_column = TileColumn(area.x1, ax, image_width);
  int32_t image_row = TileColumn(area.y1, ay, image_height);
  int32_t at = offset - Window::start();
  const int32_t pitch = gs.bpr;
  const int32_t window_size = gs.bank_size;
  const int64_t image_row_bytes = image_width;

  // The usual case: every row inside the window, so no row needs a window test.
  if (pitch >= width && int64_t{at} + int64_t{height - 1} * pitch + width <= window_size) {
    uint8_t* screen = window + at;
    auto row = pixels + image_row * image_row_bytes;
    // Whole rows of both, one after the other: one run.
    if (width == pitch && width == image_width && image_row + height <= image_height) {
      piece(screen, row, width * height);
      return;
    }
    const auto last_row = pixels + (image_height - 1) * image_row_bytes;
    if (first_column + width <= image_width) {
      // No row wraps: one piece per row (a sprite put at its place).
      for (int32_t y = 0; y < height; ++y, screen += pitch) {
        piece(screen, row + first_column, width);
        row = row == last_row ? pixels : row + image_row_bytes;
      }
      return;
    }
    for (int32_t y = 0; y < height; ++y, screen += pitch) {
      TileRow(screen, row, first_column, width, image_width, piece);
      row = row == last_row ? pixels : row + image_row_bytes;
    }
    return;
  }

  const int32_t row_gap = pitch - width;
  for (int32_t y = area.y1; y <= area.y2; ++y) {
    auto row = pixels + image_row * image_row_bytes;
    int32_t column = first_column;
    int32_t left = width;
    while (left > 0) {
      if (!EnterWindow<Window>(at)) return;
      const int32_t count = std::min({left, gs.bank_size - at, image_width - column});
      piece(window + at, row + column, count);
      at += count;
      left -= count;
      column += count;
      if (column == image_width) column = 0;
    }
    at += row_gap;
    if (++image_row == image_height) image_row = 0;
  }
}

bool IsEightBit(const ImageRecord* image) { return image != nullptr && ir::Depth(image) == 8; }

// The rectangle clipped to a box as ClipRectToView clips to the view. False when nothing
// is left.
bool ClipToBox(const Rect16& rect, const Box& box, Box& clipped) {
  if (rect.x1 > box.x2 || rect.x2 < box.x1 || rect.y1 > box.y2 || rect.y2 < box.y1) return false;
  clipped.x1 = std::max<int32_t>(rect.x1, box.x1);
  clipped.y1 = std::max<int32_t>(rect.y1, box.y1);
  clipped.x2 = std::min<int32_t>(rect.x2, box.x2);
  clipped.y2 = std::min<int32_t>(rect.y2, box.y2);
  return clipped.x1 <= clipped.x2 && clipped.y1 <= clipped.y2;
}

Box CurrentViewBox() { return {gs.viewx1, gs.viewy1, gs.viewx2, gs.viewy2}; }

}  // namespace

SVGA_SPAN_CLONES
void putImage(const Rect16* rect, const ImageRecord* image, int32_t anchor_x, int32_t anchor_y) {
  if (rect == nullptr || !IsEightBit(image)) return;
  const int32_t width = ir::Width(image);
  if (width > kPutImageMaxWidth) return;
  Box area;
  if (!ClipToBox(*rect, CurrentViewBox(), area)) return;
  WalkTile<ThroughWriteWindow>(area, ir::Pixels(image), width, ir::Height(image), anchor_x,
                               anchor_y, PutPlain{});
}

SVGA_SPAN_CLONES
void putImageTransparent(const Rect16* rect, const ImageRecord* image, const Point* anchor,
                         int32_t key_colour) {
  if (rect == nullptr || anchor == nullptr || !IsEightBit(image)) return;
  Box area;
  if (!ClipToBox(*rect, CurrentViewBox(), area)) return;
  WalkTile<ThroughWriteWindow>(area, ir::Pixels(image), ir::Width(image), ir::Height(image),
                               anchor->x, anchor->y, PutKeyed{static_cast<uint8_t>(key_colour)});
}

void getImage(const Rect16* rect, ImageRecord* image, int32_t x, int32_t y) {
  if (rect == nullptr || !IsEightBit(image)) return;
  const int32_t width = ir::Width(image);
  const int32_t height = ir::Height(image);
  // The image's placement stands in for the view; the view fields are not touched, so an
  // interrupt-time drawing meanwhile still clips against the real view.
  const Box placement = {x, y, x + width - 1, y + height - 1};
  Box area;
  if (!ClipToBox(*rect, placement, area)) return;
  uint8_t* pixels = ir::Pixels(image);
  const int32_t offset = PixelOffset(area.x1, area.y1);
  if (!ReadWindowHolds(offset)) mapReadAddr(offset);
  if (!ReadWindowHolds(offset)) return;
  const uint8_t* const window = gs.r_window;
  const int32_t count = area.x2 - area.x1 + 1;
  int32_t at = offset - gs.r_win_start;
  uint8_t* row = pixels + static_cast<int64_t>(area.y1 - y) * width + (area.x1 - x);
  for (int32_t line = area.y1; line <= area.y2; ++line, row += width) {
    int32_t done = 0;
    while (done < count) {
      if (!EnterWindow<ThroughReadWindow>(at)) return;
      const int32_t piece = std::min(count - done, gs.bank_size - at);
      CopyBytes(row + done, window + at, static_cast<size_t>(piece));
      done += piece;
      at += piece;
    }
    at += gs.bpr - count;
  }
}

void getImageTiled(const Rect16* rect, ImageRecord* image, int32_t anchor_x, int32_t anchor_y) {
  if (rect == nullptr || !IsEightBit(image)) return;
  if (rect->x2 < rect->x1 || rect->y2 < rect->y1) return;
  const Box area = {rect->x1, rect->y1, rect->x2, rect->y2};
  WalkTile<ThroughReadWindow>(area, ir::Pixels(image), ir::Width(image), ir::Height(image),
                              anchor_x, anchor_y, GetPlain{});
}

}  // namespace svga::svga256
