// The interrupt flag of the machine.
#pragma once

namespace svga {

void DisableInterrupts();
// Setting the flag is an interrupt window: pending interrupts are delivered here.
void EnableInterrupts();
// True while interrupts are enabled.
bool InterruptsEnabled();

}  // namespace svga
