// The DAC table the VGA BIOS loads for the 256-colour mode 13h: the sixteen text colours,
// sixteen grey steps, nine rings of 24 hues (three intensities by three saturations) and
// eight black entries. Components are 6-bit DAC values.
#pragma once

#include <array>
#include <cstdint>

namespace vpc {

using DacTable = std::array<std::array<uint8_t, 3>, 256>;

const DacTable& StandardDacTable();

}  // namespace vpc
