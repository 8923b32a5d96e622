// Small name builders shared by the data-file loaders: suffixes, cuts, numbered and
// generated names. Every routine that writes into a buffer is told its room and never
// writes past it.
#pragma once

#include <cstddef>

namespace svga {

/// Appends `suffix` unless `text` already ends with it (compared exactly). 0 when the text
/// ends with the suffix afterwards; 1 when it would not fit into `capacity_bytes` (the
/// text is then left as it was) or an argument is null.
int AppendIfMissing(char* text, std::size_t capacity_bytes, const char* suffix);

template <std::size_t N>
/// AppendIfMissing into a character array, its size the capacity.
int AppendIfMissing(char (&text)[N], const char* suffix) {
  return AppendIfMissing(text, N, suffix);
}

/// Ends `text` at the first occurrence of `ch` (nothing happens when there is none).
void CutAt(char* text, char ch);

/// Copies at most `n` characters of `src` and terminates at position n: `dest` needs
/// room for n + 1 characters. Bytes after the copied name are NUL.
void CopyName(char* dest, const char* src, int n);

/// Appends the decimal form of `value`. When the whole would exceed `max_len` characters,
/// the text is first cut so that the whole is exactly `max_len` long; `text` needs room
/// for max_len + 1. A number longer than max_len on its own keeps its first max_len digits.
void AppendNumber(char* text, int value, int max_len);

/// Writes the library-wide name counter in lower-case hexadecimal without prefix (room for
/// 9 characters), advances the counter and returns buf; null gives null and leaves the
/// counter.
char* UniqueName(char* buf);

/// True when `text` ends with `suffix`, A-Z and a-z counting as equal.
bool EndsWithIgnoringCase(const char* text, const char* suffix);

}  // namespace svga
