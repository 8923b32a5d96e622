// The image transfers of the SVGA256 set: between the screen (or the image drawing is
// redirected into) and 8-bit ImageRecords.
//
// - putImage fills a rectangle with an image repeated as a tile whose pixel (0, 0) lies at
//   the anchor: screen pixel (px, py) shows image pixel ((px - ax) mod W, (py - ay) mod H),
//   the differences taken as 16-bit values and the remainders non-negative. Clipped to the
//   view; an image wider than 8192 pixels draws nothing.
// - putImageTransparent does the same (no width limit) but keeps every screen pixel whose
//   image pixel equals the low byte of the key.
// - getImage copies the part of a screen rectangle that the image covers when its pixel
//   (0, 0) is placed at (x, y); the view plays no part.
// - getImageTiled copies a screen rectangle into the image used as a tile (the mirror of
//   putImage); the rectangle is not clipped: it must lie in the logical screen.
//
// Every routine does nothing for an image whose depth is not 8. Rows move in the largest
// pieces that fit both the window and the image row; the window is moved only where a
// piece reaches its end. A window that cannot move (a memory image as the target) ends
// the transfer where it ends, so nothing outside the target is touched.
#pragma once

#include <cstdint>

#include "svga/core/geometry.h"
#include "svga/core/image_record.h"

namespace svga::svga256 {

/// The widest image putImage draws.
inline constexpr int32_t kPutImageMaxWidth = 8192;

/// Fills `rect` with `image` repeated as a tile whose pixel (0, 0) lies at the anchor.
void putImage(const Rect16* rect, const ImageRecord* image, int32_t anchor_x, int32_t anchor_y);
/// putImage that keeps the screen pixels whose image pixel is the key colour.
void putImageTransparent(const Rect16* rect, const ImageRecord* image, const Point* anchor,
                         int32_t key_colour);
/// Copies what `image`, placed with its pixel (0, 0) at (x, y), covers of `rect`.
void getImage(const Rect16* rect, ImageRecord* image, int32_t x, int32_t y);
/// Copies `rect` into `image` used as a tile anchored at (anchor_x, anchor_y).
void getImageTiled(const Rect16* rect, ImageRecord* image, int32_t anchor_x, int32_t anchor_y);

}  // namespace svga::svga256
