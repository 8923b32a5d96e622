// Western Digital (Paradise) PVGA1A and the WD90Cxx chips.
//
// Three keys, each opening one group of extension registers while its value is in place:
// - GR0F (PR5) bits 0-2 = 5 opens GR09-GR0E (PR0A, PR0B, PR1-PR4);
// - CR29 (PR10) with bits 0-3 = 5 and bit 7 set opens CR2A and up (90C00 and later);
// - SR06 (PR20) with bits 3 and 6 set opens SR07 and up (90C10 and later).
// The generations differ in which registers exist and which bits stick: PVGA1A has only the
// first group; 90C00 adds the CRTC group; 90C10/11 the sequencer group with SR10 (PR30);
// the 90C20/20A/22 flat-panel chips lack SR10 and have the flat-panel registers CR31-CR34;
// 90C24 and later add SR14 (PR34) and ID digits in CR36/CR37; 90C33 and later add CR3E and
// a ninth bank bit in SR14 bits 6 and 7.
// Memory-size strap: GR0B bits 6-7 (2 = 512 KB, 3 = 1 MB) and, on 90C33 and later, CR3E
// bit 7 for 2 MB. Banks in 4 KB units: GR09 (PR0A) and GR0A (PR0B). SR11 bit 7 makes PR0A
// the read bank and PR0B the write bank over the whole window; otherwise GR0B bit 3 splits
// the window into a lower half (PR0A) and an upper half (PR0B); otherwise PR0A maps it all.
// Display start bits 16-17 in GR0D bits 3-4, bit 18 in CR3E bit 6. GR0E (PR4) bit 0 turns
// on the 8-bit video path (packed 256 colours, one pixel per dot); GR0C (PR2) bit 1 is the
// third clock select line above Misc Output bits 2-3.
// The VESA BIOS (VBE 1.2, 90C00 and later, modes 100h-105h) reports PR0A as a read window
// and PR0B as a write window, both 64 KB at A000h in 4 KB units, with PR31 bit 7 set (one
// read/write window through PR0A on the 90C00, which has no PR31).
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "machine/cards/catalogue.h"

namespace vpc {

enum class WdGeneration { pvga1a, wd90c00, wd90c1x, wd90c2x, wd90c24, wd90c3x };

struct WdVariant {
  CardListing card;
  const char* name = "";
  WdGeneration generation = WdGeneration::pvga1a;
  uint8_t bank_mask = 0x7F;        // implemented bits of PR0A/PR0B
  uint8_t panel_control_mask = 0;  // bits of CR31 that stick (flat-panel chips)
  char id_digits[2] = {0, 0};      // CR36/CR37 (90C24 and later)
  bool bank_bit_8 = false;         // SR14 bits 6-7 and CR3E (90C33 and later)
};

// The variants, one row each, in catalogue order.
std::span<const WdVariant> WdVariants();
std::span<const CardEntry> WesternDigitalCards();

std::unique_ptr<Card> CreateWdCard(const WdVariant& variant, uint32_t vram_kb);

}  // namespace vpc
