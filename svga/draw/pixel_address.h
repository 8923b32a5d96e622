// Where a pixel lives, and whether the view admits it.
#pragma once

#include <cstdint>

#include "svga/core/graphics_state.h"

namespace svga {

// Linear offset of pixel (x, y): page_origin + y * bpr + x. The arithmetic wraps as 32-bit
// values, so coordinates far outside the screen (which the reading routines do not clip)
// give some offset rather than undefined behaviour.
inline int32_t PixelOffset(int32_t x, int32_t y) {
  return static_cast<int32_t>(static_cast<uint32_t>(gs.page_origin) +
                              static_cast<uint32_t>(y) * static_cast<uint32_t>(gs.bpr) +
                              static_cast<uint32_t>(x));
}

inline bool InView(int32_t x, int32_t y) {
  return x >= gs.viewx1 && x <= gs.viewx2 && y >= gs.viewy1 && y <= gs.viewy2;
}

// The byte of offset `offset` through the write / read window (the window holds it).
inline uint8_t* WriteByte(int32_t offset) { return gs.w_window + (offset - gs.w_win_start); }
inline uint8_t* ReadByte(int32_t offset) { return gs.r_window + (offset - gs.r_win_start); }

}  // namespace svga
