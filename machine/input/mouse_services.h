// Interrupt 33h, the mouse driver's entry. Without a driver attached, function 0000h
// (reset) answers AX = 0, "no driver", and every other function returns unchanged, as a
// vector pointing at an IRET would.
#pragma once

#include "machine/bios/service_extension.h"
#include "machine/cpu/cpu_context.h"

namespace vpc {

class MouseServices {
 public:
  void handle(CpuContext& cpu);
  void setDriver(ServiceExtension* driver) { driver_ = driver; }

 private:
  ServiceExtension* driver_ = nullptr;
};

}  // namespace vpc
