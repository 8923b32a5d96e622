/*
 * Forwards to the attached machine's interrupt flag; no nesting count is kept, so one enable
 * undoes several disables.
 */
#include "svga/platform/interrupts.h"

#include "svga/platform/machine.h"

namespace svga {

void DisableInterrupts() { CurrentMachine().setInterruptFlag(false); }
void EnableInterrupts() { CurrentMachine().setInterruptFlag(true); }
bool InterruptsEnabled() { return CurrentMachine().interruptFlag(); }

}  // namespace svga
