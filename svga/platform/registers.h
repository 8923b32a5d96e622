// Register images of the software-interrupt services.
#pragma once

#include <cstdint>

namespace svga {

/// Real-mode interrupt registers. `carry` (0 or 1) and `flags` are outputs only.
struct RealModeRegs {
  uint16_t ax = 0;     ///< AX, in and out
  uint16_t bx = 0;     ///< BX, in and out
  uint16_t cx = 0;     ///< CX, in and out
  uint16_t dx = 0;     ///< DX, in and out
  uint16_t si = 0;     ///< SI, in and out
  uint16_t di = 0;     ///< DI, in and out
  uint16_t carry = 0;  ///< 1 when the call returned with carry set
  uint16_t flags = 0;  ///< the flags word it returned
};

/// The segment registers of a real-mode call, or the program's selectors.
struct SegmentRegs {
  uint16_t es = 0;  ///< ES, in and out
  uint16_t cs = 0;  ///< CS, in and out
  uint16_t ss = 0;  ///< SS, in and out
  uint16_t ds = 0;  ///< DS, in and out
};

/// SegmentRegs extended by FS and GS, for protected-mode interrupts.
struct ExtendedSegmentRegs {
  uint16_t es = 0;  ///< ES, in and out
  uint16_t cs = 0;  ///< CS, in and out
  uint16_t ss = 0;  ///< SS, in and out
  uint16_t ds = 0;  ///< DS, in and out
  uint16_t fs = 0;  ///< FS, in and out
  uint16_t gs = 0;  ///< GS, in and out
};

/// Protected-mode interrupt registers. `carry` (flags bit 0) and `flags` are outputs only.
struct ProtModeRegs {
  uint32_t eax = 0;    ///< EAX, in and out
  uint32_t ebx = 0;    ///< EBX, in and out
  uint32_t ecx = 0;    ///< ECX, in and out
  uint32_t edx = 0;    ///< EDX, in and out
  uint32_t esi = 0;    ///< ESI, in and out
  uint32_t edi = 0;    ///< EDI, in and out
  uint32_t carry = 0;  ///< 1 when the call returned with carry set
  uint32_t flags = 0;  ///< the flags it returned
};

}  // namespace svga
