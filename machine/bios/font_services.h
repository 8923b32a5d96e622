// Interrupt 10h AH = 11h, the character generator functions of the VGA BIOS:
// - 1100h/1110h load CX glyphs of BH bytes from ES:BP for codes DX on into map BL;
// - 1101h/1111h, 1102h/1112h, 1104h/1114h load the ROM's 8x14, 8x8 or 8x16 set into map BL;
//   the 111xh forms also fit the text mode to the glyph height (CR09, the cursor, CR12, the
//   rows in 484h and the height in 485h);
// - 1103h selects the maps (BL into SR03);
// - 1120h sets vector 1Fh to ES:BP, 1121h-1124h vector 43h (ES:BP, the ROM's 8x14, 8x8 or
//   8x16 set);
// - 1130h answers ES:BP for BH = 0 (vector 1Fh), 1 (vector 43h), 2 (8x14), 3 (8x8, first
//   half), 4 (8x8, second half), 5 and 7 (the 9-dot alternates: an empty list), 6 (8x16),
//   with CX the current character height and DL the rows minus one.
// Glyphs come from the ROM at C0000h (or the caller's table) through memory reads, as the
// BIOS's own code would read them.
#pragma once

#include <cstdint>

#include "machine/cpu/cpu_context.h"
#include "machine/memory/address_space.h"
#include "machine/vga/vga_core.h"

namespace vpc {

class FontServices {
 public:
  FontServices(VgaCore& vga, AddressSpace& memory) : vga_(vga), memory_(memory) {}

  // AH = 11h; false for a subfunction it does not know.
  bool handle(CpuContext& cpu);

  // Loads `count` glyphs of `height` bytes from linear `table` for codes `first`... into
  // map `map`.
  void loadFromMemory(uint32_t table, int height, int first, int count, int map);
  // Loads the ROM's set of `height` lines (8, 14 or 16) whole into map `map`.
  bool loadRomSet(int height, int map);

 private:
  // The 111xh forms: the text mode's character height becomes `height`.
  void fitTextMode(int height);

  VgaCore& vga_;
  AddressSpace& memory_;
};

}  // namespace vpc
