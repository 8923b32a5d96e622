#include "machine/vga/standard_palette.h"

namespace vpc {

namespace {

constexpr std::array<std::array<uint8_t, 3>, 16> kTextColours = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0x2A},
    {0x00, 0x2A, 0x00},
    {0x00, 0x2A, 0x2A},
    {0x2A, 0x00, 0x00},
    {0x2A, 0x00, 0x2A},
    {0x2A, 0x15, 0x00},
    {0x2A, 0x2A, 0x2A},
    {0x15, 0x15, 0x15},
    {0x15, 0x15, 0x3F},
    {0x15, 0x3F, 0x15},
    {0x15, 0x3F, 0x3F},
    {0x3F, 0x15, 0x15},
    {0x3F, 0x15, 0x3F},
    {0x3F, 0x3F, 0x15},
    {0x3F, 0x3F, 0x3F},
}};

constexpr std::array<uint8_t, 16> kGreys = {0x00, 0x05, 0x08, 0x0B, 0x0E, 0x11, 0x14, 0x18,
                                            0x1C, 0x20, 0x24, 0x28, 0x2D, 0x32, 0x38, 0x3F};

// Each ring runs through five component levels, lowest to highest; the rings go from
// high to low intensity, each intensity from full to low saturation.
constexpr std::array<std::array<uint8_t, 5>, 9> kRingLevels = {{
    {0x00, 0x10, 0x1F, 0x2F, 0x3F},
    {0x1F, 0x27, 0x2F, 0x37, 0x3F},
    {0x2D, 0x31, 0x36, 0x3A, 0x3F},
    {0x00, 0x07, 0x0E, 0x15, 0x1C},
    {0x0E, 0x11, 0x15, 0x18, 0x1C},
    {0x14, 0x16, 0x18, 0x1A, 0x1C},
    {0x00, 0x04, 0x08, 0x0C, 0x10},
    {0x08, 0x0A, 0x0C, 0x0E, 0x10},
    {0x0B, 0x0C, 0x0D, 0x0F, 0x10},
}};

// One ring of 24 hues: blue, to magenta, red, yellow, green, cyan and back towards blue.
// Each sixth of the ring moves one component between the lowest and the highest level.
void FillRing(const std::array<uint8_t, 5>& level, std::array<uint8_t, 3>* out) {
  const uint8_t low = level[0];
  const uint8_t high = level[4];
  for (int step = 0; step < 4; ++step) {
    out[step] = {level[step], low, high};           // red rises
    out[4 + step] = {high, low, level[4 - step]};   // blue falls
    out[8 + step] = {high, level[step], low};       // green rises
    out[12 + step] = {level[4 - step], high, low};  // red falls
    out[16 + step] = {low, high, level[step]};      // blue rises
    out[20 + step] = {low, level[4 - step], high};  // green falls
  }
}

DacTable BuildTable() {
  DacTable table{};
  for (int i = 0; i < 16; ++i) table[i] = kTextColours[i];
  for (int i = 0; i < 16; ++i) table[16 + i] = {kGreys[i], kGreys[i], kGreys[i]};
  for (int ring = 0; ring < 9; ++ring) FillRing(kRingLevels[ring], &table[32 + ring * 24]);
  // 248-255 stay black.
  return table;
}

}  // namespace

const DacTable& StandardDacTable() {
  static const DacTable table = BuildTable();
  return table;
}

}  // namespace vpc
