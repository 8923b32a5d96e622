/*
 * Moves colours between palettes in memory and the VGA DAC registers, and mixes two palettes for
 * fades. Port traffic goes through WriteDacRegister and ReadDacRegister, which hold interrupts for
 * one register at a time, so a full load or fade does not block them for all 256.
 */
#include "svga/colour/dac.h"

#include <algorithm>

#include "svga/colour/palette_edit.h"
#include "svga/core/graphics_state.h"
#include "svga/platform/interrupts.h"
#include "svga/platform/ports.h"

namespace svga {
namespace {

uint8_t ToDac(int component) { return static_cast<uint8_t>(std::clamp(component, 0, 255) >> 2); }
// The mask keeps the low six bits, and adding 2 lands inside the group of four bytes that share a
// DAC value: 10 gives 42, and 42 >> 2 is 10 again.
uint8_t FromDac(uint8_t value) { return static_cast<uint8_t>(4 * (value & 0x3F) + 2); }
int LowIndex(int index) { return index & 0xFF; }

// The DAC's index and data ports form a little state machine: an interrupt handler that
// programmed the DAC between our index write and our three data writes would move our
// colour to another register. Each register is therefore written with interrupts off,
// and the caller's interrupt state comes back afterwards.
void WriteDacRegister(int index, uint8_t red6, uint8_t green6, uint8_t blue6) {
  const InterruptsHeld held;
  OutByte(kDacWriteIndexPort, static_cast<uint8_t>(index));
  OutByte(kDacDataPort, red6);
  OutByte(kDacDataPort, green6);
  OutByte(kDacDataPort, blue6);
}

void ReadDacRegister(int index, PaletteEntry& entry) {
  {
    const InterruptsHeld held;
    OutByte(kDacReadIndexPort, static_cast<uint8_t>(index));
    entry.red = FromDac(InByte(kDacDataPort));
    entry.green = FromDac(InByte(kDacDataPort));
    entry.blue = FromDac(InByte(kDacDataPort));
  }
  entry.flags = 0;
}

// 200 at fraction 32768 gives 100. The product is at most 255 * 65536, which fits a 32-bit int.
int Scaled(uint8_t component, int fraction) { return (component * fraction) >> 16; }

}  // namespace

void ReadDacPalette(Palette* palette) {
  if (palette == nullptr) return;
  for (int i = 0; i < 256; ++i) ReadDacRegister(i, palette->entry[i]);
}

void SetDacColour(int index, int red, int green, int blue) {
  WriteDacRegister(LowIndex(index), ToDac(red), ToDac(green), ToDac(blue));
}

void LoadDacEntry(const Palette* palette, int index) {
  if (palette == nullptr) return;
  const PaletteEntry& entry = palette->entry[LowIndex(index)];
  WriteDacRegister(LowIndex(index), ToDac(entry.red), ToDac(entry.green), ToDac(entry.blue));
}

void SetColour(int index, int red, int green, int blue) {
  if (gs.current_palette == nullptr) return;
  // Both calls clamp the components and wrap the index alike, so memory and DAC agree.
  SetPaletteEntry(gs.current_palette, index, red, green, blue);
  SetDacColour(index, red, green, blue);
}

void LoadDacPalette(const Palette* palette) {
  if (palette == nullptr) return;
  for (int i = 0; i < 256; ++i) {
    if ((palette->entry[i].flags & PAL_UNSET) == 0) LoadDacEntry(palette, i);
  }
}

void FadePalette(const Palette* from, const Palette* to, int level) {
  if (from == nullptr && to == nullptr) return;
  level = std::clamp(level, 0, kFadeLevelFull);
  int inverse = kFadeLevelFull - level;
  for (int i = 0; i < 256; ++i) {
    int red = 0, green = 0, blue = 0;
    if (from != nullptr && to != nullptr) {
      // Flags count only when both palettes are given; a fade from or to black writes all 256
      // registers.
      if ((to->entry[i].flags & (PAL_UNSET | PAL_RESERVED)) != 0) continue;
    }
    if (from != nullptr) {
      const PaletteEntry& entry = from->entry[i];
      red += Scaled(entry.red, inverse);
      green += Scaled(entry.green, inverse);
      blue += Scaled(entry.blue, inverse);
    }
    if (to != nullptr) {
      const PaletteEntry& entry = to->entry[i];
      red += Scaled(entry.red, level);
      green += Scaled(entry.green, level);
      blue += Scaled(entry.blue, level);
    }
    // The weights add up to 65536 and each product rounds down, so a sum stays within 255 without
    // a clamp: 255 and 255 at level 32768 give 127 + 127 = 254, sent as 63.
    WriteDacRegister(i, static_cast<uint8_t>(red >> 2), static_cast<uint8_t>(green >> 2),
                     static_cast<uint8_t>(blue >> 2));
  }
}

}  // namespace svga
