// Tests that run once per card of the catalogue.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "machine/cards/catalogue.h"

namespace vpc {

inline void PrintTo(const CardEntry& entry, std::ostream* out) { *out << entry.name; }

}  // namespace vpc

namespace end_to_end {

inline auto CatalogueCards() {
  return ::testing::ValuesIn(vpc::CardCatalogue().begin(), vpc::CardCatalogue().end());
}

using CardAndBanking = std::tuple<vpc::CardEntry, int>;

// The (card, banking method) pairs a run of the test program can tell apart on `card`s
// that pass `keep`: every banking method where the dialogue asks for one, only method 0
// where the run ends before it. Only the cases that apply are made, so none is skipped.
template <typename Keep>
std::vector<CardAndBanking> CardsAndBankingMethods(Keep keep, bool one_method_without_routines) {
  std::vector<CardAndBanking> cases;
  for (const vpc::CardEntry& card : vpc::CardCatalogue()) {
    const std::optional<bool> asks_for_method = keep(card);
    if (!asks_for_method) continue;
    const int methods = *asks_for_method || !one_method_without_routines ? 3 : 1;
    for (int banking = 0; banking < methods; ++banking) cases.emplace_back(card, banking);
  }
  return cases;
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
