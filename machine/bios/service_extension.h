// A service that a later part of the machine adds behind a BIOS interrupt: the VESA BIOS
// behind int 10h AH=4Fh, a card's own video BIOS functions, system BIOS functions of
// int 15h, a mouse driver behind int 33h.
#pragma once

#include "machine/cpu/cpu_context.h"

namespace vpc {

class ServiceExtension {
 public:
  virtual ~ServiceExtension() = default;
  // True when the extension served the call (the registers then hold its results);
  // false passes the call on to the built-in answer.
  virtual bool handle(CpuContext& cpu) = 0;
};

}  // namespace vpc
