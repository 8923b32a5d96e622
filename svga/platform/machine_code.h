// Code the machine runs for the library: host routines given protected-mode entry points
// (interrupt handlers), far calls to protected-mode code the machine knows (a previous
// handler), and the machine-provided code the library copied into its own memory (the
// VESA protected-mode interface of 4F0Ah).
#pragma once

#include <cstdint>

#include "svga/core/far_address.h"
#include "svga/platform/machine.h"

namespace svga {

// The far address at which the machine calls `routine`; a null address (selector 0) when
// the machine cannot give it one.
FarAddress HostRoutineEntry(Machine::HostRoutine routine);
inline bool IsNullEntry(FarAddress entry) { return entry.selector == 0; }

// CALL FAR with `regs`; an address the machine does not know leaves them unchanged.
void CallFarRoutine(FarAddress target, CpuRegisters& regs);

// Runs copied protected-mode code at `code` with `regs`. False when the machine refuses
// it (it does not recognise the code there): nothing ran and `regs` are unchanged.
bool CallCopiedCode(const uint8_t* code, CpuRegisters& regs);

}  // namespace svga
