/*
 * Maps and locks memory for callers that hold host addresses, while DPMI takes PC linear ones.
 * MapPhysical translates the host's answer, LockCall the caller's argument.
 */
#include "svga/platform/linear_memory.h"

#include "svga/platform/addresses.h"
#include "svga/platform/dpmi.h"

namespace svga {
namespace {

int LockCall(uint16_t function, uintptr_t address, uint32_t size) {
  uint32_t linear = 0;
  // A pointer the machine does not know counts as success, and no DPMI call is made.
  if (!CurrentMachine().linearAddress(reinterpret_cast<const void*>(address), linear)) return 0;
  CpuRegisters regs = ProgramRegisters();
  regs.eax = function;
  regs.ebx = HighWord(linear);
  regs.ecx = LowWord(linear);
  regs.esi = HighWord(size);
  regs.edi = LowWord(size);
  return CallDpmi(regs) ? 0 : 1;
}

}  // namespace

uintptr_t MapPhysical(uint32_t address, uint32_t size) {
  uint32_t linear = 0;
  if (!DpmiMapPhysical(address, size, linear)) return 0;
  // An address with nothing mapped gives nullptr, so it reaches the caller as 0, just like a
  // refusal.
  return reinterpret_cast<uintptr_t>(HostAddress(linear, MemoryAccess::write));
}

int LockLinear(uintptr_t address, uint32_t size) {
  return LockCall(kDpmiLockLinearRegion, address, size);
}

int UnlockLinear(uintptr_t address, uint32_t size) {
  return LockCall(kDpmiUnlockLinearRegion, address, size);
}

}  // namespace svga
