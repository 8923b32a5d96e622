/*
 * Wraps DPMI calls: each starts from ProgramRegisters, sets its function in EAX and goes through
 * CallDpmi, whose carry test decides whether the returned registers are used.
 */
#include "svga/platform/dpmi.h"

namespace svga {

CpuRegisters ProgramRegisters() {
  Machine& machine = CurrentMachine();
  CpuRegisters regs;
  regs.cs = machine.programCodeSelector();
  regs.ds = regs.es = regs.ss = machine.programDataSelector();
  return regs;
}

bool CallDpmi(CpuRegisters& regs) {
  CurrentMachine().softwareInterrupt(0x31, regs);
  return (regs.flags & kCarryFlag) == 0;
}

void getRealModeVector(int interrupt_number, uint16_t& segment, uint16_t& offset) {
  CpuRegisters regs = ProgramRegisters();
  regs.eax = kDpmiGetRealModeVector;
  // Only the low byte is passed, so 0x133 would ask for interrupt 0x33.
  regs.ebx = static_cast<uint32_t>(interrupt_number) & 0xFF;
  if (!CallDpmi(regs)) regs.ecx = regs.edx = 0;
  segment = LowWord(regs.ecx);
  offset = LowWord(regs.edx);
}

bool DpmiMapPhysical(uint32_t physical, uint32_t size, uint32_t& linear) {
  CpuRegisters regs = ProgramRegisters();
  regs.eax = kDpmiMapPhysicalAddress;
  // Addresses and sizes travel as 16-bit halves: 0xE0001000 goes as BX = 0xE000, CX = 0x1000.
  regs.ebx = HighWord(physical);
  regs.ecx = LowWord(physical);
  regs.esi = HighWord(size);
  regs.edi = LowWord(size);
  if (!CallDpmi(regs)) return false;
  linear = JoinWords(regs.ebx, regs.ecx);
  return true;
}

}  // namespace svga
