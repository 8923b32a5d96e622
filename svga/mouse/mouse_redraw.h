// The cursor's drawing: the interrupt-time redraw (mouseEvent), the erase and draw that
// the operations use, and the event handler the driver calls.
//
// The picture under the cursor lives in the background tile `mouse_bg`, indexed by screen
// coordinates modulo its size, so a small move restores and saves only the strips that the
// cursor uncovers and newly covers.
#pragma once

#include <cstdint>

#include "svga/platform/machine.h"

namespace svga {

// Driver event mask bits (the handler's AX) and the forced redraw of mouseRedraw.
inline constexpr int32_t kMouseEventMoved = 0x01;      ///< the pointer moved
inline constexpr int32_t kMouseEventLeftDown = 0x02;   ///< left button pressed
inline constexpr int32_t kMouseEventLeftUp = 0x04;     ///< left button released
inline constexpr int32_t kMouseEventRightDown = 0x08;  ///< right button pressed
inline constexpr int32_t kMouseEventRightUp = 0x10;    ///< right button released
inline constexpr int32_t kMouseEventForced = 0x100;  ///< redraw even where the cursor did not move

// mouse_flags.
inline constexpr uint8_t kMouseDrawn = 0x01;  ///< the cursor is on the screen, its background saved
inline constexpr uint8_t kMouseEnabled = 0x02;  ///< the cursor is enabled
inline constexpr uint8_t kMouseFrozen = 0x04;   ///< events neither move nor redraw the cursor
/// With a split screen, the cursor lives in the part below the split.
inline constexpr uint8_t kMouseSplitOrigin = 0x20;
/// Positions are relative to the display start.
inline constexpr uint8_t kMouseDisplayRelative = 0x40;

// mouse_buttons.
/// The left button went down since the flag was cleared.
inline constexpr uint8_t kMouseLeftPressed = 0x04;
/// The right button went down since the flag was cleared.
inline constexpr uint8_t kMouseRightPressed = 0x08;
/// The left button went up since the flag was cleared.
inline constexpr uint8_t kMouseLeftReleased = 0x10;
/// The right button went up since the flag was cleared.
inline constexpr uint8_t kMouseRightReleased = 0x20;

/// Handles one driver event: records the buttons, calls mouseEventHook, then moves and redraws the
/// cursor unless frozen. Returns 0.
int32_t mouseEvent(int32_t events, int32_t y, int32_t buttons, int32_t x);
/// Redraws the cursor where it is (mouseEvent with kMouseEventForced).
int32_t mouseRedraw();

// Takes the cursor off the screen (when enabled and drawn) / puts it on (when enabled,
// the show level is 0 and it is not drawn); Draw also ends a freeze at level 0.
/// Takes the cursor off the screen.
void MouseErase();
/// Puts the cursor on the screen.
void MouseDraw();

// The handler installed with driver function 0Ch: AX events, BX buttons, CX x, DX y.
/// The event handler itself, registered with the machine.
void MouseHandlerEntry(CpuRegisters& regs);

}  // namespace svga
