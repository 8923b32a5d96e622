// The system BIOS services: interrupt 15h and the timer interrupt.
//
// Int 15h: functions come to an attached extension first (adapter set-up of a card, for
// example); the rest are unsupported - carry set, AH = 86h - as on a BIOS without them.
//
// Timer (IRQ0, interrupt 08h): the stub is `tick; INT 1Ch; end of interrupt; IRET`, so a
// program's 1Ch handler runs before the controller is acknowledged, as on the AT BIOS.
// The tick counts the dword at 46Ch and, after 1800B0h ticks (24 hours), starts it over
// and sets the midnight flag at 470h.
#pragma once

#include "machine/bios/service_extension.h"
#include "machine/cpu/cpu_context.h"
#include "machine/memory/address_space.h"
#include "machine/timer/pic.h"

namespace vpc {

class SystemBios {
 public:
  SystemBios(AddressSpace& memory, Pic& pic) : memory_(memory), pic_(pic) {}

  // Interrupt 15h.
  void handle(CpuContext& cpu);
  void setExtension(ServiceExtension* extension) { extension_ = extension; }

  // The two halves of the timer interrupt.
  void timerTick();
  void timerEndOfInterrupt() { pic_.endOfInterrupt(); }

 private:
  AddressSpace& memory_;
  Pic& pic_;
  ServiceExtension* extension_ = nullptr;
};

}  // namespace vpc
