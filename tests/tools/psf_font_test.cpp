/*
 * Checks a PSF font reader against fonts built byte by byte in memory, so that every expected
 * value can be worked out from the bytes. MakeFont1 and MakeFont2 give a well-formed font of each
 * format version, which the reading tests parse and then ask for dots and code points. BadFonts
 * adds copies with a field changed or the end cut off, beside a few hand-written headers, and the
 * refusal test looks for the matching error text. The last test goes through real files, plain and
 * gzipped.
 */
#include "tools/psf/psf_font.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A version 1 font of 256 glyphs 8x4 whose glyph n has every row n, with a Unicode table
// that maps glyph n to U+0100+n and glyph 1 also to U+263A, then a sequence.
std::vector<uint8_t> MakeFont1(bool with_table) {
  // Mode 0x02 announces the Unicode table. The closing 4 is the height and also the bytes per
  // glyph, as a version 1 row is one byte.
  std::vector<uint8_t> bytes = {0x36, 0x04, uint8_t(with_table ? 0x02 : 0x00), 4};
  for (int glyph = 0; glyph < 256; ++glyph)
    for (int row = 0; row < 4; ++row) bytes.push_back(uint8_t(glyph));
  if (!with_table) return bytes;
  auto word = [&bytes](uint16_t value) {
    bytes.push_back(uint8_t(value));
    bytes.push_back(uint8_t(value >> 8));
  };
  for (int glyph = 0; glyph < 256; ++glyph) {
    word(uint16_t(0x100 + glyph));
    if (glyph == 1) {
      word(0x263A);
      word(0xFFFE);  // a sequence: not a glyph of its own code points
      word(0x0041);
      word(0x0301);
    }
    // The table carries no glyph numbers, so only this end mark moves the reader on to the next
    // glyph.
    word(0xFFFF);
  }
  return bytes;
}

// Appends the low byte first whatever the host's byte order: 32 becomes 20 00 00 00.
void Le32(std::vector<uint8_t>& bytes, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(value >> shift));
}

// A version 2 font of 3 glyphs 10x2 (two bytes per row), with a UTF-8 table.
std::vector<uint8_t> MakeFont2() {
  std::vector<uint8_t> bytes = {0x72, 0xB5, 0x4A, 0x86};
  Le32(bytes, 0);   // version
  Le32(bytes, 32);  // header size
  Le32(bytes, 1);   // Unicode table
  Le32(bytes, 3);   // glyphs
  Le32(bytes, 4);   // bytes per glyph
  Le32(bytes, 2);   // height
  Le32(bytes, 10);  // width
  for (int glyph = 0; glyph < 3; ++glyph) {
    // Only row 0 has dots: one at x = glyph and one at x = 9, the second column of the second
    // byte. Glyph 2 gets 0x20 0x40, so dots 2 and 9.
    bytes.insert(bytes.end(), {uint8_t(0x80 >> glyph), 0x40, 0x00, 0x00});
  }
  // 0xFF ends a glyph's entry and 0xFE opens a sequence; neither byte can occur in UTF-8 text.
  bytes.insert(bytes.end(), {'a', 0xFF});
  bytes.insert(bytes.end(), {0xE2, 0x95, 0x90, 0xFE, 'x', 'y', 0xFF});  // U+2550, a sequence
  bytes.insert(bytes.end(), {0xF0, 0x9F, 0x98, 0x80, 0xFF});            // U+1F600
  return bytes;
}

TEST(PsfFont, ReadsVersion1BitmapsAndUnicodeTable) {
  psf::PsfFont font;
  std::string error;
  ASSERT_TRUE(psf::ParsePsf(MakeFont1(true), font, error)) << error;
  EXPECT_EQ(font.version, 1);
  EXPECT_EQ(font.width, 8);
  EXPECT_EQ(font.height, 4);
  EXPECT_EQ(font.glyph_count, 256);
  EXPECT_EQ(font.glyph(0xA5)[3], 0xA5);
  EXPECT_TRUE(font.dot(0x80, 0, 0));
  EXPECT_FALSE(font.dot(0x80, 1, 0));
  EXPECT_TRUE(font.dot(0x01, 7, 2));
  // 0x1FF is 0x100 + 0xFF, the last glyph, so the extra words of glyph 1 have not upset the count.
  EXPECT_EQ(font.glyphFor(0x1FF), 0xFF);
  EXPECT_EQ(font.glyphFor(0x263A), 1);
  EXPECT_EQ(font.glyphFor(0x0041), -1);  // only in a sequence
  EXPECT_EQ(font.glyphFor(0x0301), -1);
}

TEST(PsfFont, Version1WithoutTableHasNoMapping) {
  psf::PsfFont font;
  std::string error;
  ASSERT_TRUE(psf::ParsePsf(MakeFont1(false), font, error)) << error;
  EXPECT_EQ(font.glyphFor(0x100), -1);
  EXPECT_EQ(font.bitmaps.size(), 256u * 4);
}

TEST(PsfFont, ReadsVersion2WideGlyphsAndUtf8Table) {
  psf::PsfFont font;
  std::string error;
  ASSERT_TRUE(psf::ParsePsf(MakeFont2(), font, error)) << error;
  EXPECT_EQ(font.width, 10);
  EXPECT_EQ(font.row_bytes, 2);
  EXPECT_TRUE(font.dot(2, 2, 0));
  EXPECT_TRUE(font.dot(0, 9, 0));
  EXPECT_FALSE(font.dot(0, 8, 0));
  EXPECT_EQ(font.glyphFor('a'), 0);
  EXPECT_EQ(font.glyphFor(0x2550), 1);
  EXPECT_EQ(font.glyphFor('x'), -1);
  EXPECT_EQ(font.glyphFor(0x1F600), 2);
}

// The reason is only a part of the expected message, so the rest of the wording may change.
struct BadFont {
  const char* name;
  std::vector<uint8_t> bytes;
  const char* reason;
};

// The patched indexes are offsets into MakeFont2's bytes: a 32-byte header, 12 bytes of glyphs,
// then the table. Moving a field there means moving them here.
std::vector<BadFont> BadFonts() {
  std::vector<BadFont> cases;
  cases.push_back({"empty", {}, "no PSF magic"});
  cases.push_back({"v1 header cut", {0x36, 0x04, 0x00}, "header is cut short"});
  cases.push_back({"v1 height zero", {0x36, 0x04, 0x00, 0x00}, "height 0"});
  std::vector<uint8_t> short_glyphs = MakeFont1(false);
  short_glyphs.resize(short_glyphs.size() - 1);
  cases.push_back({"v1 glyphs cut", short_glyphs, "shorter than its 256 glyphs"});
  std::vector<uint8_t> short_table = MakeFont1(true);
  // Drops only the last 0xFFFF: glyph 255 still has its code point but no end mark.
  short_table.resize(short_table.size() - 2);
  cases.push_back({"v1 table cut", short_table, "ends before glyph 255"});
  std::vector<uint8_t> huge_count = MakeFont2();
  // The count becomes 0x7F0000FF, and at 4 bytes per glyph the size no longer fits 32 bits.
  huge_count[16] = 0xFF;
  huge_count[19] = 0x7F;
  cases.push_back({"v2 count", huge_count, "glyph count"});
  std::vector<uint8_t> wrong_glyph_bytes = MakeFont2();
  // Two rows of two bytes need 4 bytes per glyph, not 3.
  wrong_glyph_bytes[20] = 3;
  cases.push_back({"v2 glyph bytes", wrong_glyph_bytes, "do not match"});
  std::vector<uint8_t> header_past_end = MakeFont2();
  // Changes the second byte of the header size, 32 to 0x1020 = 4128, in a file of 58 bytes.
  header_past_end[9] = 0x10;
  cases.push_back({"v2 header size", header_past_end, "header size"});
  std::vector<uint8_t> bad_utf8 = MakeFont2();
  // 0xC3 takes the following 0x95 as its continuation, which leaves 0x90 with no lead byte.
  bad_utf8[32 + 12 + 2] = 0xC3;  // a lead byte followed by a non-continuation
  cases.push_back({"v2 utf8", bad_utf8, "malformed UTF-8"});
  std::vector<uint8_t> wide = MakeFont2();
  // 65 dots also disagree with 4 bytes per glyph, so the width has to be checked first to give
  // this reason.
  wide[28] = 65;
  cases.push_back({"v2 width", wide, "out of range"});
  return cases;
}

TEST(PsfFont, RefusesFilesThatDoNotAddUp) {
  for (const BadFont& bad : BadFonts()) {
    SCOPED_TRACE(bad.name);
    psf::PsfFont font;
    // A stale count planted here shows that a failed parse clears the font it was given.
    font.glyph_count = 99;
    std::string error;
    EXPECT_FALSE(psf::ParsePsf(bad.bytes, font, error));
    EXPECT_NE(error.find(bad.reason), std::string::npos) << error;
    EXPECT_EQ(font.glyph_count, 0);
    EXPECT_TRUE(font.bitmaps.empty());
  }
}

TEST(PsfFont, LoadsCompressedAndPlainFiles) {
  const std::filesystem::path directory = std::filesystem::temp_directory_path();
  // The process id keeps test runs going on at the same time from sharing a file.
  const std::string plain = (directory / ("psf_plain_" + std::to_string(getpid()))).string();
  const std::string packed = plain + ".gz";
  const std::vector<uint8_t> bytes = MakeFont1(true);
  std::FILE* out = std::fopen(plain.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
  gzFile gz = gzopen(packed.c_str(), "wb");
  ASSERT_NE(gz, nullptr);
  gzwrite(gz, bytes.data(), unsigned(bytes.size()));
  // Closing writes out the rest of the compressed data, so it has to come before the load.
  gzclose(gz);

  for (const std::string& path : {plain, packed}) {
    psf::PsfFont font;
    std::string error;
    EXPECT_TRUE(psf::LoadPsfFile(path, font, error)) << error;
    EXPECT_EQ(font.glyphFor(0x263A), 1);
  }
  psf::PsfFont font;
  std::string error;
  EXPECT_FALSE(psf::LoadPsfFile(plain + ".missing", font, error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
  std::filesystem::remove(plain);
  std::filesystem::remove(packed);
}

}  // namespace
