// The early Cirrus Logic chips: GD-510/520, GD-610/620 and the chip Cirrus Logic made for
// Video Seven.
//
// CR1F is the ID register, scrambled with the start address: it reads the chip's ID byte
// exclusive-or CR0C. SR06 is the extension key: writing the ID opens the extensions and
// reads back 01h, any other value (the nibble-swapped ID is the documented one) closes them
// and reads back 00h. These chips address 256 KB through the standard VGA windows; they
// have no bank registers, so the windows are those of a plain VGA. Their ROMs predate VESA
// and could not have served one: without banks a 256-colour mode reaches 64 KB only.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "machine/cards/catalogue.h"

namespace vpc {

struct CirrusEarlyVariant {
  CardListing card;
  const char* name = "";
  uint8_t id = 0;
};

// The variants, one row each, in catalogue order.
std::span<const CirrusEarlyVariant> CirrusEarlyVariants();
std::span<const CardEntry> CirrusEarlyCards();

std::unique_ptr<Card> CreateCirrusEarlyCard(const CirrusEarlyVariant& variant, uint32_t vram_kb);

}  // namespace vpc
