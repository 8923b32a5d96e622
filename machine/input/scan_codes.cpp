#include "machine/input/scan_codes.h"

#include <array>
#include <string_view>

namespace vpc {
namespace {

// Keys by row: the characters each key types unshifted and shifted, and its make code.
struct KeyRow {
  std::string_view plain;
  std::string_view shifted;
  uint8_t first_scan;
};

constexpr std::array<KeyRow, 4> kRows = {{
    {"1234567890-=", "!@#$%^&*()_+", 0x02},
    {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
    {"zxcvbnm,./", "ZXCVBNM<>?", 0x2C},
}};

}  // namespace

uint8_t ScanCodeForAscii(uint8_t ascii) {
  switch (ascii) {
    case 0x1B: return 0x01;  // Esc
    case 0x08: return 0x0E;  // Backspace
    case 0x09: return 0x0F;  // Tab
    case 0x0D: return 0x1C;  // Enter
    case 0x0A: return 0x1C;  // Ctrl+Enter
    case ' ': return 0x39;
    case '\\':
    case '|': return 0x2B;
    default: break;
  }
  for (const KeyRow& row : kRows) {
    for (size_t index = 0; index < row.plain.size(); ++index) {
      if (row.plain[index] == ascii || row.shifted[index] == ascii) {
        return static_cast<uint8_t>(row.first_scan + index);
      }
    }
  }
  // Ctrl+letter gives 01h-1Ah on the letter's key.
  if (ascii >= 0x01 && ascii <= 0x1A)
    return ScanCodeForAscii(static_cast<uint8_t>('a' + ascii - 1));
  return 0;
}

}  // namespace vpc
