// Protected-mode software interrupts and the program's segment registers.
#pragma once

#include "svga/platform/registers.h"

namespace svga {

/// INT n in protected mode with EAX..EDI from `in` and ES, DS, FS, GS from `sregs` (CS and
/// SS are the program's own). EAX..EDI, the flags and the carry (flags bit 0) come back in
/// `out`, which may be `in` itself; ES, DS, FS, GS come back in `sregs`.
void ProtModeInt(int interrupt_number, const ProtModeRegs& in, ProtModeRegs& out,
                 ExtendedSegmentRegs& sregs);

/// ProtModeInt with the program's own segment registers: its data selector in ES and DS,
/// null selectors in FS and GS.
void ProtModeIntCur(int interrupt_number, const ProtModeRegs& in, ProtModeRegs& out);

/// ES, CS, SS, DS of the program: its flat code selector in CS, its data selector in the rest.
void ReadSegmentRegs(SegmentRegs& sregs);

}  // namespace svga
