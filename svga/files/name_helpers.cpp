/*
 * Edits and compares NUL-terminated names in buffers that the caller owns; nothing here allocates.
 * UniqueName alone touches shared state, the counter in gs, so successive calls give different
 * names until the counter wraps.
 */
#include "svga/files/name_helpers.h"

#include <cstdio>
#include <cstring>

#include "svga/core/graphics_state.h"
#include "svga/core/named_list.h"

namespace svga {
int AppendIfMissing(char* text, std::size_t capacity_bytes, const char* suffix) {
  if (text == nullptr || suffix == nullptr) return 1;
  std::size_t text_length = strnlen(text, capacity_bytes);
  if (text_length == capacity_bytes) return 1;  // not terminated within its room
  std::size_t suffix_length = std::strlen(suffix);
  if (text_length >= suffix_length &&
      std::memcmp(text + text_length - suffix_length, suffix, suffix_length) == 0) {
    return 0;
  }
  // The extra 1 is the terminator: "abc" plus ".pcx" needs 8 bytes, so a capacity of 7 is refused.
  if (text_length + suffix_length + 1 > capacity_bytes) return 1;
  std::memcpy(text + text_length, suffix, suffix_length + 1);
  return 0;
}

void CutAt(char* text, char ch) {
  if (text == nullptr) return;
  if (char* found = std::strchr(text, ch)) *found = '\0';
}

void CopyName(char* dest, const char* src, int n) {
  if (dest == nullptr || n < 0) return;
  int i = 0;
  if (src != nullptr) {
    for (; i < n && src[i] != '\0'; ++i) dest[i] = src[i];
  }
  // Clears through position n: with n = 8, "AB" leaves dest[2] to dest[8] NUL, and a null src
  // clears the whole field.
  for (; i <= n; ++i) dest[i] = '\0';
}

void AppendNumber(char* text, int value, int max_len) {
  if (text == nullptr || max_len < 0) return;
  char digits[16];
  int digit_count = std::snprintf(digits, sizeof digits, "%d", value);
  if (digit_count > max_len) {
    digits[max_len] = '\0';
    digit_count = max_len;
  }
  std::size_t text_length = std::strlen(text);
  // With max_len 8, "PICTURE" and 123 give keep = 5 and the result "PICTU123".
  std::size_t keep = static_cast<std::size_t>(max_len - digit_count);
  if (text_length > keep) text_length = keep;
  std::memcpy(text + text_length, digits, static_cast<std::size_t>(digit_count) + 1);
}

char* UniqueName(char* buf) {
  if (buf == nullptr) return nullptr;
  // Eight hexadecimal digits of a 32-bit value and the terminator fill the 9 bytes exactly.
  std::snprintf(buf, 9, "%x", static_cast<unsigned>(gs.name_counter));
  ++gs.name_counter;
  return buf;
}

bool EndsWithIgnoringCase(const char* text, const char* suffix) {
  if (text == nullptr || suffix == nullptr) return false;
  std::size_t text_length = std::strlen(text);
  std::size_t suffix_length = std::strlen(suffix);
  if (suffix_length > text_length) return false;
  const char* tail = text + text_length - suffix_length;
  for (std::size_t i = 0; i < suffix_length; ++i) {
    if (FoldNameCase(tail[i]) != FoldNameCase(suffix[i])) return false;
  }
  return true;
}

}  // namespace svga
