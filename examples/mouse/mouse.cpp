// mouse: draw with the mouse. Hold the left button and move to draw, click the right
// button for the next colour, press q or Escape to stop; the drawing then stays on the
// screen until the next key.
//
// The library's cursor is drawn at interrupt time by the mouse driver's event handler,
// which also keeps gs.mouse_x, gs.mouse_y and gs.mouse_buttons up to date; the program
// only reads them. Whatever it draws itself, it draws with the cursor hidden where it draws.
#include <algorithm>
#include <cstdint>

#include "svga/svga.h"
#include "svga/vpc.h"

namespace {

constexpr int kMode640x480 = 0x101;
// The bright colours 9-15 of the standard colormap (blue, green, cyan, red, magenta,
// yellow, white); drawing starts in yellow.
constexpr int32_t kFirstColour = 9;
constexpr int32_t kColours = 7;
constexpr int32_t kStartColour = 14;

// Draws a line with the cursor kept out of the way: MouseHideIn hides the cursor only if
// it overlaps the line's box (else it freezes it); MouseShow undoes either.
void LineUnderTheCursor(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
  svga::MouseHideIn(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
  svga::DrawLine(x1, y1, x2, y2, colour, 0);
  svga::MouseShow();
}

int Draw() {
  svga::InitGraphics();
  if (svga::SetS8Mode(kMode640x480, 0) != svga::kSetModeDone) return 1;
  svga::ClearView(0);
  if (svga::MouseInit() != svga::kMouseDone) {  // no mouse driver
    svga::CloseGraphics();
    return 1;
  }
  svga::MouseShow();  // the cursor starts hidden, in the middle of the screen

  int32_t colour = kStartColour;
  bool drawing = false;
  int32_t last_x = 0, last_y = 0;
  for (;;) {
    // Polling the keyboard also gives the mouse driver its chance to report.
    if (svga::KeyPressed()) {
      const int key = svga::WaitKey() & 0xFF;
      if (key == 'q' || key == 0x1B) break;
    }
    const svga::GraphicsState& gs = svga::gs;
    // A press is remembered in mouse_buttons until the program clears it.
    if ((gs.mouse_buttons & svga::kMouseRightPressed) != 0) {
      svga::gs.mouse_buttons &= static_cast<uint8_t>(~svga::kMouseRightPressed);
      colour = kFirstColour + (colour - kFirstColour + 1) % kColours;
    }
    // A click that was over before the loop came round still leaves its press bit.
    const bool clicked = (gs.mouse_buttons & svga::kMouseLeftPressed) != 0;
    svga::gs.mouse_buttons &= static_cast<uint8_t>(~svga::kMouseLeftPressed);
    const int32_t x = gs.mouse_x, y = gs.mouse_y;
    if ((gs.mouse_buttons & 1) != 0 || clicked) {  // the left button is (or was) down
      // The first point of a stroke is a dot; after it, a line from where the mouse was.
      if (!drawing) LineUnderTheCursor(x, y, x, y, colour);
      if (drawing && (x != last_x || y != last_y)) LineUnderTheCursor(last_x, last_y, x, y, colour);
      drawing = true;
      last_x = x;
      last_y = y;
    } else {
      drawing = false;
    }
  }

  svga::MouseHide();
  svga::WaitKey();
  svga::CloseGraphics();  // also closes the mouse
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return svga::RunOnVirtualPc(argc, argv, Draw); }
