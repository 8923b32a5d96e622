#include "svga/platform/real_mode.h"

#include <array>

#include "svga/platform/dos_memory.h"
#include "svga/platform/dpmi.h"
#include "svga/platform/far_memory.h"
#include "svga/platform/machine.h"
#include "svga/platform/platform_state.h"
#include "svga/platform/selectors.h"

namespace svga {
namespace {

constexpr int kMultiplexInterrupt = 0x2F;
constexpr uint16_t kThunkCodeOffset = 4;

// A far pointer slot, then STI; CALL FAR CS:[0000h]; IRET. Entered as the handler of
// interrupt 2Fh, it calls the procedure in the slot and returns to the DPMI host.
constexpr std::array<uint8_t, 11> kThunkTemplate = {
    0x00, 0x00, 0x00, 0x00,        // target offset, target segment
    0xFB,                          // STI
    0x2E, 0xFF, 0x1E, 0x00, 0x00,  // CALL FAR CS:[0000h]
    0xCF,                          // IRET
};

RealModeCallStruct CallStructFrom(const RealModeRegs& in) {
  RealModeCallStruct call;  // all zero: flags, segments and SS:SP included
  call.eax = in.ax;
  call.ebx = in.bx;
  call.ecx = in.cx;
  call.edx = in.dx;
  call.esi = in.si;
  call.edi = in.di;
  return call;
}

void CopyBack(const RealModeCallStruct& call, RealModeRegs& out) {
  out.ax = LowWord(call.eax);
  out.bx = LowWord(call.ebx);
  out.cx = LowWord(call.ecx);
  out.dx = LowWord(call.edx);
  out.si = LowWord(call.esi);
  out.di = LowWord(call.edi);
  out.flags = call.flags;
  out.carry = call.flags & kCarryFlag;
}

// When the DPMI host fails 0300h itself the interrupt did not run: the registers come back
// as they went in, with carry set, so that a caller that judges by AX (004Fh for VESA)
// sees its own request and one that has nothing else to judge by sees the carry.
void Simulate(int interrupt_number, RealModeCallStruct& call) {
  const RealModeCallStruct request = call;
  if (CurrentMachine().simulateRealModeInterrupt(static_cast<uint8_t>(interrupt_number), call))
    return;
  call = request;
  call.flags = static_cast<uint16_t>(call.flags | kCarryFlag);
}

bool EnsureThunk() {
  ThunkBlock& thunk = CallThunk();
  if (thunk.segment != 0) return true;
  uint16_t selector = 0, segment = 0;
  if (!AllocDosMemory(kThunkTemplate.size(), selector, segment)) return false;
  if (CopyToFar(selector, 0, kThunkTemplate.data(), kThunkTemplate.size()) != 0) {
    FreeDosMemory(selector);
    return false;
  }
  thunk.selector = selector;
  thunk.segment = segment;
  return true;
}

}  // namespace

int RealModeInt(int interrupt_number, const RealModeRegs& in, RealModeRegs& out) {
  RealModeCallStruct call = CallStructFrom(in);
  Simulate(interrupt_number, call);
  CopyBack(call, out);
  return out.ax;
}

int RealModeIntSeg(int interrupt_number, const RealModeRegs& in, RealModeRegs& out,
                   SegmentRegs& sregs) {
  RealModeCallStruct call = CallStructFrom(in);
  call.es = sregs.es;
  call.ds = sregs.ds;
  Simulate(interrupt_number, call);
  CopyBack(call, out);
  sregs.es = call.es;
  sregs.cs = call.cs;
  sregs.ss = call.ss;
  sregs.ds = call.ds;
  return out.ax;
}

void CallRealModeProc(uint16_t segment, uint16_t offset, RealModeRegs& regs, SegmentRegs& sregs) {
  if (!EnsureThunk()) {
    regs.carry = 1;
    return;
  }
  const ThunkBlock& thunk = CallThunk();
  const uint8_t slot[4] = {static_cast<uint8_t>(offset), static_cast<uint8_t>(offset >> 8),
                           static_cast<uint8_t>(segment), static_cast<uint8_t>(segment >> 8)};
  uint16_t ivt_selector = 0;
  uint32_t vector_offset = 0;
  RealPointer(0, kMultiplexInterrupt * 4, ivt_selector, vector_offset);
  uint8_t saved_vector[4] = {};
  if (CopyToFar(thunk.selector, 0, slot, sizeof slot) != 0 ||
      CopyFromFar(saved_vector, ivt_selector, vector_offset, sizeof saved_vector) != 0) {
    regs.carry = 1;
    return;
  }
  PokeDword(ivt_selector, vector_offset, JoinWords(thunk.segment, kThunkCodeOffset));
  RealModeIntSeg(kMultiplexInterrupt, regs, regs, sregs);
  CopyToFar(ivt_selector, vector_offset, saved_vector, sizeof saved_vector);
}

uint32_t GetRealModeVector(int interrupt_number) {
  RealModeRegs regs;
  regs.ax = static_cast<uint16_t>(0x3500 | (interrupt_number & 0xFF));
  SegmentRegs sregs;
  RealModeIntSeg(0x21, regs, regs, sregs);
  return JoinWords(sregs.es, regs.bx);
}

void SetRealModeVector(int interrupt_number, uint32_t vector) {
  RealModeRegs regs;
  regs.ax = static_cast<uint16_t>(0x2500 | (interrupt_number & 0xFF));
  regs.dx = LowWord(vector);
  SegmentRegs sregs;
  sregs.ds = HighWord(vector);
  RealModeIntSeg(0x21, regs, regs, sregs);
}

}  // namespace svga
