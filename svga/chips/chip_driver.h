// The chip driver record: what a chip's set-up routine installs for SetBankingMethod and
// the test program (bank routines, the display-start and line-length routines), and the
// shadow copies of write-mostly registers that those routines compute new values from.
//
// Zero at program start; each set-up fills the entries it owns and they keep their values
// until the next set-up (CloseGraphics does not clear them).
#pragma once

#include <cstdint>

#include "svga/core/graphics_state.h"

namespace svga {

/// A CRTC routine taking a byte count: a display start (byte offset into video memory) or
/// a line length (bytes per line). The standard routines crtcStart18/19 and
/// crtcOffsetK8/K4 have this shape, so the test program can put either kind in an entry.
using CrtcRoutine = void (*)(uint32_t value);

/// The chip's own routines, installed by its set-up for the banking and the test program.
struct ChipDriver {
  BankRoutine chipWriteBank = nullptr;        ///< the bank seen through the write window
  BankRoutine chipReadBank = nullptr;         ///< the bank seen through the read window
  BankRoutine chipBothBanks = nullptr;        ///< the same bank for reading and writing
  CrtcRoutine displayStartRoutine = nullptr;  ///< the banking asked for: try 64 KB banks
  int32_t displayStartBits = 0;               ///< offset bits displayStartRoutine programs
  CrtcRoutine scanlineRoutine = nullptr;      ///< sets the scanline length in bytes, or null
};

/// Loaded by the set-up from the register each stands for; valid only after that set-up.
struct ChipShadows {
  uint8_t BankShadow = 0;    ///< the chip's bank register as last written
  uint8_t BankShadow2 = 0;   ///< a second register holding bank bits, on chips with one
  uint8_t StartShadow = 0;   ///< a register holding extended start-address bits
  uint8_t StartShadow2 = 0;  ///< another register the set-up keeps (start or bank bits, by chip)
  uint8_t StartShadow3 = 0;  ///< a third such register
  int32_t HalfWindowGranules = 0;  ///< banks in 32 KB (Compaq read bank)
};

/// The routines of the detected chip.
extern ChipDriver chip_driver;
/// The register copies of the detected chip.
extern ChipShadows chip_shadows;

}  // namespace svga
