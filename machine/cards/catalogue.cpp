#include "machine/cards/catalogue.h"

#include <array>

#include "machine/cards/vga_card.h"

namespace vpc {

namespace {

constexpr std::array<uint32_t, 1> kVgaSizesKb = {256};

// One row per card; chips that the detection tells apart get one row per variant.
const std::array<CardEntry, 1> kCatalogue = {{
    {"vga", "plain VGA (no SVGA extensions, no VESA BIOS)", 256, kVgaSizesKb, CreateVgaCard},
}};

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::span<const CardEntry> CardCatalogue() { return kCatalogue; }

const CardEntry* FindCard(std::string_view name) {
  for (const CardEntry& entry : kCatalogue) {
    if (SameName(entry.name, name)) return &entry;
  }
  return nullptr;
}

std::string_view DefaultCardName() { return "vga"; }

}  // namespace vpc
