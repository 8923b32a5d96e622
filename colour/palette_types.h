// The colour records the graphics state refers to. The palette operations live beside
// this header in colour/.
#pragma once

#include <cstdint>

namespace svga {

struct PaletteEntry {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
  uint8_t flags;
};
static_assert(sizeof(PaletteEntry) == 4);

struct Palette {
  PaletteEntry entry[256];
};
static_assert(sizeof(Palette) == 1024);

// 32768 palette indexes, one per 5-bit-per-component colour cell.
struct ConversionTable {
  uint8_t index[32768];
};

struct PaletteListEntry {
  char name[9];      // up to 8 significant characters, NUL-terminated
  Palette* palette;
};

struct PaletteList {
  PaletteListEntry* entries = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
};

}  // namespace svga
