// Oak Technology OTI-037C, OTI-057, OTI-067, OTI-077 and the OTI-083/087.
//
// The Oak registers sit behind their own index/data pair at 3DEh/3DFh and have no key. On
// the OTI-037C to 077 the index keeps 5 bits and bits 5-7 of the index port read back the
// chip (0 037C, 7 057, 2 067, 5 077); the OTI-083/087 index keeps 6 bits and reads back as
// written.
// Older chips: OAK 0D bits 6-7 are the memory strap (0 = 256 KB, 2 = 512 KB, 1 = 1 MB); OAK
// 11 holds the read bank in bits 0-3 and the write bank in bits 4-7, 64 KB units, in effect
// while OAK 0C bits 0-3 are clear (set, the chip decodes only what a VGA would). OAK 14 bit 3
// and OAK 16 bit 3 are display start bits 16 and 17.
// OTI-083/087: OAK 00 is the ID (bit 1 set on the 083); OAK 02 bits 1-2 the memory strap
// (1 = 512 KB, 2 = 1 MB, 3 = 2 MB); OAK 23 the read bank, OAK 24 the write bank, OAK 25
// both at once (5 bits, 64 KB units); OAK 17 display start bits 16-23.
// OAK 12 bit 0 (older) or OAK 21 bit 2 (083/087) is the packed 256-colour mode, in which
// the start address counts eight bytes; OAK 06 bits 0-2 pick its clock.
// VESA BIOS (OTI-067 and later): VBE 1.2, one 64 KB read/write window at A000h in 64 KB
// units through both banks. The OTI-037C and 057 ROMs predate VESA.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "machine/cards/card.h"
#include "machine/cards/catalogue.h"

namespace vpc {

enum class OakGeneration { oti037, oti087 };

struct OakVariant {
  const char* name = "";
  uint8_t id = 0;  // index port bits 5-7 (older) or OAK 00 (083/087)
  OakGeneration generation = OakGeneration::oti037;
  bool vesa = true;
};

std::unique_ptr<Card> CreateOakCard(const OakVariant& variant, uint32_t vram_kb);

std::span<const CardEntry> OakCards();
const OakVariant* OakVariantOf(std::string_view card_name);

}  // namespace vpc
