/*
 * Carries out one mouse step on the driver and ignores keys. Button steps change one bit of the
 * current state: pressing right (2) while left (1) is held gives 3, and releasing left then leaves
 * 2.
 */
#include "frontends/script_step.h"

#include "machine/input/mouse_driver.h"

namespace frontends {

void ApplyMouseStep(vpc::MouseDriver& driver, const ScriptStep& step) {
  switch (step.kind) {
    case ScriptStep::Kind::mouse_move: driver.moveTo(step.x, step.y); break;
    case ScriptStep::Kind::mouse_press:
      driver.setButtons(static_cast<uint16_t>(driver.buttons() | step.button));
      break;
    case ScriptStep::Kind::mouse_release:
      driver.setButtons(static_cast<uint16_t>(driver.buttons() & ~step.button));
      break;
    case ScriptStep::Kind::key: break;
  }
}

}  // namespace frontends
