/*
 * Changes palette entries in memory: one function stores a colour, and four thin ones set or clear
 * flag bits through ChangeFlags. The code here writes no DAC register itself, so showing a change
 * takes a separate load.
 */
#include "svga/colour/palette_edit.h"

#include <algorithm>

#include "svga/colour/palette_list.h"

namespace svga {
namespace {

uint8_t ClampComponent(int component) {
  return static_cast<uint8_t>(std::clamp(component, 0, 255));
}

enum class FlagChange { set, clear };

int ChangeFlags(Palette* palette, int first, int last, int bits, FlagChange change) {
  if (palette == nullptr) return 1;
  auto mask = static_cast<uint8_t>(bits);
  // Clamped bounds keep the loop inside the 256 entries: -5..3 touches 0..3, while 10..5 touches
  // none and still returns 0.
  for (int i = std::max(first, 0); i <= std::min(last, 255); ++i) {
    uint8_t& flags = palette->entry[i].flags;
    flags = change == FlagChange::set ? static_cast<uint8_t>(flags | mask)
                                      : static_cast<uint8_t>(flags & ~mask);
  }
  return 0;
}

}  // namespace

void SetPaletteEntry(Palette* palette, int index, int red, int green, int blue) {
  if (palette == nullptr) return;
  PaletteEntry& entry = palette->entry[index & 0xFF];
  entry.red = ClampComponent(red);
  entry.green = ClampComponent(green);
  entry.blue = ClampComponent(blue);
  // A stored colour makes the entry count as set, so LoadDacPalette no longer skips it.
  entry.flags = static_cast<uint8_t>(entry.flags & ~PAL_UNSET);
}

int SetPaletteFlags(Palette* palette, int first, int last, int bits) {
  return ChangeFlags(palette, first, last, bits, FlagChange::set);
}

int ClearPaletteFlags(Palette* palette, int first, int last, int bits) {
  return ChangeFlags(palette, first, last, bits, FlagChange::clear);
}

int SetPaletteFlagsByName(const char* name, int first, int last, int bits) {
  // A null from GetPalette needs no test here, since ChangeFlags turns it into 1.
  return ChangeFlags(GetPalette(name), first, last, bits, FlagChange::set);
}

int ClearPaletteFlagsByName(const char* name, int first, int last, int bits) {
  return ChangeFlags(GetPalette(name), first, last, bits, FlagChange::clear);
}

}  // namespace svga
