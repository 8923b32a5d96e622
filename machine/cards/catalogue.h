// The cards the virtual PC can be built with. Adding a card is one row in catalogue.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "machine/cards/card.h"

namespace vpc {

struct CardEntry {
  std::string_view name;         // as given to --card, lower case, vendor first
  std::string_view description;  // the chip it emulates, in words
  uint32_t default_vram_kb;
  std::span<const uint32_t> vram_sizes_kb;  // the sizes the chip can be fitted with
  std::unique_ptr<Card> (*create)(uint32_t vram_kb);
};

std::span<const CardEntry> CardCatalogue();
// nullptr for an unknown name.
const CardEntry* FindCard(std::string_view name);
std::string_view DefaultCardName();

}  // namespace vpc
