// The display parameters the renderer reads: a small snapshot taken from the VGA core and
// the card, so the renderer never touches registers.
#pragma once

#include <array>
#include <cstdint>

namespace vpc {

enum class DisplayKind { text, packed_8bpp, unsupported };

// A blanked screen: SR01 bit 5 turns the screen off (black); with the attribute index's
// palette address source bit clear the attribute controller shows the overscan colour.
enum class Blanking { none, black, overscan };

struct DisplaySnapshot {
  DisplayKind kind = DisplayKind::text;
  int width = 0;            // visible pixels per line
  int height = 0;           // visible pixel rows (scan lines / scan_repeat)
  uint32_t start_byte = 0;  // video-memory offset of the first displayed pixel
  uint32_t line_bytes = 0;  // bytes from one displayed row to the next
  // The display address wraps here (the video memory size, or less where the chip wraps
  // it sooner); 0 takes the video memory size.
  uint32_t wrap_bytes = 0;
  int pixel_panning = 0;  // pixels skipped at the left of each row
  // CRTC line compare in scan lines: after that scan line the display restarts at video
  // memory offset 0. Values at or past the last scan line mean no split.
  int line_compare = 1023;
  bool panning_compat = false;  // AR10 bit 5: rows below the split ignore the panning
  int scan_repeat = 1;          // scan lines per pixel row (2 in 320x200)
  Blanking blanking = Blanking::none;
  uint8_t overscan_index = 0;  // AR11, the DAC entry of the border
  uint8_t dac_mask = 0xFF;
  std::array<std::array<uint8_t, 3>, 256> dac{};  // 6-bit components
};

}  // namespace vpc
