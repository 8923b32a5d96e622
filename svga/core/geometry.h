// Small coordinate records shared by the view operations and the drawing routines.
#pragma once

#include <cstdint>

namespace svga {

/// The 16-bit rectangle the drawing routines take: inclusive corners, signed fields.
struct Rect16 {
  int16_t x1 = 0;  ///< left column
  int16_t y1 = 0;  ///< top row
  int16_t x2 = 0;  ///< right column
  int16_t y2 = 0;  ///< bottom row
  /// Equal when all four corners are.
  friend bool operator==(const Rect16&, const Rect16&) = default;
};
static_assert(sizeof(Rect16) == 8);

/// Four 32-bit inclusive corners: the view, a saved view, a clipped rectangle.
struct Box {
  int32_t x1 = 0;  ///< left column
  int32_t y1 = 0;  ///< top row
  int32_t x2 = 0;  ///< right column
  int32_t y2 = 0;  ///< bottom row
  /// Equal when all four corners are.
  friend bool operator==(const Box&, const Box&) = default;
};

/// A point of two 32-bit integers (the anchor of a transparent image transfer).
struct Point {
  int32_t x = 0;  ///< column
  int32_t y = 0;  ///< row
};

}  // namespace svga
