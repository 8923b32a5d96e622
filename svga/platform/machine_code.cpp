/*
 * Hands entry-point, far-call and copied-code requests to the current machine, looked up anew at
 * each call.
 */
#include "svga/platform/machine_code.h"

namespace svga {

FarAddress HostRoutineEntry(Machine::HostRoutine routine) {
  return CurrentMachine().registerHostRoutine(routine);
}

void CallFarRoutine(FarAddress target, CpuRegisters& regs) {
  CurrentMachine().callFar(target, regs);
}

bool CallCopiedCode(const uint8_t* code, CpuRegisters& regs) {
  if (code == nullptr) return false;
  // The run works on a copy, so a refusal cannot leave the caller's registers half changed.
  CpuRegisters attempt = regs;
  if (!CurrentMachine().callHostCode(code, attempt)) return false;
  regs = attempt;
  return true;
}

}  // namespace svga
