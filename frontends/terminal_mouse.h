// The mouse in a terminal: the SGR reports (mode 1006) a terminal sends while mouse
// tracking is on, and the way from a character cell of the half-block picture to a pixel
// of the frame it shows.
//
// A report is ESC [ < Cb ; Cx ; Cy M for a press or a motion and ... m for a release, Cx
// and Cy the 1-based column and row. Cb: bits 0-1 the button (0 left, 1 middle, 2 right,
// 3 none), 4/8/16 Shift/Alt/Ctrl, 32 motion, 64 wheel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "frontends/half_blocks.h"

namespace frontends {

// Mouse tracking on: button events (1000), motion while a button is held (1002), in SGR
// form (1006); and off again, in the reverse order.
inline constexpr const char* kMouseReportsOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
inline constexpr const char* kMouseReportsOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

struct TerminalMouseReport {
  int column = 0;  // 1-based, as the terminal counts
  int row = 0;
  int code = 0;  // Cb
  bool release = false;
};

enum class SgrDecode : uint8_t { report, incomplete, broken };

// Decodes the SGR report at the start of `bytes`, which begins with ESC [ <. `used` is the
// length of a report, or of the broken-off part to drop.
SgrDecode DecodeSgrMouse(std::string_view bytes, TerminalMouseReport& report, size_t& used);

// The buttons held after `report` (bit 0 left, bit 1 right, bit 2 middle), from those
// held before it. Wheel reports change nothing; a motion says which button is held.
uint8_t ButtonsAfter(uint8_t held, const TerminalMouseReport& report);

// Where the half-block picture of a frame is on the terminal: the frame's size and the
// picture's (two pixels per cell, from the top left).
struct PictureGeometry {
  int frame_width = 0;
  int frame_height = 0;
  PictureSize picture;
};

// The frame pixel under the middle of the cell (1-based column and row); cells beyond
// the picture give its nearest edge. False when no picture is shown.
bool CellToFramePixel(const PictureGeometry& geometry, int column, int row, int& x, int& y);

}  // namespace frontends
