// The plain VGA: the standard register set and nothing else, no VESA BIOS, 256 KB.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "machine/cards/catalogue.h"

namespace vpc {

// The catalogue's one plain VGA.
struct VgaVariant {
  CardListing card;
};

class VgaCard final : public Card {
 public:
  explicit VgaCard(uint32_t vram_kb);
  VgaCard(const VgaVariant&, uint32_t vram_kb) : VgaCard(vram_kb) {}

  std::span<const uint8_t> romImage() const override { return rom_; }
  uint32_t videoMemoryKb() const { return vram_kb_; }

 private:
  uint32_t vram_kb_;
  std::vector<uint8_t> rom_;
};

std::unique_ptr<Card> CreateVgaCard(uint32_t vram_kb);
std::span<const CardEntry> VgaCards();

}  // namespace vpc
