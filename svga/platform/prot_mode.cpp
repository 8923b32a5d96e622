/*
 * Runs a software interrupt on the current machine by building a full register image, issuing the
 * interrupt and copying the results out. ProtModeIntCur is the same path with default segments,
 * and ReadSegmentRegs reports the program's selectors.
 */
#include "svga/platform/prot_mode.h"

#include "svga/platform/dpmi.h"

namespace svga {

void ProtModeInt(int interrupt_number, const ProtModeRegs& in, ProtModeRegs& out,
                 ExtendedSegmentRegs& sregs) {
  // Starting from the program's registers fills whatever is not set below, CS and SS included; the
  // cs and ss fields of `sregs` are neither read nor written.
  CpuRegisters regs = ProgramRegisters();
  regs.eax = in.eax;
  regs.ebx = in.ebx;
  regs.ecx = in.ecx;
  regs.edx = in.edx;
  regs.esi = in.esi;
  regs.edi = in.edi;
  regs.es = sregs.es;
  regs.ds = sregs.ds;
  regs.fs = sregs.fs;
  regs.gs = sregs.gs;
  CurrentMachine().softwareInterrupt(static_cast<uint8_t>(interrupt_number), regs);
  // `in` is no longer needed here, which is why `out` may be the same object.
  out.eax = regs.eax;
  out.ebx = regs.ebx;
  out.ecx = regs.ecx;
  out.edx = regs.edx;
  out.esi = regs.esi;
  out.edi = regs.edi;
  out.flags = regs.flags;
  out.carry = regs.flags & kCarryFlag;
  sregs.es = regs.es;
  sregs.ds = regs.ds;
  sregs.fs = regs.fs;
  sregs.gs = regs.gs;
}

void ProtModeIntCur(int interrupt_number, const ProtModeRegs& in, ProtModeRegs& out) {
  // FS and GS stay 0 from the defaults, and the segments that come back are dropped with this
  // local.
  ExtendedSegmentRegs sregs;
  const uint16_t data = CurrentMachine().programDataSelector();
  sregs.es = sregs.ds = data;
  ProtModeInt(interrupt_number, in, out, sregs);
}

void ReadSegmentRegs(SegmentRegs& sregs) {
  Machine& machine = CurrentMachine();
  sregs.cs = machine.programCodeSelector();
  sregs.es = sregs.ss = sregs.ds = machine.programDataSelector();
}

}  // namespace svga
