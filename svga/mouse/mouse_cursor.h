// The library's own mouse cursor: enabling it over the interrupt 33h driver, its image,
// hot spot and background tile, showing, hiding and moving it. Every operation that changes
// the cursor holds mouse_busy, so the interrupt-time redraw stays out meanwhile.
#pragma once

#include <cstdint>

#include "svga/core/image_record.h"

namespace svga {

// MouseInit.
inline constexpr int32_t kMouseDone = 0;
inline constexpr int32_t kMouseAlreadyEnabled = 2;
inline constexpr int32_t kMouseNoDriver = 6;
inline constexpr int32_t kMouseNoStack = 8;
inline constexpr int32_t kMouseNoImage = 3;
inline constexpr int32_t kMouseNoTile = 5;
// MouseClose.
inline constexpr int32_t kMouseNotEnabled = 1;
// MouseSetImage / MouseSetTileSize.
inline constexpr int32_t kMouseBadImage = 1;
inline constexpr int32_t kMouseLargerThanTile = 2;
inline constexpr int32_t kMouseTileTooSmall = 1;
inline constexpr int32_t kMouseTileNotMade = 2;

inline constexpr int32_t kMouseStackBytes = 1024;
inline constexpr int32_t kMouseTileSize = 64;

int32_t MouseInit();
int32_t MouseClose();
int32_t MouseShow();
int32_t MouseHide();
void MouseHideIn(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void MouseForceHide();
void MouseForceShow();
void MouseFreeze();
void MouseUnfreeze();
void MouseMoveTo(int32_t x, int32_t y);
void MouseSetHotSpot(int32_t x, int32_t y);
int32_t MouseSetImage(ImageRecord* image, int32_t key);
int32_t MouseSetTileSize(int32_t width, int32_t height);
// Pointer limits (driver functions 7 and 8) and the mickey ratio (function 0Fh).
void MouseSetArea(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void MouseSetXRange(int32_t x1, int32_t x2);
void MouseSetYRange(int32_t y1, int32_t y2);
void MouseSetSpeed(int32_t horizontal, int32_t vertical);

}  // namespace svga
