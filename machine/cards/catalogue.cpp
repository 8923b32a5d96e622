/*
 * Joins the card tables of the families into one list and looks cards up in it by name. The list
 * is built on the first call of CardCatalogue and not changed afterwards, so spans of it and the
 * pointers FindCard returns stay valid while the program runs.
 */
#include "machine/cards/catalogue.h"

#include <vector>

#include "machine/cards/ahead.h"
#include "machine/cards/ati.h"
#include "machine/cards/chips_technologies.h"
#include "machine/cards/cirrus_54xx.h"
#include "machine/cards/cirrus_64xx.h"
#include "machine/cards/cirrus_early.h"
#include "machine/cards/compaq.h"
#include "machine/cards/everex.h"
#include "machine/cards/generic_vesa_card.h"
#include "machine/cards/genoa.h"
#include "machine/cards/hmc.h"
#include "machine/cards/iit.h"
#include "machine/cards/mxic.h"
#include "machine/cards/ncr.h"
#include "machine/cards/oak.h"
#include "machine/cards/primus.h"
#include "machine/cards/realtek_avance.h"
#include "machine/cards/s3.h"
#include "machine/cards/trident.h"
#include "machine/cards/tseng.h"
#include "machine/cards/umc.h"
#include "machine/cards/vga_card.h"
#include "machine/cards/video7.h"
#include "machine/cards/weitek.h"
#include "machine/cards/western_digital.h"
#include "machine/cards/xbe.h"
#include "machine/cards/xga.h"

namespace vpc {
namespace {

// The families in the order --list-cards prints them.
using FamilyCards = std::span<const CardEntry> (*)();
// The order also settles lookups: FindCard returns the first match, so an earlier family would win
// if two used one name.
constexpr FamilyCards kFamilies[] = {
    VgaCards,
    GenericVesaCards,
    Cirrus54Cards,
    Cirrus64Cards,
    CirrusEarlyCards,
    WesternDigitalCards,
    ChipsTechnologiesCards,
    CompaqCards,
    AvanceLogicCards,
    AheadCards,
    AtiCards,
    GenoaCards,
    MxicCards,
    NcrCards,
    OakCards,
    PrimusCards,
    RealTekCards,
    S3Cards,
    TridentCards,
    TsengCards,
    Video7Cards,
    IitCards,
    EverexCards,
    UmcCards,
    HmcCards,
    WeitekCards,
    XgaCards,
    XbeCards,
};

std::vector<CardEntry> JoinFamilies() {
  std::vector<CardEntry> cards;
  for (const FamilyCards family : kFamilies) {
    // The copied entries still view the names, descriptions and size lists of the family's own
    // tables, which must therefore outlive the catalogue.
    const std::span<const CardEntry> rows = family();
    cards.insert(cards.end(), rows.begin(), rows.end());
  }
  return cards;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Folds the letters A to Z only, independent of the locale; digits and hyphens must match
    // exactly.
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::span<const CardEntry> CardCatalogue() {
  static const std::vector<CardEntry> catalogue = JoinFamilies();
  return catalogue;
}

// Compares whole names, so a prefix such as "cirrus" does not find "cirrus-gd5434".
const CardEntry* FindCard(std::string_view name) {
  for (const CardEntry& entry : CardCatalogue()) {
    if (SameName(entry.name, name)) return &entry;
  }
  return nullptr;
}

// The card a PC is built with unless told otherwise: a common 1990s SVGA card.
std::string_view DefaultCardName() { return "cirrus-gd5434"; }

}  // namespace vpc
