// MXIC MX86000 and MX86010.
//
// SR A7 is the key: 87h opens the extension registers, any other value closes them (the key
// reads back what was written). SR26 bit 0 is set on the MX86000 and clear on the MX86010
// (read-only); SR C2 bits 2-3 are the memory strap (0 = 256 KB, 1 = 512 KB, 2 = 1 MB).
// Banks: SR C5 holds a write bank in bits 0-3 and a read bank in bits 4-7, in 64 KB units;
// SR65 bit 6 puts them into effect (else the window shows the first 64 KB), and SR C3 bit 2
// makes the high nibble the read bank (else the low nibble maps reads and writes). SR F1
// bits 0-1 are display start bits 16-17 (CRTC units); SR C4 bit 0 is the packed 256-colour
// mode and bits 4-6 pick its clock; SR F0 bit 3 is the extended memory timing the BIOS
// sets in those modes.
// VESA BIOS: VBE 1.2, one 64 KB read/write window at A000h in 64 KB units (SR C5, both
// nibbles, SR C3 bit 2 off).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "machine/cards/card.h"
#include "machine/cards/catalogue.h"

namespace vpc {

struct MxicVariant {
  const char* name = "";
  uint8_t id = 0;  // SR26
};

std::unique_ptr<Card> CreateMxicCard(const MxicVariant& variant, uint32_t vram_kb);

std::span<const CardEntry> MxicCards();
const MxicVariant* MxicVariantOf(std::string_view card_name);

}  // namespace vpc
