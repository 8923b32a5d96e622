// What the host asks of a frontend: a display shows frames, a key source delivers keys.
// A window is both; the terminal's picture and its keyboard are separate, so a run
// without a display can still read the terminal's keys.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/render/frame.h"
#include "machine/virtual_pc.h"

namespace frontends {

// Why the screen is shown: the program waits for a key, polls the keyboard, or the
// display asked to be drawn again.
enum class ShowReason { key_wait, poll, redraw };

class Display {
 public:
  virtual ~Display() = default;
  // Shows the screen as it is now.
  virtual void show(const vpc::Frame& frame, ShowReason reason) = 0;
  // The display lost its picture (resized, uncovered) and wants the last frame again.
  virtual bool wantsRedraw() { return false; }
};

// Mouse input a window collects for the mouse driver: the position in frame pixels and
// the buttons held (bit 0 left, bit 1 right, bit 2 middle).
struct MouseEvent {
  int x = 0;
  int y = 0;
  uint8_t buttons = 0;
};

class KeySource {
 public:
  virtual ~KeySource() = default;
  // Appends the keys that arrived, without blocking.
  virtual void takeKeys(std::vector<vpc::KeyStroke>& keys) = 0;
  // Sleeps until input may have arrived, at most `timeout_ms`.
  virtual void waitForInput(int timeout_ms) = 0;
  // The input has ended for good (the window was closed, the terminal hung up).
  virtual bool ended() const = 0;
  // Appends the pointer input that arrived (a source without a pointer has none).
  virtual void takeMouse(std::vector<MouseEvent>& events) { (void)events; }
};

}  // namespace frontends
