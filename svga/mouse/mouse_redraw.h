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
inline constexpr int32_t kMouseEventMoved = 0x01;
inline constexpr int32_t kMouseEventLeftDown = 0x02;
inline constexpr int32_t kMouseEventLeftUp = 0x04;
inline constexpr int32_t kMouseEventRightDown = 0x08;
inline constexpr int32_t kMouseEventRightUp = 0x10;
inline constexpr int32_t kMouseEventForced = 0x100;

// mouse_flags.
inline constexpr uint8_t kMouseDrawn = 0x01;
inline constexpr uint8_t kMouseEnabled = 0x02;
inline constexpr uint8_t kMouseFrozen = 0x04;
inline constexpr uint8_t kMouseSplitOrigin = 0x20;
inline constexpr uint8_t kMouseDisplayRelative = 0x40;

// mouse_buttons.
inline constexpr uint8_t kMouseLeftPressed = 0x04;
inline constexpr uint8_t kMouseRightPressed = 0x08;
inline constexpr uint8_t kMouseLeftReleased = 0x10;
inline constexpr uint8_t kMouseRightReleased = 0x20;

int32_t mouseEvent(int32_t events, int32_t y, int32_t buttons, int32_t x);
int32_t mouseRedraw();

// Takes the cursor off the screen (when enabled and drawn) / puts it on (when enabled,
// the show level is 0 and it is not drawn); Draw also ends a freeze at level 0.
void MouseErase();
void MouseDraw();

// The handler installed with driver function 0Ch: AX events, BX buttons, CX x, DX y.
void MouseHandlerEntry(CpuRegisters& regs);

}  // namespace svga
