/*
 * Reads keys and lets the user type and edit a decimal number on the console. ReadDecimalAnswer
 * collects characters from ReadKey into a string, echoing them as it goes, and hands the finished
 * text to ParseAnswer. It admits only digits and a leading sign, so ParseAnswer converts
 * characters without checking them.
 */
#include "test/console_dialogue.h"

#include <cstdio>
#include <limits>
#include <string>

#include "svga/svga.h"

namespace svgatest {
namespace {

constexpr int kEnter = 13;
constexpr int kBackspace = 8;
constexpr int kBlank = ' ';
constexpr int kTab = 9;

bool IsDigit(int key) { return key >= '0' && key <= '9'; }
bool IsSign(int key) { return key == '-' || key == '+'; }

// The typed text as a number, when it is one that fits.
bool ParseAnswer(const std::string& text, int32_t& value) {
  size_t at = 0;
  bool negative = false;
  if (at < text.size() && IsSign(text[at])) negative = text[at++] == '-';
  if (at == text.size()) return false;
  int64_t magnitude = 0;
  for (; at < text.size(); ++at) {
    magnitude = magnitude * 10 + (text[at] - '0');
    // The extra 1 admits -2147483648; the same magnitude without a minus is refused below. Testing
    // after each digit also keeps magnitude far from 64-bit overflow.
    if (magnitude > int64_t(std::numeric_limits<int32_t>::max()) + 1) return false;
  }
  const int64_t signed_value = negative ? -magnitude : magnitude;
  if (signed_value > std::numeric_limits<int32_t>::max()) return false;
  value = static_cast<int32_t>(signed_value);
  return true;
}

}  // namespace

int ReadKey() {
  const int key = svga::WaitKey();
  // Zero announces a two-part key, whose code comes from a second WaitKey.
  if (key != 0) return key;
  return kExtendedKey | svga::WaitKey();
}

bool ReadDecimalAnswer(int32_t& answer) {
  std::string text;
  for (;;) {
    const int key = ReadKey();
    // Before the first character, these keys are echoed and skipped instead of ending the answer.
    if (text.empty() && (key == kEnter || key == kBlank || key == kTab)) {
      if (key == kEnter) {
        std::printf("\n");
      } else {
        std::printf("%c", key);
      }
      continue;
    }
    if (IsDigit(key) || (text.empty() && IsSign(key))) {
      std::printf("%c", key);
      text.push_back(static_cast<char>(key));
      continue;
    }
    if (key == kBackspace) {
      if (!text.empty()) {
        text.pop_back();
        std::printf("\b \b");
      }
      continue;
    }
    // The answer ends here: the key is shown as typed when it is a character.
    if (key != kEnter && key >= 0x20 && key < 0x7F) std::printf("%c", key);
    std::printf("\n");
    int32_t value = 0;
    // A lone sign or a number out of range fails here and leaves answer unchanged.
    if (!ParseAnswer(text, value)) return false;
    answer = value;
    return true;
  }
}

}  // namespace svgatest
