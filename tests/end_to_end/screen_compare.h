// Compares a rendered screen with the palette indices it should show.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "machine/render/display_snapshot.h"
#include "machine/render/frame.h"
#include "machine/render/renderer.h"

namespace end_to_end {

// The colour a palette index shows through the DAC of `display`.
inline std::array<uint8_t, 3> IndexColour(const vpc::DisplaySnapshot& display, int index) {
  const std::array<uint8_t, 3>& entry = display.dac[uint8_t(index) & display.dac_mask];
  return {vpc::DacComponentTo8Bit(entry[0]), vpc::DacComponentTo8Bit(entry[1]),
          vpc::DacComponentTo8Bit(entry[2])};
}

std::string DescribeMismatch(const vpc::Frame& frame, const vpc::DisplaySnapshot& display, int x,
                             int y, int expected_index, int mismatches);

// `expected(x, y)` gives the index pixel (x, y) should show, or -1 where anything goes.
// Empty when every pixel matches; otherwise where the first one differs and how many do.
template <typename ExpectedIndex>
std::string CompareScreen(const vpc::Frame& frame, const vpc::DisplaySnapshot& display,
                          ExpectedIndex expected) {
  std::array<std::array<uint8_t, 3>, 256> colours;
  for (int index = 0; index < 256; ++index) colours[index] = IndexColour(display, index);
  int mismatches = 0, first_x = 0, first_y = 0, first_index = 0;
  for (int y = 0; y < frame.height; ++y) {
    const uint8_t* row = &frame.rgb[size_t(y) * frame.width * 3];
    for (int x = 0; x < frame.width; ++x) {
      const int index = expected(x, y);
      if (index < 0) continue;
      const std::array<uint8_t, 3>& colour = colours[index & 0xFF];
      const uint8_t* pixel = row + size_t(x) * 3;
      if (pixel[0] == colour[0] && pixel[1] == colour[1] && pixel[2] == colour[2]) continue;
      if (mismatches++ == 0) {
        first_x = x;
        first_y = y;
        first_index = index & 0xFF;
      }
    }
  }
  if (mismatches == 0) return {};
  return DescribeMismatch(frame, display, first_x, first_y, first_index, mismatches);
}

}  // namespace end_to_end
