#include "svga/colour/standard_colormap.h"

#include <array>
#include <cstring>

#include "svga/colour/palette_list.h"

namespace svga {
namespace {

struct Levels {
  uint8_t red, green, blue;
};

constexpr uint8_t Stored(int level) { return static_cast<uint8_t>(4 * level + 2); }

// Entries 0-15: the sixteen text colours, 6-bit levels.
constexpr std::array<Levels, 16> kTextColours = {{
    {0, 0, 0},
    {0, 0, 42},
    {0, 42, 0},
    {0, 42, 42},
    {42, 0, 0},
    {42, 0, 42},
    {42, 21, 0},
    {42, 42, 42},
    {21, 21, 21},
    {21, 21, 63},
    {21, 63, 21},
    {21, 63, 63},
    {63, 21, 21},
    {63, 21, 63},
    {63, 63, 21},
    {63, 63, 63},
}};

// Entries 16-31: a gray ramp.
constexpr std::array<uint8_t, 16> kGrays = {0,  5,  8,  11, 14, 17, 20, 24,
                                            28, 32, 36, 40, 45, 50, 56, 63};

// Entries 32-247: nine rings of 24 hues. Each ring runs round the colour wheel through
// five levels: three intensities, each at high, medium and low saturation.
constexpr std::array<std::array<uint8_t, 5>, 9> kRingLevels = {{
    {0, 16, 31, 47, 63},
    {31, 39, 47, 55, 63},
    {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},
    {14, 17, 21, 24, 28},
    {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},
    {8, 10, 12, 14, 16},
    {11, 12, 13, 15, 16},
}};

// The hues of a ring as (red, green, blue) level numbers: blue to magenta to red to
// yellow to green to cyan and back towards blue.
constexpr std::array<Levels, 24> kRingHues = {{
    {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
    {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
    {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
}};

constexpr PaletteEntry Entry(int red, int green, int blue) {
  return PaletteEntry{Stored(red), Stored(green), Stored(blue), 0};
}

constexpr Palette BuildStandardColormap() {
  Palette palette{};
  int index = 0;
  for (const Levels& colour : kTextColours) {
    palette.entry[index++] = Entry(colour.red, colour.green, colour.blue);
  }
  for (uint8_t gray : kGrays) palette.entry[index++] = Entry(gray, gray, gray);
  for (const auto& levels : kRingLevels) {
    for (const Levels& hue : kRingHues) {
      palette.entry[index++] = Entry(levels[hue.red], levels[hue.green], levels[hue.blue]);
    }
  }
  while (index < 256) palette.entry[index++] = Entry(0, 0, 0);
  return palette;
}

constexpr Palette kStandardColormap = BuildStandardColormap();

static_assert(kStandardColormap.entry[7].red == 170, "level 42 is kept as 170");
static_assert(kStandardColormap.entry[15].blue == 254, "full intensity is kept as 254");
static_assert(kStandardColormap.entry[255].green == 2, "black is kept as 2");

}  // namespace

const Palette& StandardColormap() { return kStandardColormap; }

void ImportStandardColormap() {
  CreatePalette(kStandardColormapName);  // an existing "PC_STD" is reused
  Palette* palette = GetPalette(kStandardColormapName);
  if (palette == nullptr) return;
  MakeCurrentPalette(palette, kStandardColormapName);
  std::memcpy(palette, &kStandardColormap, sizeof(Palette));
}

}  // namespace svga
