// NCR 77C21, 77C22, 77C22E, 77C22E+ and 77C32BLT.
//
// SR05 is the key: with bit 0 set the extension registers SR10 and up accept writes. SR08 is
// the version (read-only: 00h 77C22, 10h 77C21, 20h 77C22E, 21h 77C22E+, 30h 77C32BLT).
// SR1E bits 0-1 are the memory strap (0 = 256 KB, 2 = 512 KB, 1 or 3 = 1 MB); bit 4 puts the
// host banks into effect, bit 2 makes SR18 the write bank and SR1C the read bank (else SR18
// maps reads and writes alike). Banks in 4 KB units. SR20 bit 0 opens one 128 KB window at
// A0000h-BFFFFh whatever GR06 selects. SR31 bits 0-3 are display start bits 16-19 (CRTC
// units). SR1F bit 0 is the packed 256-colour mode and bits 4-6 pick its clock.
// VESA BIOS: VBE 1.1 on the 77C21/22 (one read/write window through SR18), VBE 1.2 on the
// later chips (window A writes through SR18, window B reads through SR1C, both at A000h);
// 64 KB windows in 4 KB units.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "machine/cards/card.h"
#include "machine/cards/catalogue.h"

namespace vpc {

struct NcrVariant {
  const char* name = "";
  uint8_t version = 0;            // SR08
  bool separate_windows = false;  // the BIOS reports a write and a read window
};

std::unique_ptr<Card> CreateNcrCard(const NcrVariant& variant, uint32_t vram_kb);

std::span<const CardEntry> NcrCards();
const NcrVariant* NcrVariantOf(std::string_view card_name);

}  // namespace vpc
