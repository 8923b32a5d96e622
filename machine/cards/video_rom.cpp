#include "machine/cards/video_rom.h"

#include "machine/bios/character_sets.h"

#include <algorithm>

namespace vpc {
namespace {

constexpr uint32_t kHeaderBytes = 6;       // signature, size, entry jump
constexpr uint16_t kEntryOffset = 0x0100;  // where the entry jump lands: a far return

}  // namespace

std::vector<uint8_t> BuildVideoRom(std::initializer_list<RomText> texts, uint32_t size_bytes) {
  size_bytes = std::clamp<uint32_t>(size_bytes & ~0x1FFu, 0x200, kVideoRomSizeBytes);
  std::vector<uint8_t> rom(size_bytes, 0x00);
  rom[0] = 0x55;
  rom[1] = 0xAA;
  rom[2] = static_cast<uint8_t>(size_bytes / 512);
  // JMP NEAR from offset 3 (the instruction ends at 6) to the entry point.
  const uint16_t displacement = static_cast<uint16_t>(kEntryOffset - kHeaderBytes);
  rom[3] = 0xE9;
  rom[4] = static_cast<uint8_t>(displacement);
  rom[5] = static_cast<uint8_t>(displacement >> 8);
  if (kEntryOffset < size_bytes) rom[kEntryOffset] = 0xCB;  // RETF
  for (const RomText& text : texts) {
    for (size_t i = 0; i < text.text.size(); ++i) {
      const uint32_t at = text.offset + static_cast<uint32_t>(i);
      if (at < kHeaderBytes || at >= size_bytes - 1) continue;
      rom[at] = static_cast<uint8_t>(text.text[i]);
    }
  }
  PlaceCharacterSets(rom);
  uint8_t sum = 0;
  for (uint32_t i = 0; i + 1 < size_bytes; ++i) sum = static_cast<uint8_t>(sum + rom[i]);
  rom[size_bytes - 1] = static_cast<uint8_t>(-sum);
  return rom;
}

}  // namespace vpc
