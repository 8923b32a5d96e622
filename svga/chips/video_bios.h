// Video BIOS calls for the probes and the chip code: interrupt 10h through the real-mode
// interrupt service, with the register images the probes read their answers from.
#pragma once

#include <cstdint>

// getRealModeVector, which the probes use beside the video BIOS calls, is a DPMI service.
#include "svga/platform/dpmi.h"

namespace svga {

/// AX, BX, CX, DX, SI, DI; only the low 16 bits of each slot are used.
struct VideoRegs {
  uint32_t ax = 0;  ///< AX
  uint32_t bx = 0;  ///< BX
  uint32_t cx = 0;  ///< CX
  uint32_t dx = 0;  ///< DX
  uint32_t si = 0;  ///< SI
  uint32_t di = 0;  ///< DI
};

/// The registers the next video BIOS call starts with; its AX comes back here too.
extern VideoRegs VideoRegsIn;
/// The registers the last video BIOS call returned.
extern VideoRegs VideoRegsOut;

/// Interrupt 10h with AX = `ax` and BX..DI as they are in VideoRegsIn. Every returned register
/// goes to VideoRegsOut, and the returned AX into the AX slot of VideoRegsIn. Returns AX.
int videoBiosCall(int ax);

/// Interrupt 10h with AX, BX, CX, DX and ES:DI pointing at `buffer` (ES = linear address >> 4,
/// DI = linear address & 0Fh; 0:0 for no buffer). The buffer must lie in conventional memory.
/// The returned AX..DI go into VideoRegsIn.
void videoBiosCallBuf(int ax, int bx, int cx, int dx, void* buffer);

/// VESA 4F02h; true when the BIOS returned AX = 004Fh.
bool vesaSetMode(int mode);
/// BIOS mode 03h.
void setTextMode();

}  // namespace svga
