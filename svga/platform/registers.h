// Register images of the software-interrupt services.
#pragma once

#include <cstdint>

namespace svga {

/// Real-mode interrupt registers. `carry` (0 or 1) and `flags` are outputs only.
struct RealModeRegs {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0;
  uint16_t carry = 0;
  uint16_t flags = 0;
};

struct SegmentRegs {
  uint16_t es = 0, cs = 0, ss = 0, ds = 0;
};

/// SegmentRegs extended by FS and GS, for protected-mode interrupts.
struct ExtendedSegmentRegs {
  uint16_t es = 0, cs = 0, ss = 0, ds = 0, fs = 0, gs = 0;
};

/// Protected-mode interrupt registers. `carry` (flags bit 0) and `flags` are outputs only.
struct ProtModeRegs {
  uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0, esi = 0, edi = 0;
  uint32_t carry = 0;
  uint32_t flags = 0;
};

}  // namespace svga
