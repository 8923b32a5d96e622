// The modes the VESA BIOS knows: the VESA 256-colour modes 100h-107h with the timings a
// BIOS of the period programmed (the VESA/VGA monitor timings at 60-70 Hz), and the two
// standard VGA modes the machine's VGA BIOS sets.
#pragma once

#include <cstdint>

#include "machine/cards/vesa_personality.h"

namespace vpc {

enum class VesaMemoryModel : uint8_t { text = 0, planar = 3, packed_pixel = 4 };

// How a mode is set: by the VESA BIOS (packed pixels through the card) or by the VGA
// BIOS's function 00h.
enum class VesaModeKind { extended, standard_vga };

struct VesaModeDefinition {
  uint16_t number = 0;
  VesaModeKind kind = VesaModeKind::extended;
  // Pixels for graphics modes, character cells for text modes (as 4F01h reports them).
  uint16_t width = 0;
  uint16_t height = 0;
  uint8_t bits_per_pixel = 8;
  uint8_t planes = 1;
  uint8_t character_width = 8;
  uint8_t character_height = 16;
  VesaMemoryModel memory_model = VesaMemoryModel::packed_pixel;
  uint16_t bytes_per_line = 0;  // at mode set
  uint32_t display_bytes = 0;   // video memory one screen occupies
  bool graphics = true;
  VesaModeTiming timing;  // extended modes only
};

// nullptr for a number the BIOS has no definition of.
const VesaModeDefinition* FindVesaMode(uint16_t number);

// The VESA mode number without the flag bits of 4F02h (bit 11 refresh, 14 linear, 15
// keep memory).
inline constexpr uint16_t VesaModeNumber(uint16_t bx) { return bx & 0x01FF; }

}  // namespace vpc
