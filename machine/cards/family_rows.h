// A chip family's rows of the catalogue, each with the variant its card is built from, so
// that a variant is defined once: its catalogue entry (name, description, memory, the
// create function made from the variant) and its chip facts side by side.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "machine/cards/catalogue.h"

namespace vpc {

// The create function of a catalogue entry for one variant: `create_card(variant, vram_kb)`.
template <const auto& variant, auto create_card>
std::unique_ptr<Card> CreateVariant(uint32_t vram_kb) {
  return create_card(variant, vram_kb);
}

template <typename Variant>
struct FamilyRow {
  CardEntry card;
  const Variant* variant;
};

// The catalogue entries of `rows`, in their order.
template <typename Variant, size_t count>
std::array<CardEntry, count> EntriesOf(const FamilyRow<Variant> (&rows)[count]) {
  std::array<CardEntry, count> entries{};
  for (size_t i = 0; i < count; ++i) entries[i] = rows[i].card;
  return entries;
}

// The variant behind the card named `name`, or nullptr.
template <typename Variant, size_t count>
const Variant* VariantNamed(const FamilyRow<Variant> (&rows)[count], std::string_view name) {
  for (const FamilyRow<Variant>& row : rows) {
    if (row.card.name == name) return row.variant;
  }
  return nullptr;
}

}  // namespace vpc
