// Tests that run once per card of the catalogue.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "machine/cards/catalogue.h"

namespace vpc {

inline void PrintTo(const CardEntry& entry, std::ostream* out) { *out << entry.name; }

}  // namespace vpc

namespace end_to_end {

inline auto CatalogueCards() {
  return ::testing::ValuesIn(vpc::CardCatalogue().begin(), vpc::CardCatalogue().end());
}

// A card name as a test name: letters, digits and underscores.
inline std::string CardTestName(std::string_view card) {
  std::string name(card);
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

}  // namespace end_to_end
