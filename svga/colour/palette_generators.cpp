/*
 * Fills a palette the caller owns, either with a fixed colour cube or with random colours. Neither
 * generator touches the palette list, the current palette or the DAC, and both ignore a null
 * pointer.
 */
#include "svga/colour/palette_edit.h"

#include "svga/util/random.h"

namespace svga {
namespace {

// The cube's axes: 6 reds, 7 greens, 6 blues, spread over 21..236 and 18..240.
constexpr int kCubeReds = 6, kCubeGreens = 7, kCubeBlues = 6;
constexpr int kRedStart = 21, kRedStep = 43;
constexpr int kGreenStart = 18, kGreenStep = 37;
constexpr int kBlueStart = 21, kBlueStep = 43;
constexpr int kCubeFirstEntry = 2;

}  // namespace

void MakeCubePalette(Palette* palette) {
  if (palette == nullptr) return;
  palette->entry[0] = PaletteEntry{2, 2, 2, 0};
  palette->entry[1] = PaletteEntry{254, 254, 254, 0};
  int index = kCubeFirstEntry;
  for (int r = 0; r < kCubeReds; ++r) {
    for (int g = 0; g < kCubeGreens; ++g) {
      for (int b = 0; b < kCubeBlues; ++b) {
        // Blue runs fastest, so a colour sits at 2 + 42r + 6g + b: r=1, g=2, b=3 is entry 59,
        // holding 64, 92, 150. The 252 colours end at entry 253; entries 254 and 255 keep what
        // they held.
        palette->entry[index++] = PaletteEntry{static_cast<uint8_t>(kRedStart + kRedStep * r),
                                               static_cast<uint8_t>(kGreenStart + kGreenStep * g),
                                               static_cast<uint8_t>(kBlueStart + kBlueStep * b), 0};
      }
    }
  }
}

void MakeRandomPalette(Palette* palette) {
  if (palette == nullptr) return;
  for (PaletteEntry& entry : palette->entry) {
    // Separate statements fix the order of the draws as red, green, blue.
    entry.red = static_cast<uint8_t>(numeric::Random(256));
    entry.green = static_cast<uint8_t>(numeric::Random(256));
    entry.blue = static_cast<uint8_t>(numeric::Random(256));
    entry.flags = 0;
  }
}

}  // namespace svga
