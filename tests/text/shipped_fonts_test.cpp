// The fonts the build makes from the console fonts: a paragraph drawn in each is written
// to a PNG in the test output and checked pixel by pixel against the source bitmaps.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "banking/fake_card.h"
#include "bench/text_workload.h"
#include "draw/draw_fixture.h"
#include "frontends/png_file.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/svga256.h"
#include "svga/files/data_files.h"
#include "svga/modes/library_state.h"
#include "svga/text/font_list.h"
#include "svga/text/text_drawing.h"
#include "tools/psf/psf_font.h"

namespace text_test {
namespace {

using svga::gs;

using bench::kParagraph;

// `name` picks the library font and names the picture, `source` is the console font it is checked
// against, and `shadow` says that a second layer lies one pixel down and to the right.
struct Shipped {
  std::string name;
  std::string source;
  bool shadow;
};

// These are pixel values, not colours: the conversion table set up in the test yields them, and
// WritePicture turns them into grey levels.
constexpr uint8_t kInk = 15;
constexpr uint8_t kShade = 8;
constexpr int32_t kMargin = 4;

class ShippedFonts : public ::testing::TestWithParam<Shipped> {
 protected:
  void SetUp() override {
    // Resetting before and after each case keeps a font or search directory of one from reaching
    // the next.
    svga::ResetLibraryState();
    // A fatal failure here skips the test body, so a bad directory is reported once and not as a
    // missing font.
    ASSERT_EQ(svga::SetSearchDirectory(0, SVGA_FONT_DIR), 0);
  }
  void TearDown() override { svga::ResetLibraryState(); }
};

void WritePicture(const std::vector<uint8_t>& pixels, int32_t width, int32_t height,
                  const std::string& name) {
  vpc::Frame frame;
  frame.width = width;
  frame.height = height;
  frame.graphics = true;
  for (uint8_t p : pixels) {
    // Ink becomes white and shade a dark grey; any other value comes out black, so a stray colour
    // shows in the comparison but not in the picture.
    const uint8_t level = p == kInk ? 255 : p == kShade ? 96 : 0;
    frame.rgb.insert(frame.rgb.end(), {level, level, level});
  }
  std::filesystem::create_directories(SVGA_TEST_OUTPUT_DIR);
  std::string error;
  // Does not stop the test: the pixel check is still worth having when the picture cannot be
  // written.
  EXPECT_TRUE(
      frontends::WritePng(frame, std::string(SVGA_TEST_OUTPUT_DIR) + "/" + name + ".png", error))
      << error;
}

TEST_P(ShippedFonts, AParagraphShowsTheConsoleFontsDots) {
  const Shipped& shipped = GetParam();
  svga::Font* font = svga::GetFont(shipped.name.c_str());
  ASSERT_NE(font, nullptr) << "no " << shipped.name << ".sft in " << SVGA_FONT_DIR;
  psf::PsfFont source;
  std::string error;
  ASSERT_TRUE(psf::LoadPsfFile(std::string(SVGA_CONSOLE_FONTS) + "/" + shipped.source + ".psf.gz",
                               source, error))
      << error;
  const int32_t cell_width = font->cell_width, cell_height = font->cell_height;
  // The shadow is shifted by one pixel each way, so the cell has to be one wider and one taller to
  // hold it.
  EXPECT_EQ(cell_width, source.width + (shipped.shadow ? 1 : 0));
  EXPECT_EQ(cell_height, source.height + (shipped.shadow ? 1 : 0));

  // Leaves room for 68 characters to a line: with cells 8 wide that is 2 * 4 + 68 * 8 = 552
  // pixels. The text is drawn up to there, so a longer line in the paragraph needs a larger
  // number.
  const int32_t width = 2 * kMargin + 68 * cell_width;
  const int32_t height = 2 * kMargin + static_cast<int32_t>(kParagraph.size()) * (cell_height + 2);
  draw_test::ImageScreen screen(width, height);
  screen.Install();
  svga::InstallSvga256Routines();
  // Mode 0 colours through a table that knows the two layer colours: white and dark grey.
  auto table = std::make_unique<svga::ConversionTable>();
  // Cells are made of five bits per component. White is 31 in each, and 8 in each stands for
  // levels 64 to 71.
  table->index[31 * 1024 + 31 * 32 + 31] = kInk;
  table->index[8 * 1024 + 8 * 32 + 8] = kShade;
  gs.current_conversion = table.get();

  for (size_t line = 0; line < kParagraph.size(); ++line) {
    const int32_t y = kMargin + static_cast<int32_t>(line) * (cell_height + 2);
    // The shadow font needs its two layers in their own colours, so it goes through the form
    // without a colour; a plain font is drawn in the index given.
    const int32_t end =
        shipped.shadow ? svga::DrawFontText(font, kMargin, y, kParagraph[line])
                       : svga::DrawFontTextColour(font, kMargin, y, kParagraph[line], kInk);
    // The returned x is the start plus one cell width per character, so these fonts have no extra
    // spacing: 68 characters 8 wide end at 4 + 544 = 548.
    EXPECT_EQ(end, kMargin + static_cast<int32_t>(std::strlen(kParagraph[line])) * cell_width);
  }
  // Written before the comparison, so that the picture is there to look at when the check fails.
  WritePicture(screen.pixels, width, height, "font-" + shipped.name);

  std::vector<uint8_t> expected(screen.pixels.size(), 0);
  auto put = [&](int32_t x, int32_t y, uint8_t colour) {
    expected[static_cast<size_t>(y) * width + x] = colour;
  };
  for (size_t line = 0; line < kParagraph.size(); ++line) {
    for (size_t i = 0; kParagraph[line][i] != 0; ++i) {
      // A character missing from the source font would otherwise be used as a negative glyph
      // number below.
      const int glyph = source.glyphFor(static_cast<char32_t>(kParagraph[line][i]));
      ASSERT_GE(glyph, 0) << kParagraph[line][i];
      const int32_t x0 = kMargin + static_cast<int32_t>(i) * cell_width;
      const int32_t y0 = kMargin + static_cast<int32_t>(line) * (cell_height + 2);
      // Shade goes down first and ink over it, as the two layers overlap. The shifted shade stays
      // inside its own wider cell, so cells can be finished one after the other.
      if (shipped.shadow) {
        for (int y = 0; y < source.height; ++y)
          for (int x = 0; x < source.width; ++x)
            if (source.dot(glyph, x, y)) put(x0 + x + 1, y0 + y + 1, kShade);
      }
      for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x)
          if (source.dot(glyph, x, y)) put(x0 + x, y0 + y, kInk);
    }
  }
  EXPECT_TRUE(draw_test::SamePicture(screen.pixels, expected, width));
  // Something was drawn: a paragraph has ink on a good part of its cells.
  EXPECT_GT(std::count(screen.pixels.begin(), screen.pixels.end(), kInk), 783 * source.height);
}

INSTANTIATE_TEST_SUITE_P(Fonts, ShippedFonts,
                         ::testing::Values(Shipped{"vga8", "Lat15-VGA8", false},
                                           Shipped{"vga14", "Lat15-VGA14", false},
                                           Shipped{"vga16", "Lat15-VGA16", false},
                                           Shipped{"shadow16", "Lat15-VGA16", true}),
                         [](const auto& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace text_test
