// A chip family's catalogue rows, each variant defined once: the --card name, its words,
// the memory it can be fitted with, and the chip's own description (IDs, limits), from
// which the row's create function builds the card.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <utility>

#include "machine/cards/catalogue.h"

namespace vpc {

template <typename Variant>
struct CardRow {
  std::string_view name;
  std::string_view description;
  uint32_t default_vram_kb;
  std::span<const uint32_t> vram_sizes_kb;
  Variant chip;
};

template <typename CardType, const auto& rows, size_t row>
std::unique_ptr<Card> CreateRowCard(uint32_t vram_kb) {
  return std::make_unique<CardType>(rows[row].chip, vram_kb);
}

// The catalogue entries of `rows`, in their order.
template <typename CardType, const auto& rows, size_t... row>
constexpr auto CatalogueEntries(std::index_sequence<row...>) {
  return std::array<CardEntry, sizeof...(row)>{
      CardEntry{rows[row].name, rows[row].description, rows[row].default_vram_kb,
                rows[row].vram_sizes_kb, CreateRowCard<CardType, rows, row>}...};
}

template <typename CardType, const auto& rows>
constexpr auto CatalogueEntries() {
  return CatalogueEntries<CardType, rows>(std::make_index_sequence<std::size(rows)>());
}

// The chip description of the row named `name`, or nullptr (for tests that change one of
// its facts).
template <typename Variant, size_t count>
constexpr const Variant* RowChip(const CardRow<Variant> (&rows)[count], std::string_view name) {
  for (const CardRow<Variant>& row : rows) {
    if (row.name == name) return &row.chip;
  }
  return nullptr;
}

}  // namespace vpc
