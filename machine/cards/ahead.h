// Ahead V5000A and V5000B.
//
// GR0F is the key and the revision: bits 0-3 read the revision (0 = A, 1 = B), bits 4-7
// take writes, and bit 5 set opens the extension registers GR0C, GR0D and GR1C. GR0C bit 0
// turns on the packed 256-colour mode (one pixel per dot) and bit 5 makes the display
// start count 8 bytes; bit 2 is read-only. GR1C bits 0-1 are start-address bits 16-17,
// GR1F bits 0-1 the memory strap (1 = 512 KB, 3 = 1 MB).
// Banks in 64 KB units. The A has one: GR0D bits 0-2 count 128 KB and Misc Output bit 5
// adds 64 KB; it maps the window in the packed mode only, where Misc Output bit 5 has no
// VGA meaning. The B has a write bank in GR0D bits 4-7 and a read bank in bits 0-3, each
// over the whole window.
// VESA BIOS (VBE 1.2) on the B: window A writes (GR0D bits 4-7), window B reads (bits 0-3),
// both 64 KB at A000h; the BIOS's modes count the start in 8 bytes. The A's ROM predates
// VESA.
#pragma once

#include <span>

#include "machine/cards/catalogue.h"

namespace vpc {

struct AheadVariant {
  CardListing card;
  const char* name = "";
  uint8_t revision = 0;  // GR0F bits 0-3
};

std::span<const CardEntry> AheadCards();

std::unique_ptr<Card> CreateAheadCard(const AheadVariant& variant, uint32_t vram_kb);

}  // namespace vpc
