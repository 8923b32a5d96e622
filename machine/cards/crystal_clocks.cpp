/*
 * Translates between a frequency and Misc Output bits 2-3, whose two-bit value indexes the crystal
 * table.
 */
#include "machine/cards/crystal_clocks.h"

#include "machine/cards/extended_card.h"
#include "machine/vga/vga_core.h"
#include "machine/vga/vga_registers.h"

namespace vpc {

void SelectCrystal(VgaCore& core, uint32_t hz) {
  const uint32_t index = NearestClockIndex(kFourCrystalsHz, hz);
  // For 40 MHz the index is 2, so the field becomes 08h.
  core.setMiscOutput(
      static_cast<uint8_t>((core.miscOutput() & ~vga::kClockSelectMask) | (index << 2)));
}

uint32_t SelectedCrystalHz(const VgaCore& core) {
  return kFourCrystalsHz[(core.miscOutput() & vga::kClockSelectMask) >> 2];
}

}  // namespace vpc
