// A chip family's catalogue rows, each variant defined once, in the form the S3, NCR,
// MXIC, Oak and IIT families were written in: the --card name, its words, the memory it
// can be fitted with, and the chip's own description (IDs, limits) beside them rather than
// a `CardListing` inside the variant (catalogue.h). Both make the same CardEntry rows.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <string_view>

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

// Builds the card of row `row`: CardType(rows[row].chip, vram_kb).
template <typename CardType, const auto& rows>
std::unique_ptr<Card> CreateRowCard(size_t row, uint32_t vram_kb) {
  return std::make_unique<CardType>(rows[row].chip, vram_kb);
}

// The catalogue entries of `rows`, in their order, each built by `factory` (a family whose
// rows make cards of more than one class chooses the class there).
template <const auto& rows>
constexpr auto CatalogueEntriesBuiltBy(CardFactory factory) {
  std::array<CardEntry, std::size(rows)> entries{};
  for (size_t row = 0; row < entries.size(); ++row) {
    const CardListing listing{rows[row].name, rows[row].description, rows[row].default_vram_kb,
                              rows[row].vram_sizes_kb};
    entries[row] = CardEntry{listing, factory, row};
  }
  return entries;
}

// The catalogue entries of `rows`, in their order.
template <typename CardType, const auto& rows>
constexpr auto CatalogueEntries() {
  return CatalogueEntriesBuiltBy<rows>(&CreateRowCard<CardType, rows>);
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
