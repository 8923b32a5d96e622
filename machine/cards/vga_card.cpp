#include "machine/cards/vga_card.h"

#include "machine/bios/character_sets.h"

#include <cstring>
#include <string_view>

namespace vpc {

namespace {

constexpr size_t kRomSizeBytes = 0x8000;
// Where IBM-compatible video ROMs keep their marker and where this one keeps its name;
// the name stays clear of the offsets that vendor probes inspect.
constexpr size_t kIbmMarkerOffset = 0x1E;
constexpr size_t kNameOffset = 0xA0;
constexpr size_t kInitEntryOffset = 0x100;
constexpr std::string_view kIbmMarker = "IBM";
constexpr std::string_view kName = "Virtual PC VGA BIOS Version 1.00, 256 KB, no extensions";

std::vector<uint8_t> BuildRom() {
  std::vector<uint8_t> rom(kRomSizeBytes, 0x00);
  rom[0] = 0x55;  // option ROM signature
  rom[1] = 0xAA;
  rom[2] = uint8_t(kRomSizeBytes / 512);  // length in 512-byte blocks
  // Offset 3: the initialisation entry, a near jump to a far return.
  const uint16_t displacement = uint16_t(kInitEntryOffset - 6);
  rom[3] = 0xE9;
  rom[4] = uint8_t(displacement & 0xFF);
  rom[5] = uint8_t(displacement >> 8);
  rom[kInitEntryOffset] = 0xCB;
  std::memcpy(&rom[kIbmMarkerOffset], kIbmMarker.data(), kIbmMarker.size());
  std::memcpy(&rom[kNameOffset], kName.data(), kName.size());
  PlaceCharacterSets(rom);
  // The POST accepts an option ROM whose bytes add up to zero.
  uint8_t sum = 0;
  for (size_t i = 0; i + 1 < rom.size(); ++i) sum = uint8_t(sum + rom[i]);
  rom.back() = uint8_t(-sum);
  return rom;
}

}  // namespace

VgaCard::VgaCard(uint32_t vram_kb) : vram_kb_(vram_kb), rom_(BuildRom()) {}

std::unique_ptr<Card> CreateVgaCard(uint32_t vram_kb) { return std::make_unique<VgaCard>(vram_kb); }

namespace {
// clang-format off
constexpr VgaVariant kVariants[] = {
    {{"vga", "plain VGA (no SVGA extensions, no VESA BIOS)", 256, kKb256}},
};
// clang-format on
constexpr auto kCards = CatalogueRows<VgaCard, kVariants>();
}  // namespace

std::span<const CardEntry> VgaCards() { return kCards; }

}  // namespace vpc
