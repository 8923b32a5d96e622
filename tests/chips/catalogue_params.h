// Tests that run once per card of the catalogue: the parameter list, readable test names
// and how gtest prints a card.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "machine/cards/catalogue.h"

namespace vpc {

inline void PrintTo(const CardEntry& entry, std::ostream* out) { *out << entry.name; }

}  // namespace vpc

namespace chips_test {

inline auto CatalogueCards() {
  return ::testing::ValuesIn(vpc::CardCatalogue().begin(), vpc::CardCatalogue().end());
}

inline std::string CardTestName(const ::testing::TestParamInfo<vpc::CardEntry>& info) {
  std::string name(info.param.name);
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  return name;
}

}  // namespace chips_test
