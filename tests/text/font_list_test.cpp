// The font list and its loader: files refused, names, selection, unloading; glyph widths
// and advances; the encoder; the raw font importer.
#include "svga/text/font_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/virtual_pc_fixture.h"
#include "draw/draw_fixture.h"
#include "svga/core/graphics_state.h"
#include "svga/core/image_record.h"
#include "svga/image/image_list.h"
#include "svga/image/image_records.h"
#include "svga/text/font_validation.h"
#include "svga/text/font_widths.h"
#include "svga/text/glyph_encoder.h"
#include "svga/text/raw_font.h"
#include "text/font_builder.h"

namespace text_test {
namespace {

using svga::gs;
using svga_test::WriteFile;

// Fonts are written as .sft files into the fixture's temporary directory and then asked for by
// bare name, so a test can delete a file to prove that a later hit came from the list.
class FontFiles : public svga_test::VirtualPcTest {
 protected:
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    WriteFile(directory_.path() / name, bytes);
  }
  // Two 8 x 8 glyphs: 0x30 draws eight pixels, and 0x11 skips one and draws two, which makes the
  // second glyph 3 wide. The file is 268 bytes: 256 of header, two 4-byte offsets, four code
  // bytes.
  void WriteGood(const std::string& name) {
    Write(name, FontBytes({}, {{0x30, 0xE0}, {0x11, 0xE0}}));
  }
};

// One damaged file and the verdict expected for it. The name becomes part of the test's name, so
// it must be unique and hold only letters and digits.
struct BadFont {
  std::string name;
  std::vector<uint8_t> bytes;
  int32_t validation;  // what ValidateFont says of the block (0: refused before it)
};

// Works on its own copy, so one good font can serve many cases. It overwrites in place and never
// grows the vector: at plus the size of the patch must stay within the bytes.
std::vector<uint8_t> Replaced(std::vector<uint8_t> bytes, size_t at, std::vector<uint8_t> with) {
  for (size_t i = 0; i < with.size(); ++i) bytes[at + i] = with[i];
  return bytes;
}

// Each 0xD0 moves on one layer, so after 32 of them the pen is in layer 32, one past the last of
// the header's 32 colours (0 to 31). The optional 0x00 then draws a single pixel there.
std::vector<uint8_t> LayerChanges(int changes, bool draw_after) {
  std::vector<uint8_t> codes(static_cast<size_t>(changes), 0xD0);
  if (draw_after) codes.push_back(0x00);
  codes.push_back(0xE0);
  return codes;
}

// Patches at 4 hit the glyph count, low byte first: 0x4000 glyphs would need 65536 bytes of
// offsets. Patches at 260 hit the second glyph's offset; 0xFFFFFFFF would land just before the
// codes if a 32-bit sum wrapped. In an 8 x 8 cell, 0x41 0x30 reaches 2 + 8 = 10 pixels, and 0xC8
// moves down to row 9. The 2000 skips have no end code either, yet the width is what must be
// reported.
std::vector<BadFont> BadFonts() {
  const std::vector<uint8_t> good = FontBytes({}, {{0x30, 0xE0}, {0x11, 0xE0}});
  return {
      {"WrongMagic", Replaced(good, 0, {'S', 'F', 'X'}), svga::kFontBadMagic},
      {"EmptyFile", {}, 0},
      {"ShorterThanTheHeader", std::vector<uint8_t>(good.begin(), good.begin() + 200), 0},
      {"CountBeyondTheFile", Replaced(good, 4, {0x00, 0x40}), svga::kFontTruncated},
      {"OffsetPastTheEnd", Replaced(good, 260, {0x40, 0, 0, 0}), svga::kFontCodesOutside},
      {"HugeOffsetWrapsNothing", Replaced(good, 260, {0xFF, 0xFF, 0xFF, 0xFF}),
       svga::kFontCodesOutside},
      {"NoEndCode", std::vector<uint8_t>(good.begin(), good.end() - 1), svga::kFontCodesOutside},
      {"ThirtyThreeLayerChanges", FontBytes({}, {LayerChanges(33, false)}),
       svga::kFontTooManyLayers},
      {"DrawInTheThirtyThirdLayer", FontBytes({}, {LayerChanges(32, true)}),
       svga::kFontTooManyLayers},
      {"WiderThanTheCell", FontBytes({}, {{0x41, 0x30, 0xE0}}), svga::kFontTooWide},
      {"LowerThanTheCell", FontBytes({}, {{0xC8, 0x00, 0xE0}}), svga::kFontTooHigh},
      {"SkipsRunAwayWithoutDrawing", FontBytes({}, {std::vector<uint8_t>(2000, 0x7F)}),
       svga::kFontTooWide},
  };
}

class RefusedFonts : public FontFiles, public ::testing::WithParamInterface<BadFont> {};

// A good font is listed first, so the count shows both that the bad one was not added and that the
// earlier entry stayed.
TEST_P(RefusedFonts, LeaveTheListAsItWas) {
  WriteGood("good.sft");
  ASSERT_NE(svga::GetFont("good"), nullptr);
  Write("bad.sft", GetParam().bytes);
  EXPECT_EQ(svga::GetFont("bad"), nullptr);
  EXPECT_EQ(svga::FindFont("bad"), -1);
  EXPECT_EQ(gs.font_list.count, 1);
  // Files shorter than the header skip this part, because OwnedFont writes block_size and
  // width_table into the block and needs a whole header there.
  if (GetParam().validation != 0) {
    OwnedFont block(GetParam().bytes);
    EXPECT_EQ(block.validation(), GetParam().validation);
    // A refused block must not come back with a width table attached.
    EXPECT_EQ(block.font()->width_table, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedFonts, ::testing::ValuesIn(BadFonts()),
                         [](const auto& param_info) { return param_info.param.name; });

// The limit from its accepted side: 32 changes are fine as long as nothing is drawn after the last
// one.
TEST_F(FontFiles, ThirtyTwoLayerChangesAreAccepted) {
  OwnedFont block(FontBytes({}, {LayerChanges(32, false)}));
  EXPECT_EQ(block.validation(), 0);
}

TEST_F(FontFiles, NamesInAnyCaseOrWithTheExtensionFindTheirEntry) {
  WriteGood("serif.sft");
  svga::Font* font = svga::GetFont("serif");
  ASSERT_NE(font, nullptr);
  std::filesystem::remove(directory_.path() / "serif.sft");  // not read again
  EXPECT_EQ(svga::GetFont("SERIF"), font);
  EXPECT_EQ(svga::GetFont("serif.SFT"), font);
  EXPECT_EQ(gs.font_list.count, 1);
  // A nine-letter name must match its own entry the second time, not load a second block.
  WriteGood("longernam.sft");
  svga::Font* longer = svga::GetFont("longernam");
  ASSERT_NE(longer, nullptr);
  EXPECT_EQ(svga::GetFont("longernam"), longer);
  EXPECT_EQ(gs.font_list.count, 2);
  EXPECT_EQ(svga::GetFont("missing"), nullptr);
}

// Capacity goes 4, 6, 9: the fifth font adds half of 4, the seventh half of 6.
TEST_F(FontFiles, TheListGrowsByHalfFromFour) {
  for (int i = 0; i < 7; ++i) {
    const std::string name = "f" + std::to_string(i);
    WriteGood(name + ".sft");
    ASSERT_NE(svga::GetFont(name.c_str()), nullptr);
    EXPECT_EQ(gs.font_list.capacity, i < 4 ? 4 : 6 + (i >= 6 ? 3 : 0));
  }
}

TEST_F(FontFiles, SelectionAndUnloading) {
  for (const char* name : {"one", "two", "three", "four"}) WriteGood(std::string(name) + ".sft");
  ASSERT_EQ(svga::SelectFont("one"), 0);
  ASSERT_EQ(svga::SelectSecondFont("two"), 0);
  // A failed selection returns 1 and leaves the previous font current, as the next line checks.
  EXPECT_EQ(svga::SelectFont("nofont"), 1);
  EXPECT_EQ(gs.current_font, svga::GetFont("one"));
  ASSERT_NE(svga::GetFont("three"), nullptr);
  // The current font's own name: nothing is looked up.
  std::filesystem::remove(directory_.path() / "one.sft");
  svga::UnloadFont("one");
  EXPECT_EQ(gs.current_font, nullptr);
  EXPECT_EQ(gs.current_font_name[0], '\0');
  WriteGood("one.sft");
  ASSERT_EQ(svga::SelectFont("one"), 0);
  const int32_t listed = gs.font_list.count;
  std::filesystem::remove(directory_.path() / "one.sft");
  // The file is gone, so success here means the listed entry was found, whatever the case of the
  // name.
  EXPECT_EQ(svga::SelectFont("ONE"), 0);
  EXPECT_EQ(gs.font_list.count, listed);

  ASSERT_NE(svga::GetFont("four"), nullptr);
  // With 0 the selected fonts survive: "one" is current and "two" is second, while "three" and
  // "four" go. With 1, below, the list itself is released and the selection cleared, and the next
  // load starts again at capacity 4.
  svga::UnloadFonts(0);
  EXPECT_EQ(gs.font_list.count, 2);
  EXPECT_GE(svga::FindFont("one"), 0);
  EXPECT_GE(svga::FindFont("two"), 0);
  svga::UnloadFonts(1);
  EXPECT_EQ(gs.font_list.entries, nullptr);
  EXPECT_EQ(gs.font_list.capacity, 0);
  EXPECT_EQ(gs.second_font, nullptr);
  ASSERT_NE(svga::GetFont("three"), nullptr);
  EXPECT_EQ(gs.font_list.capacity, 4);
}

// Two entries share one block, so unloading the first name may only drop its entry. The width read
// afterwards is the second glyph's, 1 skipped + 2 drawn = 3.
TEST_F(FontFiles, ABlockListedTwiceIsFreedWithItsLastName) {
  WriteGood("shared.sft");
  svga::Font* font = svga::GetFont("shared");
  ASSERT_EQ(svga::RegisterFont("alias", font), 0);
  svga::UnloadFont("shared");
  EXPECT_EQ(svga::GetFont("alias"), font);  // still there: ASan would see a freed block
  EXPECT_EQ(font->width_table[1], 3);
  EXPECT_EQ(svga::RegisterFont(nullptr, font), 1);
  EXPECT_EQ(svga::RegisterFont("x", nullptr), 1);
}

// Spacing takes -128 but not 128. Blank width is stored as an unsigned byte, so -1 is accepted and
// reads back as 255, while -129 is refused. The magic check accepts lower-case letters.
TEST(FontSetters, RefuseBadBlocksAndValuesOutOfRange) {
  OwnedFont font({}, {{0xE0}});
  EXPECT_EQ(svga::SetFontSpacing(font.font(), -128), 0);
  EXPECT_EQ(font.font()->spacing, -128);
  EXPECT_EQ(svga::SetFontSpacing(font.font(), 128), 1);
  EXPECT_EQ(svga::SetFontBlankWidth(font.font(), -1), 0);
  EXPECT_EQ(font.font()->blank_width, 255);
  EXPECT_EQ(svga::SetFontBlankWidth(font.font(), -129), 1);
  EXPECT_EQ(svga::SetFontProportional(font.font()), 0);
  EXPECT_EQ(font.font()->flags & 1, 1);
  EXPECT_EQ(svga::SetFontFixed(font.font()), 0);
  EXPECT_EQ(font.font()->flags & 1, 0);
  EXPECT_EQ(svga::SetFontFixed(nullptr), 1);
  const char not_a_font[4] = "SFX";
  EXPECT_TRUE(svga::BadFont(not_a_font));
  EXPECT_FALSE(svga::BadFont("sft"));
}

// Glyph widths are 1 + 2 = 3, 0 for a glyph that draws nothing, and 7 + 8 = 15 for the one drawn
// in the second layer.
TEST(FontWidths, TableBlankWidthSpacingAndCharactersWithoutGlyphs) {
  OwnedFont font({.cell_width = 16, .first_char = 32, .spacing = -1, .blank_width = 5},
                 {{0x11, 0xE0}, {0xE0}, {0xD0, 0x37, 0xE0}});
  svga::Font* f = font.font();
  ASSERT_EQ(font.validation(), 0);
  EXPECT_EQ(f->width_table[0], 3);
  EXPECT_EQ(f->width_table[1], 0);
  EXPECT_EQ(f->width_table[2], 15);  // the widest draw of any layer
  // Fixed: cell width plus spacing for every listed character; -1 without a glyph.
  EXPECT_EQ(svga::CharAdvance(f, ' '), 15);
  EXPECT_EQ(svga::CharAdvance(f, '!'), 15);
  EXPECT_EQ(svga::CharAdvance(f, 31), -1);
  EXPECT_EQ(svga::CharAdvance(f, 35), -1);
  EXPECT_EQ(svga::GlyphWidth(f, '!'), 16);
  EXPECT_EQ(svga::FontTextWidth(f, "  !"), 45);
  // The character without a glyph adds its -1 to the sum: 15 - 1 = 14.
  EXPECT_EQ(svga::FontTextWidth(f, " \x1f"), 14);
  EXPECT_EQ(svga::FontTextWidthN(f, "   ", 2), 30);
  svga::SetFontProportional(f);
  // Proportional: the glyph's own width plus spacing, 3 - 1 = 2.
  EXPECT_EQ(svga::CharAdvance(f, ' '), 2);
  EXPECT_EQ(svga::CharAdvance(f, '!'), 5);  // width 0: the blank width, no spacing
  EXPECT_EQ(svga::GlyphWidth(f, '"'), 15);
  EXPECT_EQ(svga::CharAdvance(nullptr, ' '), -1);
  EXPECT_EQ(svga::FontTextWidth(nullptr, " "), -1);
  EXPECT_EQ(svga::TextWidth(" "), -1);  // no current font
}

// Returns the codes as the encoder leaves them, without the end code 0xE0; a caller that decodes
// them has to append it.
std::vector<uint8_t> Encoded(const std::vector<uint8_t>& pixels, int32_t width, int32_t height,
                             int32_t key) {
  std::vector<uint8_t> out(4096);
  uint8_t* end = svga::EncodeGlyph(out.data(), out.data() + out.size(), pixels.data(), width,
                                   height, width, key);
  EXPECT_NE(end, nullptr);
  out.resize(static_cast<size_t>(end - out.data()));
  return out;
}

TEST(GlyphEncoder, WritesTheShortCodes) {
  // 0x10 draws two pixels and 0x00 one, for the first row's three; 0x81 goes to the next row,
  // skips one and draws one.
  EXPECT_EQ(Encoded({1, 1, 1, 0, 1, 0}, 3, 2, 1), (std::vector<uint8_t>{0x10, 0x00, 0x81}));
  std::vector<uint8_t> row(40, 0);
  for (int x = 20; x < 31; ++x) row[x] = 7;
  // 0x53 skips 20, then the run of 11 is split into 8 + 2 + 1.
  EXPECT_EQ(Encoded(row, 40, 1, 7), (std::vector<uint8_t>{0x53, 0x30, 0x10, 0x00}));
  // Ink is "not the key" from 256 up; rows without ink move the pen later.
  std::vector<uint8_t> column(1 * 40, 3);
  column[0] = 9;
  column[39] = 9;
  // From row 0 to row 39 the pen moves down 16 + 16 + 7.
  EXPECT_EQ(Encoded(column, 1, 40, 256 + 3), (std::vector<uint8_t>{0x00, 0xCF, 0xCF, 0xC6, 0x00}));
}

// Random bitmaps of every size up to 40 x 24: the codes decode to exactly the ink.
TEST(GlyphEncoder, CodesDecodeToTheInk) {
  draw_test::Random random(0xE1C0);
  for (int i = 0; i < 300; ++i) {
    const int32_t width = random.range(1, 40), height = random.range(1, 24);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
    const int32_t density = random.range(0, 10);
    for (auto& p : pixels) p = random.range(0, 9) < density ? 1 : 0;
    std::vector<uint8_t> codes = Encoded(pixels, width, height, 1);
    codes.push_back(0xE0);
    std::vector<uint8_t> decoded(pixels.size(), 0);
    // The bounds are asserted before the index is used, since x beyond the width would otherwise
    // count as a pixel of the next row.
    for (const Dot& dot : ReferenceDots(codes)) {
      ASSERT_LT(dot.x, width);
      ASSERT_LT(dot.y, height);
      decoded[static_cast<size_t>(dot.y) * width + dot.x] = 1;
    }
    ASSERT_EQ(decoded, pixels) << width << "x" << height;
  }
}

// A solid 8 x 8 glyph needs at least one code per row, eight bytes, and only five are offered. The
// sixth byte must stay untouched.
TEST(GlyphEncoder, StopsAtTheEndOfTheOutput) {
  std::vector<uint8_t> pixels(64, 1);
  uint8_t out[6] = {};
  uint8_t guard_before = 0x5A;
  EXPECT_EQ(svga::EncodeGlyph(out, out + 5, pixels.data(), 8, 8, 8, 1), nullptr);
  EXPECT_EQ(out[5], 0);
  EXPECT_EQ(guard_before, 0x5A);
}

class RawFonts : public svga_test::VirtualPcTest {};

TEST_F(RawFonts, GlyphsLandInTheirCells) {
  std::vector<uint8_t> bytes(3, 0xEE);  // skipped by the offset
  for (int k = 0; k < 256; ++k) {
    // Each byte mixes character and row, so a glyph or row put in the wrong place shows up as a
    // different value.
    for (int r = 0; r < 16; ++r) bytes.push_back(static_cast<uint8_t>(k ^ (r * 17)));
  }
  svga_test::WriteFile(directory_.path() / "vga.fnt", bytes);
  svga::ImageRecord* image = svga::ImportRawFont("vga.fnt", 3, 8, 16, 256);
  ASSERT_NE(image, nullptr);
  namespace ir = svga::image_record;
  EXPECT_EQ(ir::Width(image), 128);
  EXPECT_EQ(ir::Height(image), 272);
  EXPECT_EQ(ir::Depth(image), 1);
  EXPECT_EQ(ir::ReadDword(ir::Bytes(image) + ir::kColour0Offset), 0xFFFFFFu);
  EXPECT_EQ(ir::ReadDword(ir::Bytes(image) + ir::kColour1Offset), 0u);
  for (int k : {0, 1, 15, 16, 200, 255}) {
    for (int r = 0; r < 16; ++r) {
      EXPECT_EQ(ir::Pixels(image)[(k / 16 * 16 + r) * 16 + k % 16],
                static_cast<uint8_t>(k ^ (r * 17)));
    }
  }
  // The seventeenth row of cells is blank.
  for (int b = 256 * 16; b < 272 * 16; ++b) ASSERT_EQ(ir::Pixels(image)[b], 0);

  // Eight characters give two cells across and four down.
  svga::ImageRecord* few = svga::ImportRawFont("vga.fnt", 0, 8, 16, 8);
  ASSERT_NE(few, nullptr);
  EXPECT_EQ(ir::Width(few), 16);
  EXPECT_EQ(ir::Height(few), 64);
}

// Eight characters of 16 bytes need 128 and the file has 100. The 12-pixel glyph would fit in the
// file, so its width is what gets it refused. None of the failures may leave an image in the list.
TEST_F(RawFonts, RefusesShortFilesAndOddWidths) {
  svga_test::WriteFile(directory_.path() / "short.fnt", std::vector<uint8_t>(100, 1));
  const int32_t listed = gs.image_list.count;
  EXPECT_EQ(svga::ImportRawFont("short.fnt", 0, 8, 16, 8), nullptr);
  EXPECT_EQ(svga::ImportRawFont("short.fnt", 0, 12, 8, 1), nullptr);
  EXPECT_EQ(svga::ImportRawFont("none.fnt", 0, 8, 8, 1), nullptr);
  EXPECT_EQ(gs.image_list.count, listed);
}

}  // namespace
}  // namespace text_test
