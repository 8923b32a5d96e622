// The cards the virtual PC can be built with.
//
// Each card family defines its variants once, in its own .cpp: one row per variant that
// carries the catalogue data (a `CardListing`: the --card name, the description, the
// default video memory and the sizes it can be fitted with) together with the chip's ID
// values and limits. The family hands its rows to the catalogue through one function
// declared in its header,
//
//   std::span<const CardEntry> WesternDigitalCards();
//
// built with `CatalogueRows<FamilyCard, kVariants>()`, FamilyCard being the family's card
// class, constructed from a row and the memory size. catalogue.cpp only lists the families
// in the order --list-cards prints them. Adding a variant is one row in its family; adding a family
// is its file plus one line in catalogue.cpp.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <string_view>

#include "machine/cards/card.h"

namespace vpc {

// What the catalogue shows of a card.
struct CardListing {
  std::string_view name;         // as given to --card, lower case, vendor first
  std::string_view description;  // the chip it emulates, in words
  uint32_t default_vram_kb = 0;
  std::span<const uint32_t> vram_sizes_kb;  // the sizes the chip can be fitted with
};

// Builds the card of row `variant` of a family's table.
using CardFactory = std::unique_ptr<Card> (*)(size_t variant, uint32_t vram_kb);

struct CardEntry : CardListing {
  CardFactory factory = nullptr;
  size_t variant = 0;

  std::unique_ptr<Card> create(uint32_t vram_kb) const { return factory(variant, vram_kb); }
};

// Builds the card of row `variant` of `variants`: CardType(variants[variant], vram_kb).
template <typename CardType, const auto& variants>
std::unique_ptr<Card> CreateVariantCard(size_t variant, uint32_t vram_kb) {
  return std::make_unique<CardType>(variants[variant], vram_kb);
}

// The catalogue rows of a family's variant table, whose rows each begin with their `card`
// listing; CardType is the family's card class, built from a row and the memory size.
template <typename CardType, const auto& variants>
constexpr auto CatalogueRows() {
  std::array<CardEntry, std::size(variants)> rows{};
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i] = CardEntry{variants[i].card, &CreateVariantCard<CardType, variants>, i};
  }
  return rows;
}

std::span<const CardEntry> CardCatalogue();
// nullptr for an unknown name; names compare without regard to case.
const CardEntry* FindCard(std::string_view name);
std::string_view DefaultCardName();

// The row of a family's variant table whose card is `name` (tests that build a variant,
// or a changed copy of one, directly); nullptr for a name the family does not have.
template <typename Variant>
const Variant* FindVariant(std::span<const Variant> variants, std::string_view name) {
  for (const Variant& variant : variants) {
    if (variant.card.name == name) return &variant;
  }
  return nullptr;
}

// Video memory sizes the chips can be fitted with, for the variant rows.
inline constexpr uint32_t kKb256[] = {256};
inline constexpr uint32_t kKb512[] = {512};
inline constexpr uint32_t kKb1024[] = {1024};
inline constexpr uint32_t kKb256To512[] = {256, 512};
inline constexpr uint32_t kKb256To1024[] = {256, 512, 1024};
inline constexpr uint32_t kKb512To1024[] = {512, 1024};
inline constexpr uint32_t kKb512To2048[] = {512, 1024, 2048};
inline constexpr uint32_t kKb1024To2048[] = {1024, 2048};
inline constexpr uint32_t kKb1024To4096[] = {1024, 2048, 4096};
inline constexpr uint32_t kKb512To4096[] = {512, 1024, 2048, 4096};

}  // namespace vpc
