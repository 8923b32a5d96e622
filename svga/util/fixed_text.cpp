#include "svga/util/fixed_text.h"

namespace svga::numeric {
namespace {

// The next, smaller digit place: divided by 10, then raised while the next digit would
// exceed 9. The places of the fraction (6553, 655, 65, 6) are not exact powers of ten
// times 65536, so the raise keeps every digit a single digit.
uint32_t NextPlace(uint32_t place, uint32_t rest) {
  place /= 10;
  while (place != 0 && rest / place > 9) ++place;
  return place;
}

char* WriteDigit(char* out, uint32_t& rest, uint32_t place) {
  const uint32_t digit = rest / place;
  rest -= digit * place;
  *out++ = static_cast<char>('0' + digit);
  return out;
}

}  // namespace

int32_t FixToDecimal(Fixed x, char* buffer) {
  if (buffer == nullptr) return -1;
  char* out = buffer;
  uint32_t rest = static_cast<uint32_t>(x);
  if (x < 0) {
    *out++ = '-';
    rest = x == INT32_MIN ? 0x7FFFFFFFu : static_cast<uint32_t>(-x);
  }
  uint32_t place = 655360000;  // 10000.0
  while (rest / place == 0 && place > 65540) place /= 10;
  while (place >= 65536) {
    out = WriteDigit(out, rest, place);
    place = NextPlace(place, rest);
  }
  if (rest != 0) {
    *out++ = '.';
    while (rest != 0 && place > 1) {
      out = WriteDigit(out, rest, place);
      place = NextPlace(place, rest);
    }
    while (out[-1] == '0') --out;
    if (out[-1] == '.') --out;  // a value below 0.0001 has no fraction digit left
  }
  *out = '\0';
  return 0;
}

int32_t FixToHex(Fixed x, char* buffer) {
  if (buffer == nullptr) return -1;
  static constexpr char kDigits[] = "0123456789ABCDEF";
  char* out = buffer;
  uint32_t rest = static_cast<uint32_t>(x);
  if (x < 0) {
    *out++ = '-';
    rest = 0u - rest;
  }
  for (uint32_t place = 0x10000000; place >= 0x10000; place >>= 4) {
    *out++ = kDigits[rest / place];
    rest %= place;
  }
  *out++ = '.';
  for (uint32_t place = 0x1000; place >= 1; place >>= 4) {
    *out++ = kDigits[rest / place];
    rest %= place;
  }
  *out = '\0';
  return 0;
}

}  // namespace svga::numeric
