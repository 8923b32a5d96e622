// Real-mode services: software interrupts simulated through DPMI 0300h, far calls into
// real-mode code, and the real-mode interrupt vectors.
#pragma once

#include <cstdint>

#include "svga/platform/registers.h"

namespace svga {

/// Real-mode interrupt `interrupt_number` with AX..DI from `in` and ES, DS and SS:SP zero
/// (the DPMI host supplies the stack). AX..DI, the flags word and the carry (flags bit 0)
/// come back in `out`, which may be `in` itself. Returns out.ax. When the DPMI host cannot
/// run the interrupt at all, `out` holds the registers of the request with carry set.
int RealModeInt(int interrupt_number, const RealModeRegs& in, RealModeRegs& out);

/// As RealModeInt with ES and DS from `sregs`; ES, CS, SS and DS of the call come back in
/// `sregs`.
int RealModeIntSeg(int interrupt_number, const RealModeRegs& in, RealModeRegs& out,
                   SegmentRegs& sregs);

/// Calls the real-mode far procedure segment:offset with `regs` and ES/DS from `sregs`;
/// the registers it returns replace `regs` and `sregs`. When no DOS memory can be had for
/// the call thunk, nothing is called and regs.carry is set.
void CallRealModeProc(uint16_t segment, uint16_t offset, RealModeRegs& regs, SegmentRegs& sregs);

// DOS 35h / 25h as a real-mode interrupt 21h. Vectors are segment * 65536 + offset.
/// The real-mode vector of an interrupt (DOS 35h).
uint32_t GetRealModeVector(int interrupt_number);
/// Sets the real-mode vector of an interrupt (DOS 25h).
void SetRealModeVector(int interrupt_number, uint32_t vector);

}  // namespace svga
