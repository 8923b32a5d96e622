// The interrupt flag of the machine.
#pragma once

namespace svga {

/// Disables interrupts.
void DisableInterrupts();
/// Setting the flag is an interrupt window: pending interrupts are delivered here.
void EnableInterrupts();
/// True while interrupts are enabled.
bool InterruptsEnabled();

/// Interrupts off for the life of the guard; the caller's state comes back at the end, so
/// code that runs inside an interrupt handler does not enable interrupts there.
class InterruptsHeld {
 public:
  InterruptsHeld() : were_enabled_(InterruptsEnabled()) { DisableInterrupts(); }
  ~InterruptsHeld() {
    if (were_enabled_) EnableInterrupts();
  }
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

 private:
  bool were_enabled_;
};

}  // namespace svga
