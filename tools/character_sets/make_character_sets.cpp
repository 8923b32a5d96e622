// Makes the video BIOS's character sets (8x8, 8x14, 8x16, code page 437) from the console
// fonts of Debian's console-setup-linux package and writes them as a C++ source file.
//
//   make_character_sets FONT_DIRECTORY OUTPUT.cpp
//
// Each position takes the glyph its code point has in the first font of its height that
// has a glyph of its own for it (FullGreek-VGA, FullCyrSlav-VGA, then Uni2-VGA): a font
// that draws two positions of the code page alike (Uni2 shows the double box lines with
// the single ones) has only a stand-in, taken when no font has better. The few
// symbols the fonts list under a close relative are looked up under that too (U+25BA and
// U+25C4 as the triangles U+25B6 and U+25C0). A position of the 8- or 14-line sets with
// no glyph of its own in any font (the 8-line fonts draw capital gamma as a box corner)
// takes the 16-line glyph of the same position with its rows sampled down; the 16-line
// set takes a stand-in when nothing better exists (none is needed with the fonts of
// console-setup-linux 1.221). Exit status 1 with a message when a font is missing or
// unreadable, or the 16-line set lacks a position.
#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/character_sets/code_page_437.h"
#include "tools/psf/psf_font.h"

namespace {

using character_sets::kCodePage437;

constexpr std::array<int, 3> kHeights = {8, 14, 16};
constexpr std::array<const char*, 3> kFamilies = {"FullGreek-VGA", "FullCyrSlav-VGA", "Uni2-VGA"};

struct StandIn {
  char32_t wanted;
  char32_t instead;
};
constexpr std::array<StandIn, 4> kStandIns = {
    {{0x25BA, 0x25B6}, {0x25BA, 0x25B8}, {0x25C4, 0x25C0}, {0x25C4, 0x25C2}}};

struct Set {
  int height = 0;
  std::vector<uint8_t> rows;  // 256 * height, one byte per row, bit 7 the leftmost dot
  std::vector<int> sampled;   // positions made from the 16-line glyph
};

// Whether the font draws another position exactly like glyph `glyph` (a stand-in: Uni2
// draws the double box lines as single ones); the blank positions 20h and FFh may match.
bool SharedGlyph(const psf::PsfFont& font, int glyph, int position) {
  const std::span<const uint8_t> rows = font.glyph(glyph);
  for (int other = 1; other < 256; ++other) {
    if (other == position || (other == 0x20 && position == 0xFF) ||
        (other == 0xFF && position == 0x20))
      continue;
    const int other_glyph = font.glyphFor(kCodePage437[size_t(other)]);
    if (other_glyph < 0) continue;
    const std::span<const uint8_t> other_rows = font.glyph(other_glyph);
    if (std::equal(rows.begin(), rows.end(), other_rows.begin())) return true;
  }
  return false;
}

void CopyGlyph(const psf::PsfFont& font, int glyph, int position, Set& set) {
  const std::span<const uint8_t> rows = font.glyph(glyph);
  for (int row = 0; row < set.height; ++row) {
    set.rows[size_t(position * set.height + row)] = rows[size_t(row * font.row_bytes)];
  }
}

bool Find(const std::vector<psf::PsfFont>& fonts, int position, bool take_stand_in, Set& set) {
  const char32_t wanted = kCodePage437[size_t(position)];
  std::vector<char32_t> code_points = {wanted};
  for (const StandIn& stand_in : kStandIns) {
    if (stand_in.wanted == wanted) code_points.push_back(stand_in.instead);
  }
  const psf::PsfFont* shared_font = nullptr;
  int shared_glyph = -1;
  for (char32_t code_point : code_points) {
    for (const psf::PsfFont& font : fonts) {
      const int glyph = font.glyphFor(code_point);
      if (glyph < 0) continue;
      if (!SharedGlyph(font, glyph, position)) {
        CopyGlyph(font, glyph, position, set);
        return true;
      }
      if (shared_font == nullptr) {
        shared_font = &font;
        shared_glyph = glyph;
      }
    }
  }
  if (shared_font == nullptr || !take_stand_in) return false;
  CopyGlyph(*shared_font, shared_glyph, position, set);
  return true;
}

bool LoadFonts(const std::string& directory, int height, std::vector<psf::PsfFont>& fonts) {
  for (const char* family : kFamilies) {
    const std::string path = directory + "/" + family + std::to_string(height) + ".psf.gz";
    psf::PsfFont font;
    std::string error;
    if (!psf::LoadPsfFile(path, font, error)) {
      std::fprintf(stderr, "make_character_sets: %s (Debian package console-setup-linux)\n",
                   error.c_str());
      return false;
    }
    if (font.width != 8 || font.height != height || font.glyph_of.empty()) {
      std::fprintf(stderr, "make_character_sets: %s is not an 8x%d font with a Unicode table\n",
                   path.c_str(), height);
      return false;
    }
    fonts.push_back(std::move(font));
  }
  return true;
}

void SampleFrom16(const Set& set16, int position, Set& set) {
  for (int row = 0; row < set.height; ++row) {
    const int source = row * 16 / set.height;
    set.rows[size_t(position * set.height + row)] = set16.rows[size_t(position * 16 + source)];
  }
  set.sampled.push_back(position);
}

void WriteSet(std::ofstream& out, const Set& set) {
  out << "const std::array<uint8_t, " << 256 * set.height << "> kCharacterSet8x" << set.height
      << " = {";
  if (!set.sampled.empty()) {
    out << "  // sampled from the 16-line set:";
    for (int position : set.sampled) {
      char text[8];
      std::snprintf(text, sizeof text, " %02Xh", position);
      out << text;
    }
  }
  out << "\n";
  for (int position = 0; position < 256; ++position) {
    out << "   ";
    for (int row = 0; row < set.height; ++row) {
      char text[8];
      std::snprintf(text, sizeof text, " 0x%02X,", set.rows[size_t(position * set.height + row)]);
      out << text;
    }
    char comment[16];
    std::snprintf(comment, sizeof comment, "  // %02Xh\n", position);
    out << comment;
  }
  out << "};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_character_sets FONT_DIRECTORY OUTPUT.cpp\n");
    return 2;
  }
  const std::string directory = argv[1];
  std::array<Set, kHeights.size()> sets;
  std::array<std::vector<int>, kHeights.size()> missing;
  for (size_t index = 0; index < kHeights.size(); ++index) {
    Set& set = sets[index];
    set.height = kHeights[index];
    set.rows.assign(size_t(256 * set.height), 0);
    std::vector<psf::PsfFont> fonts;
    if (!LoadFonts(directory, set.height, fonts)) return 1;
    for (int position = 1; position < 256; ++position) {
      if (!Find(fonts, position, set.height == 16, set)) missing[index].push_back(position);
    }
  }
  Set& set16 = sets.back();
  if (!missing.back().empty()) {
    std::fprintf(stderr, "make_character_sets: the 8x16 fonts lack position %02Xh\n",
                 missing.back().front());
    return 1;
  }
  for (size_t index = 0; index + 1 < kHeights.size(); ++index) {
    for (int position : missing[index]) SampleFrom16(set16, position, sets[index]);
  }

  const std::string output = argv[2];
  std::ofstream out(output, std::ios::trunc);
  out << "// Generated at build time by tools/character_sets/make_character_sets from the\n"
         "// console fonts FullGreek-VGA, FullCyrSlav-VGA and Uni2-VGA of console-setup-linux.\n"
         "// Do not edit.\n"
         "#include \"machine/bios/character_sets.h\"\n\nnamespace vpc {\n\n";
  for (const Set& set : sets) WriteSet(out, set);
  out << "}  // namespace vpc\n";
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_character_sets: cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}
