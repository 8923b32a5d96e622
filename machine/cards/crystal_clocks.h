// Boards whose extended modes run on the clocks that Misc Output bits 2-3 select: four
// crystals (or a clock chip with four frequencies) instead of the VGA's two, so that
// 640x480, 800x600 and 1024x768 each find their VESA dot clock.
#pragma once

#include <cstdint>

namespace vpc {

class VgaCore;

inline constexpr uint32_t kFourCrystalsHz[] = {25175000, 28322000, 40000000, 65000000};

// Misc Output bits 2-3 := the crystal nearest to `hz` (what the board's BIOS picks).
void SelectCrystal(VgaCore& core, uint32_t hz);
// The frequency Misc Output selects now.
uint32_t SelectedCrystalHz(const VgaCore& core);

}  // namespace vpc
