#include "machine/vesa/vesa_modes.h"

#include <array>

namespace vpc {
namespace {

constexpr VesaModeDefinition Extended(uint16_t number, uint16_t width, uint16_t height,
                                      VesaModeTiming timing) {
  VesaModeDefinition mode;
  mode.number = number;
  mode.width = width;
  mode.height = height;
  mode.bytes_per_line = width;
  mode.display_bytes = uint32_t{width} * height;
  mode.timing = timing;
  return mode;
}

// Dot clock, horizontal total / display / sync start / sync end, vertical the same.
// 640x400 at 70 Hz and 640x480 at 60 Hz are the VGA's own timings; 800x600 (40 MHz),
// 1024x768 (65 MHz) and 1280x1024 (108 MHz) the VESA 60 Hz timings.
constexpr std::array<VesaModeDefinition, 7> kModes = {{
    Extended(0x100, 640, 400, {25175000, 800, 640, 656, 752, 449, 400, 412, 414}),
    Extended(0x101, 640, 480, {25175000, 800, 640, 656, 752, 525, 480, 490, 492}),
    Extended(0x103, 800, 600, {40000000, 1056, 800, 840, 968, 628, 600, 601, 605}),
    Extended(0x105, 1024, 768, {65000000, 1344, 1024, 1048, 1184, 806, 768, 771, 777}),
    Extended(0x107, 1280, 1024, {108000000, 1688, 1280, 1328, 1440, 1066, 1024, 1025, 1028}),
    // 03h: 80x25 text in 9x16 cells, two bytes per cell at B8000h.
    {0x03,
     VesaModeKind::standard_vga,
     80,
     25,
     4,
     4,
     9,
     16,
     VesaMemoryModel::text,
     160,
     4000,
     false,
     {}},
    // 13h: 320x200 in 256 colours at A0000h.
    {0x13,
     VesaModeKind::standard_vga,
     320,
     200,
     8,
     1,
     8,
     8,
     VesaMemoryModel::packed_pixel,
     320,
     64000,
     true,
     {}},
}};

}  // namespace

const VesaModeDefinition* FindVesaMode(uint16_t number) {
  for (const VesaModeDefinition& mode : kModes) {
    if (mode.number == number) return &mode;
  }
  return nullptr;
}

}  // namespace vpc
