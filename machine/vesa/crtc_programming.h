// The standard VGA part of an extended packed-pixel mode: what the VESA BIOS loads into
// the VGA core before the card adds its own registers (Card::programMode).
#pragma once

#include <cstdint>

#include "machine/cards/vesa_personality.h"
#include "machine/vga/vga_core.h"

namespace vpc {

// GR06 memory map select of the mode's windows.
enum class WindowArea { a0000_64k, a0000_128k };

// Standard register values of a count that may not fit the VGA's 10 bits; the card puts
// the rest in its own registers.
struct CrtcCounts {
  uint32_t horizontal_total_characters = 0;  // CR00 + 5
  uint32_t vertical_total_register = 0;      // lines - 2, as CR06/CR07 count
  uint32_t vertical_display_end_register = 0;
  uint32_t vertical_retrace_start_register = 0;
  uint32_t vertical_blank_start_register = 0;
  uint32_t offset_register = 0;  // CR13: line bytes / 8 (doubleword mode)
};

CrtcCounts CountsOf(const VesaModeGeometry& mode);

// Mode 13h's register set as the base (chain-4 linear memory, 256-colour attribute and
// graphics modes, palette enabled), then the mode's timing with 8-dot characters, no scan
// doubling, doubleword addressing, line compare off, Misc Output with the mode's sync
// polarities and GR06 for the window area. Only the low bits of the counts are loaded.
void LoadPackedModeRegisters(VgaCore& vga, const VesaModeGeometry& mode, WindowArea area);

}  // namespace vpc
