// A short demonstration of the library's platform on the machine: mode 13h through the
// video BIOS, a palette through the DAC, a picture written into video memory at A0000h,
// one key, and back to text mode. svgatest runs it until the test driver takes its place.
#pragma once

#include <cstdint>

namespace svgatest {

inline constexpr int kDemonstrationWidth = 320;
inline constexpr int kDemonstrationHeight = 200;

// A DAC entry: 6-bit red, green and blue.
struct DacColour {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

// The picture: a white frame and diagonal over eight colour bars (upper half), a red to
// blue ramp and a grey ramp of 64 steps each (lower half).
uint8_t DemonstrationPixel(int x, int y);
// The palette programmed for it.
DacColour DemonstrationColour(uint8_t index);

// Runs the demonstration; 0 on success, 1 when the machine refused mode 13h.
int RunDemonstration();

}  // namespace svgatest
