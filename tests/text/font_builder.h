// Fonts made in the tests: the file bytes of a .sft font from glyph codes, a validated
// block owned by the test, and the plain reading of glyph codes the routines are checked
// against.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "svga/core/font_record.h"
#include "svga/text/font_validation.h"

namespace text_test {

struct FontSpec {
  uint16_t cell_width = 8;
  uint16_t cell_height = 8;
  uint16_t first_char = 0;
  int8_t spacing = 0;
  uint8_t blank_width = 0;
  bool proportional = false;
  std::vector<uint32_t> layers = {0xFF0000FFu};
};

inline void PutLittle(uint8_t* at, uint32_t value, int count) {
  for (int i = 0; i < count; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The bytes of a .sft file with these glyphs (each its codes, end code included).
inline std::vector<uint8_t> FontBytes(const FontSpec& spec,
                                      const std::vector<std::vector<uint8_t>>& glyphs) {
  uint8_t header[256] = {'S', 'F', 'T'};
  PutLittle(header + 4, static_cast<uint32_t>(glyphs.size()), 2);
  PutLittle(header + 6, spec.proportional ? 1 : 0, 2);
  PutLittle(header + 8, spec.cell_width, 2);
  PutLittle(header + 10, spec.cell_height, 2);
  PutLittle(header + 12, spec.first_char, 2);
  header[14] = static_cast<uint8_t>(spec.spacing);
  header[15] = spec.blank_width;
  for (size_t i = 0; i < spec.layers.size() && i < 32; ++i) {
    PutLittle(header + 20 + 4 * i, spec.layers[i], 4);
  }
  std::vector<uint8_t> bytes(header, header + 256);
  uint32_t offset = 0;
  for (const auto& codes : glyphs) {
    uint8_t entry[4];
    PutLittle(entry, offset, 4);
    bytes.insert(bytes.end(), entry, entry + 4);
    offset += static_cast<uint32_t>(codes.size());
  }
  for (const auto& codes : glyphs) bytes.insert(bytes.end(), codes.begin(), codes.end());
  return bytes;
}

// A font block as GetFont leaves it, freed with the test.
class OwnedFont {
 public:
  OwnedFont(const FontSpec& spec, const std::vector<std::vector<uint8_t>>& glyphs)
      : OwnedFont(FontBytes(spec, glyphs)) {}
  explicit OwnedFont(const std::vector<uint8_t>& bytes) {
    block_ = static_cast<uint8_t*>(std::malloc(bytes.size()));
    std::memcpy(block_, bytes.data(), bytes.size());
    font()->block_size = static_cast<uint32_t>(bytes.size());
    font()->width_table = nullptr;
    result_ = svga::ValidateFont(font());
  }
  ~OwnedFont() {
    std::free(font()->width_table);
    std::free(block_);
  }
  OwnedFont(const OwnedFont&) = delete;
  OwnedFont& operator=(const OwnedFont&) = delete;

  svga::Font* font() { return reinterpret_cast<svga::Font*>(block_); }
  int32_t validation() const { return result_; }

 private:
  uint8_t* block_ = nullptr;
  int32_t result_ = 0;
};

struct Dot {
  int32_t x;
  int32_t y;
  int32_t layer;
};

// Every pixel the codes set, in drawing order, read the plain way.
inline std::vector<Dot> ReferenceDots(const std::vector<uint8_t>& codes) {
  std::vector<Dot> dots;
  int32_t x = 0, y = 0, layer = 0;
  for (uint8_t c : codes) {
    if (c >= 0xE0) break;
    if (c >= 0xD0) {
      ++layer;
      x = y = 0;
    } else if (c >= 0xC0) {
      y += (c & 15) + 1;
      x = 0;
    } else if (c >= 0x40 && c < 0x80) {
      x += (c & 63) + 1;
    } else {
      if (c >= 0x80) {
        ++y;
        x = 0;
      }
      x += c & 15;
      for (int32_t i = 0; i < (1 << ((c >> 4) & 3)); ++i) dots.push_back({x++, y, layer});
    }
  }
  return dots;
}

}  // namespace text_test
