// The work memory of the flood fills, kept between calls and grown as a fill needs it:
// one mark bit per pixel of the view (the pixels filled so far), the stack of pending
// scans, and on a banked screen a copy of each view row read so far. Nothing here is
// recursive and nothing is bigger than the view can need. Internal to the fills.
#pragma once

#include <cstddef>
#include <cstdint>

namespace svga::flood_work {

/// A scan still to be made: row y (view-relative) over columns a..b (view-relative),
/// reached from the row y - dir.
struct PendingScan {
  int32_t a;    ///< first column to scan
  int32_t b;    ///< last column to scan
  int32_t y;    ///< row to scan
  int32_t dir;  ///< +1: found from the row above (moving down); -1: from the row below
};

/// The work area of one fill.
struct Area {
  uint64_t* marks = nullptr;       ///< one bit per view pixel, rows of words_per_row words
  int32_t words_per_row = 0;       ///< 64-bit words per view row
  uint32_t* mark_stamp = nullptr;  ///< per view row: the call whose marks the row holds
  uint8_t* copies = nullptr;       ///< banked screens: the view rows read so far
  uint32_t* copy_stamp = nullptr;  ///< per view row: the call whose copy the row holds
  int32_t width = 0;               ///< view width
  uint32_t stamp = 0;              ///< this call
  PendingScan* stack = nullptr;    ///< pending scans
  size_t stack_used = 0;           ///< entries pending
  size_t stack_capacity = 0;       ///< entries the stack has room for
  size_t stack_limit = 0;          ///< entries the view can ever need
};

/// Readies the work area for a view of width x height (row copies only when `copies`):
/// grows the blocks that are too small and starts a new call. False when memory ran out
/// (the area is then empty).
bool Begin(Area*& area, int32_t width, int32_t height, bool copies);

/// Room for one more pending scan: doubles the stack up to what the view can need. False
/// when memory ran out.
bool GrowStack(Area& area);

}  // namespace svga::flood_work
