/*
 * Gives the ROM offset and glyph rows for a glyph height, and uses that same lookup to copy the
 * three sets into a ROM image, so that finding a set and placing it agree.
 */
#include "machine/bios/character_sets.h"

#include <algorithm>

namespace vpc {

CharacterSetInfo CharacterSetOfHeight(int height) {
  switch (height) {
    case 8: return {8, kRomCharacterSet8x8, kCharacterSet8x8};
    case 14: return {14, kRomCharacterSet8x14, kCharacterSet8x14};
    case 16: return {16, kRomCharacterSet8x16, kCharacterSet8x16};
    default: return {};
  }
}

void PlaceCharacterSets(std::vector<uint8_t>& rom) {
  // The last byte is the checksum.
  if (rom.size() < size_t(kRomCharacterSetsEnd) + 1) return;
  for (int height : {8, 14, 16}) {
    const CharacterSetInfo set = CharacterSetOfHeight(height);
    std::copy(set.rows.begin(), set.rows.end(), rom.begin() + set.rom_offset);
  }
}

}  // namespace vpc
