// The video BIOS's character sets: code page 437 in 8x8, 8x14 and 8x16 dots, one byte per
// glyph row (bit 7 the leftmost dot), made at build time from Debian's console fonts
// (tools/character_sets). Every video ROM carries them at the same offsets, where
// interrupt 10h 1130h points and from where a text-mode set loads the character generator.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace vpc {

extern const std::array<uint8_t, 256 * 8> kCharacterSet8x8;
extern const std::array<uint8_t, 256 * 14> kCharacterSet8x14;
extern const std::array<uint8_t, 256 * 16> kCharacterSet8x16;

// Offsets in the video ROM (segment C000h), clear of the header, the vendor texts in the
// first 256 bytes, and the checksum at the end.
inline constexpr uint16_t kRomCharacterSet8x16 = 0x5000;
inline constexpr uint16_t kRomCharacterSet8x14 = 0x6000;
inline constexpr uint16_t kRomCharacterSet8x8 = 0x6E00;
inline constexpr uint16_t kRomCharacterSetsEnd = 0x7600;

struct CharacterSetInfo {
  int height = 0;
  uint16_t rom_offset = 0;
  std::span<const uint8_t> rows;
};
// The set of `height` 8, 14 or 16 lines; height 0 for any other.
CharacterSetInfo CharacterSetOfHeight(int height);

// Copies the three sets into a ROM image at their offsets (before its checksum is made).
// An image too short for them stays as it is.
void PlaceCharacterSets(std::vector<uint8_t>& rom);

}  // namespace vpc
