// make_sft: a ".sft" font from a console font (PSF), glyph codes made by the library's own
// encoder, 256 glyphs for the character codes 0..255 read as Latin-1.
//
//   make_sft OUT.sft FONT.psf[.gz]            one layer, white
//   make_sft --shadow OUT.sft FONT.psf[.gz]   two layers: a dark shadow one dot right and
//                                             down, then the glyph itself; the cell grows
//                                             by one dot each way
//
// The result is loaded back and validated as GetFont would before it is written.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "svga/core/font_record.h"
#include "svga/text/font_validation.h"
#include "svga/text/glyph_encoder.h"
#include "tools/psf/psf_font.h"

namespace {

constexpr int kGlyphs = 256;
constexpr uint8_t kEndCode = 0xE0;
constexpr uint8_t kNextLayer = 0xD0;
constexpr uint32_t kWhiteFull = 0xFFFFFFFFu;  // white, intensity 255
constexpr uint32_t kShadow = 0x60404040u;     // dark grey, intensity 96

struct Shape {
  int width = 0;
  int height = 0;
  bool shadow = false;
};

// Ink (1) and paper (0) of the console glyph for a character code, placed at (dx, dy) in a
// cell of the shape's size. A code the font lacks stays blank.
std::vector<uint8_t> GlyphBitmap(const psf::PsfFont& font, int code, const Shape& shape, int dx,
                                 int dy) {
  std::vector<uint8_t> pixels(static_cast<size_t>(shape.width) * shape.height, 0);
  int index = font.glyph_of.empty() ? code : font.glyphFor(static_cast<char32_t>(code));
  if (index < 0 || index >= font.glyph_count) return pixels;
  for (int y = 0; y < font.height; ++y) {
    for (int x = 0; x < font.width; ++x) {
      if (font.dot(index, x, y)) pixels[static_cast<size_t>(y + dy) * shape.width + x + dx] = 1;
    }
  }
  return pixels;
}

bool AppendLayer(std::vector<uint8_t>& codes, const std::vector<uint8_t>& bitmap,
                 const Shape& shape) {
  // At most one draw and one move per pixel, plus the row moves.
  std::vector<uint8_t> out(bitmap.size() * 2 + static_cast<size_t>(shape.height) + 16);
  uint8_t* end = svga::EncodeGlyph(out.data(), out.data() + out.size(), bitmap.data(), shape.width,
                                   shape.height, shape.width, 1);
  if (end == nullptr) return false;
  codes.insert(codes.end(), out.data(), end);
  return true;
}

void PutWord(std::vector<uint8_t>& block, size_t at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) block[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

bool BuildBlock(const psf::PsfFont& font, const Shape& shape, std::vector<uint8_t>& block) {
  std::vector<std::vector<uint8_t>> glyphs(kGlyphs);
  for (int code = 0; code < kGlyphs; ++code) {
    std::vector<uint8_t>& codes = glyphs[code];
    if (shape.shadow) {
      if (!AppendLayer(codes, GlyphBitmap(font, code, shape, 1, 1), shape)) return false;
      codes.push_back(kNextLayer);
    }
    if (!AppendLayer(codes, GlyphBitmap(font, code, shape, 0, 0), shape)) return false;
    codes.push_back(kEndCode);
  }
  block.assign(svga::kFontHeaderBytes + 4 * kGlyphs, 0);
  std::memcpy(block.data(), "SFT", 3);
  PutWord(block, 4, kGlyphs, 2);
  PutWord(block, 8, static_cast<uint32_t>(shape.width), 2);
  PutWord(block, 10, static_cast<uint32_t>(shape.height), 2);
  PutWord(block, 12, 0, 2);                                    // first_char
  block[14] = 0;                                               // spacing
  block[15] = static_cast<uint8_t>(shape.width);               // blank_width
  PutWord(block, 20, shape.shadow ? kShadow : kWhiteFull, 4);  // layer 0
  if (shape.shadow) PutWord(block, 24, kWhiteFull, 4);         // layer 1
  uint32_t offset = 0;
  for (int code = 0; code < kGlyphs; ++code) {
    PutWord(block, svga::kFontHeaderBytes + 4 * static_cast<size_t>(code), offset, 4);
    offset += static_cast<uint32_t>(glyphs[code].size());
  }
  for (const auto& codes : glyphs) block.insert(block.end(), codes.begin(), codes.end());
  return true;
}

// Loads the block as GetFont does and validates it.
int Validate(const std::vector<uint8_t>& block) {
  std::vector<uint8_t> copy(block);
  auto* font = reinterpret_cast<svga::Font*>(copy.data());
  font->block_size = static_cast<uint32_t>(copy.size());
  font->width_table = nullptr;
  const int result = svga::ValidateFont(font);
  std::free(font->width_table);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  Shape shape;
  int first = 1;
  if (argc > 1 && std::strcmp(argv[1], "--shadow") == 0) {
    shape.shadow = true;
    first = 2;
  }
  if (argc != first + 2) {
    std::fprintf(stderr, "usage: make_sft [--shadow] OUT.sft FONT.psf[.gz]\n");
    return 2;
  }
  psf::PsfFont font;
  std::string error;
  if (!psf::LoadPsfFile(argv[first + 1], font, error)) {
    std::fprintf(stderr, "make_sft: %s: %s\n", argv[first + 1], error.c_str());
    return 1;
  }
  shape.width = font.width + (shape.shadow ? 1 : 0);
  shape.height = font.height + (shape.shadow ? 1 : 0);
  std::vector<uint8_t> block;
  if (!BuildBlock(font, shape, block)) {
    std::fprintf(stderr, "make_sft: a glyph's codes did not fit\n");
    return 1;
  }
  if (const int result = Validate(block); result != svga::kFontValid) {
    std::fprintf(stderr, "make_sft: the font made is refused (%d)\n", result);
    return 1;
  }
  std::FILE* out = std::fopen(argv[first], "wb");
  if (out == nullptr || std::fwrite(block.data(), 1, block.size(), out) != block.size() ||
      std::fclose(out) != 0) {
    std::fprintf(stderr, "make_sft: cannot write %s\n", argv[first]);
    return 1;
  }
  return 0;
}
