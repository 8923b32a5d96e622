// PC Screen Font files (the console fonts of Linux, .psf and .psf.gz): version 1 (8 dots
// wide, 256 or 512 glyphs) and version 2 (any size), with their Unicode tables.
//
// Files are treated as untrusted: every count and size is checked against the bytes there
// are, and a file that does not add up is refused with a one-line reason.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace psf {

// Far larger than any console font; a header claiming more is refused.
inline constexpr uint32_t kMaxGlyphs = 65536;
inline constexpr uint32_t kMaxDimension = 64;
// A compressed file may not unpack to more than this.
inline constexpr size_t kMaxFileBytes = 8u << 20;

struct PsfFont {
  int version = 0;  // 1 or 2
  int width = 0;    // dots per glyph row
  int height = 0;   // rows per glyph
  int glyph_count = 0;
  int row_bytes = 0;             // (width + 7) / 8; the leftmost dot is bit 7 of the first byte
  std::vector<uint8_t> bitmaps;  // glyph_count * height * row_bytes
  // Each code point of the Unicode table to the first glyph that lists it. Sequences
  // (a glyph for a combination of code points) are skipped. Empty without a table.
  std::unordered_map<char32_t, int> glyph_of;

  // The rows of glyph `index` (height * row_bytes bytes); `index` must be below glyph_count.
  std::span<const uint8_t> glyph(int index) const;
  // The glyph the Unicode table gives for `code_point`, or -1.
  int glyphFor(char32_t code_point) const;
  // Whether dot `x` of row `y` of glyph `index` is set.
  bool dot(int index, int x, int y) const;
};

// Parses the bytes of an uncompressed file. False with the reason in `error`.
bool ParsePsf(std::span<const uint8_t> bytes, PsfFont& font, std::string& error);

// Reads `path`, gzip-compressed or not, and parses it.
bool LoadPsfFile(const std::string& path, PsfFont& font, std::string& error);

}  // namespace psf
