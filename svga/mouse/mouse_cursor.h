// The library's own mouse cursor: enabling it over the interrupt 33h driver, its image,
// hot spot and background tile, showing, hiding and moving it. Every operation that changes
// the cursor holds mouse_busy, so the interrupt-time redraw stays out meanwhile.
#pragma once

#include <cstdint>

#include "svga/core/image_record.h"

namespace svga {

// MouseInit.
inline constexpr int32_t kMouseDone = 0;            ///< done
inline constexpr int32_t kMouseAlreadyEnabled = 2;  ///< MouseInit: the cursor is enabled already
inline constexpr int32_t kMouseNoDriver = 6;  ///< MouseInit: no mouse driver answers interrupt 33h
inline constexpr int32_t kMouseNoStack = 8;   ///< MouseInit: no memory for the handler's stack
/// MouseInit: the built-in cursor image could not be made.
inline constexpr int32_t kMouseNoImage = 3;
inline constexpr int32_t kMouseNoTile = 5;  ///< MouseInit: the background tile could not be made
// MouseClose.
inline constexpr int32_t kMouseNotEnabled = 1;  ///< the cursor is not enabled
// MouseSetImage / MouseSetTileSize.
/// MouseSetImage: null, not of the screen's depth, or without pixels.
inline constexpr int32_t kMouseBadImage = 1;
/// MouseSetImage: larger than the background tile.
inline constexpr int32_t kMouseLargerThanTile = 2;
/// MouseSetTileSize: smaller than the cursor image.
inline constexpr int32_t kMouseTileTooSmall = 1;
/// MouseSetTileSize: the new tile could not be made.
inline constexpr int32_t kMouseTileNotMade = 2;

/// Bytes of the event handler's stack.
inline constexpr int32_t kMouseStackBytes = 1024;
/// Width and height of the background tile MouseInit makes.
inline constexpr int32_t kMouseTileSize = 64;

/// Enables the cursor over the mouse driver: the built-in arrow, a 64x64 tile, the centre of the
/// screen, hidden (show level -1).
int32_t MouseInit();
/// Takes the cursor off the screen, resets the driver and frees the cursor's images and stack.
int32_t MouseClose();
/// Raises the show level; the cursor appears at level 0. Returns the new level.
int32_t MouseShow();
/// Lowers the show level; below 0 the cursor leaves the screen. Returns the new level.
int32_t MouseHide();
/// MouseHide for drawing in a rectangle: the cursor leaves the screen only when it overlaps it,
/// else it is frozen.
void MouseHideIn(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
/// Hides the cursor whatever the show level, until MouseForceShow.
void MouseForceHide();
/// Shows the cursor whatever the show level (level 0).
void MouseForceShow();
/// Stops events from moving or redrawing the cursor.
void MouseFreeze();
/// Lets events move and redraw the cursor again.
void MouseUnfreeze();
/// Moves the cursor and the driver's pointer to (x, y), wrapped onto the screen.
void MouseMoveTo(int32_t x, int32_t y);
/// Sets the pixel of the cursor image that lies at the cursor position.
void MouseSetHotSpot(int32_t x, int32_t y);
/// Makes `image` (the screen's depth, within the tile) the cursor, `key` its transparent colour.
int32_t MouseSetImage(ImageRecord* image, int32_t key);
/// Gives the cursor a new background tile of width x height, at least the image's size.
int32_t MouseSetTileSize(int32_t width, int32_t height);
// Pointer limits (driver functions 7 and 8) and the mickey ratio (function 0Fh).
/// Keeps the driver's pointer in the rectangle x1, y1 to x2, y2.
void MouseSetArea(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
/// Keeps the driver's pointer between columns x1 and x2.
void MouseSetXRange(int32_t x1, int32_t x2);
/// Keeps the driver's pointer between rows y1 and y2.
void MouseSetYRange(int32_t y1, int32_t y2);
/// Sets the driver's mickeys per 8 pixels, horizontally and vertically.
void MouseSetSpeed(int32_t horizontal, int32_t vertical);

}  // namespace svga
