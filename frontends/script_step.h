// One step of a key script: a key for the keyboard, or an action of the mouse that goes to
// the machine's mouse driver (a move to a position, a button pressed or released).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "machine/virtual_pc.h"

namespace vpc {
class MouseDriver;
}

namespace frontends {

// Buttons as the mouse driver counts them.
inline constexpr uint16_t kLeftButton = 1;
inline constexpr uint16_t kRightButton = 2;

// The largest coordinate a script may move the pointer to (the driver's 16-bit position).
inline constexpr int32_t kMaxScriptCoordinate = 32767;

struct ScriptStep {
  enum class Kind : uint8_t { key, mouse_move, mouse_press, mouse_release };

  ScriptStep() = default;
  // Most steps are keys, so a key converts to a step.
  ScriptStep(vpc::KeyStroke stroke) : key(stroke) {}  // NOLINT(google-explicit-constructor)

  static ScriptStep MouseMove(int32_t x, int32_t y) {
    ScriptStep step;
    step.kind = Kind::mouse_move;
    step.x = x;
    step.y = y;
    return step;
  }
  static ScriptStep MouseButton(bool press, uint16_t button) {
    ScriptStep step;
    step.kind = press ? Kind::mouse_press : Kind::mouse_release;
    step.button = button;
    return step;
  }

  bool isKey() const { return kind == Kind::key; }

  Kind kind = Kind::key;
  vpc::KeyStroke key{};
  int32_t x = 0, y = 0;  // mouse_move: the pointer's position in screen pixels
  uint16_t button = 0;   // mouse_press, mouse_release: kLeftButton or kRightButton
};

using ScriptSteps = std::vector<ScriptStep>;

// Where a script's mouse steps go when the run reaches them.
using MouseStepSink = std::function<void(const ScriptStep& step)>;

// A mouse step as the driver takes it: a move (clamped by the driver to its limits) or a
// change of one button.
void ApplyMouseStep(vpc::MouseDriver& driver, const ScriptStep& step);

}  // namespace frontends
