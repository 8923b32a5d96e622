// The keyboard BIOS, interrupt 16h: 00h/10h wait for a key and take it (AX = scan code :
// character), 01h/11h look at the next key (zero flag set when there is none), 02h/12h
// the shift flags. Waiting and polling go through the machine, so they are interrupt
// windows and let the host feed keys.
#pragma once

#include "machine/cpu/cpu_context.h"

namespace vpc {

class VirtualPc;

class KeyboardBios {
 public:
  explicit KeyboardBios(VirtualPc& pc) : pc_(pc) {}
  void handle(CpuContext& cpu);

 private:
  VirtualPc& pc_;
};

}  // namespace vpc
