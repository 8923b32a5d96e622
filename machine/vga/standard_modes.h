// The register sets the VGA BIOS programs for its standard modes, as data.
#pragma once

#include <array>
#include <cstdint>

#include "machine/vga/vga_registers.h"

namespace vpc::vga {

struct StandardModeRegisters {
  uint8_t mode = 0;
  uint8_t misc_output = 0;
  std::array<uint8_t, kSequencerCount> sequencer{};
  std::array<uint8_t, kCrtcCount> crtc{};
  std::array<uint8_t, kGraphicsCount> graphics{};
  std::array<uint8_t, kAttributeCount> attribute{};
};

// nullptr for a mode without a table (only 03h and 13h have one).
const StandardModeRegisters* FindStandardMode(uint8_t mode);

}  // namespace vpc::vga
