#include "frontends/key_codes.h"

#include <string_view>

namespace frontends {
namespace {

// Scan codes of set 1 for the keys of the main block, by row of a US keyboard. Each row
// lists the unshifted and the shifted character of every key, then the key's scan code.
struct KeyRow {
  std::string_view unshifted;
  std::string_view shifted;
  uint8_t first_scan;
};

constexpr KeyRow kKeyRows[] = {
    {"1234567890-=", "!@#$%^&*()_+", 0x02},
    {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B},
};

constexpr uint8_t kSpaceScan = 0x39;

uint8_t ScanForPrintable(char character) {
  if (character == ' ') return kSpaceScan;
  for (const KeyRow& row : kKeyRows) {
    size_t at = row.unshifted.find(character);
    if (at == std::string_view::npos) at = row.shifted.find(character);
    if (at != std::string_view::npos) return static_cast<uint8_t>(row.first_scan + at);
  }
  return 0;
}

}  // namespace

vpc::KeyStroke KeyForCharacter(uint8_t ascii) {
  switch (ascii) {
    case 0x0D: return kEnterKey;
    case 0x1B: return kEscapeKey;
    case 0x08: return kBackspaceKey;
    case 0x09: return kTabKey;
    default: break;
  }
  // Ctrl+A..Ctrl+Z give 01h-1Ah on the letter's key.
  if (ascii >= 0x01 && ascii <= 0x1A) {
    return {ascii, ScanForPrintable(static_cast<char>('a' + ascii - 1))};
  }
  if (ascii >= 0x20 && ascii < 0x7F) return {ascii, ScanForPrintable(static_cast<char>(ascii))};
  return {ascii, 0};
}

}  // namespace frontends
