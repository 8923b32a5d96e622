// DrawImage: images of the screen's depth and palette go through putImage unchanged; every
// other depth is converted pixel by pixel through the current conversion table, on a
// banked screen and into a memory image, and compared with the colours decoded here.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "banking/fake_card.h"
#include "image/image_state.h"
#include "svga/colour/conversion_list.h"
#include "svga/colour/palette_edit.h"
#include "svga/colour/palette_list.h"
#include "svga/core/image_record.h"
#include "svga/draw/svga256.h"
#include "svga/image/draw_image.h"
#include "svga/image/image_list.h"
#include "svga/image/image_records.h"

namespace svga {
namespace {

namespace ir = image_record;
using draw_test::CardShape;
using draw_test::FakeCard;
using draw_test::ImageScreen;
using draw_test::WindowLayout;

// Draws patterned images with DrawImage and compares the target with values worked out here.
// Patterned builds an image, Decoded reads a pixel's colour from the raw layout of its depth, and
// Through looks that colour up in a conversion table. A target, either the fake card or a memory
// image, has to be installed first and the drawing routines after it. The "screen" palette is the
// selected one; "other" exists for images whose colours must be converted.
constexpr int32_t kBpr = 640;
constexpr CardShape kCard{256 * 1024, 8192, 4096, WindowLayout::single};  // many window ends

// SetUp prepares the palettes but installs no target, so a test can draw without one or choose a
// memory image. Screen needs an earlier call of UseCard.
class DrawImageTest : public svga_test::ImageStateTest {
 protected:
  void SetUp() override {
    ImageStateTest::SetUp();
    ASSERT_EQ(CreatePalette("screen"), 0);
    Palette* palette = GetPalette("screen");
    // The multipliers are odd, so within each channel the 256 values are all different and a wrong
    // index shows as a wrong colour. Entry 1 is 97, 87, 158.
    for (int i = 0; i < 256; ++i)
      SetPaletteEntry(palette, i, (i * 97) & 255, (i * 57 + 30) & 255, (i * 151 + 7) & 255);
    ASSERT_EQ(SelectPalette("screen"), 0);
    ASSERT_EQ(CreatePalette("other"), 0);
    Palette* other = GetPalette("other");
    for (int i = 0; i < 256; ++i) SetPaletteEntry(other, i, i, 255 - i, (i * 3) & 255);
  }
  void UseCard() {
    card_ = std::make_unique<FakeCard>(kCard);
    card_->Install(kBpr);
    InstallSvga256Routines();
  }
  std::vector<uint8_t> Screen() { return card_->Screen(); }

  std::unique_ptr<FakeCard> card_;
};

ImageRecord* Patterned(const char* name, int32_t width, int32_t height, int32_t depth,
                       const char* palette) {
  EXPECT_EQ(CreateImage(width, height, depth, name, palette), kImageDone);
  ImageRecord* image = GetImage(name);
  const int32_t size = ImageSize(width, height, depth);
  // The counter runs from the start of the record, and the size includes the header. As 37 is odd,
  // any 256 bytes in a row are all different, so a shifted row or column is noticed.
  for (int32_t i = ir::kHeaderBytes; i < size; ++i)
    ir::Bytes(image)[i] = static_cast<uint8_t>(i * 37 + 11);
  if (depth == 1) {
    ir::PutDword(ir::Bytes(image) + ir::kColour0Offset, 0x00204080);
    // The top byte is set here but missing from the colour that Decoded returns, so drawing must
    // ignore it.
    ir::PutDword(ir::Bytes(image) + ir::kColour1Offset, 0xFFF0E0D0);
  }
  return image;
}

// The pixel's colour decoded from the layout of each depth.
uint32_t Decoded(const ImageRecord* image, const Palette& palette, int32_t x, int32_t y) {
  const int32_t width = ir::WidthMinusOne(image) + 1;
  const uint8_t* p = ir::Pixels(image);
  // Packs red into the low byte, then green, then blue, the order that Through takes apart again.
  const auto entry = [&](int index) {
    const PaletteEntry& e = palette.entry[index];
    return uint32_t{e.red} | (uint32_t{e.green} << 8) | (uint32_t{e.blue} << 16);
  };
  switch (ir::Depth(image)) {
    case 1: {
      // Rows are padded to whole bytes: 61 pixels take 8.
      const int row_bytes = (width + 7) / 8;
      // The leftmost pixel is the highest bit: x = 9 is bit 0x40 of the row's second byte.
      const bool set = (p[y * row_bytes + x / 8] & (0x80 >> (x % 8))) != 0;
      return set ? 0xF0E0D0 : 0x204080;
    }
    case 4: {
      const int row_bytes = (width + 1) / 2;
      const uint8_t b = p[y * row_bytes + x / 2];
      // The left pixel of each pair sits in the high half of the byte.
      return entry(x % 2 == 0 ? b >> 4 : b & 15);
    }
    case 8: return entry(p[y * width + x]);
    case 15:
    case 16: {
      const uint32_t w = p[(y * width + x) * 2] | (p[(y * width + x) * 2 + 1] << 8);
      const bool five = ir::Depth(image) == 15;
      // Channels are shifted up without filling the low bits, so 31 becomes 248. That costs
      // nothing here, as Through drops the low three bits anyway.
      const uint32_t blue = (w & 31) << 3;
      const uint32_t green = five ? ((w >> 5) & 31) << 3 : ((w >> 5) & 63) << 2;
      const uint32_t red = five ? ((w >> 10) & 31) << 3 : ((w >> 11) & 31) << 3;
      return red | (green << 8) | (blue << 16);
    }
    default: {
      const uint8_t* c = p + (y * width + x) * 3;
      return uint32_t{c[0]} | (uint32_t{c[1]} << 8) | (uint32_t{c[2]} << 16);
    }
  }
}

uint8_t Through(const ConversionTable& table, uint32_t rgb) {
  const uint32_t r = rgb & 255, g = (rgb >> 8) & 255, b = (rgb >> 16) & 255;
  // Five bits of each channel form the index. For 0xF0E0D0 blue is 30, green 28 and red 26, so the
  // entry is 30 * 1024 + 28 * 32 + 26 = 31642.
  return table.index[(b >> 3) * 1024 + (g >> 3) * 32 + (r >> 3)];
}

TEST_F(DrawImageTest, Results) {
  ImageRecord* image = Patterned("pic", 3, 3, 8, nullptr);
  // Comes before UseCard on purpose: with no target installed, drawing reports that instead of
  // failing in some other way.
  EXPECT_EQ(DrawImage(image, 0, 0), kDrawImageNoStream);
  UseCard();
  EXPECT_EQ(DrawImage(nullptr, 0, 0), kDrawImageInvalid);
  ir::PutWord(image, 4, 32);
  EXPECT_EQ(DrawImage(image, 0, 0), kDrawImageInvalid);
  EXPECT_EQ(DrawImageByName("none", 0, 0), kDrawImageInvalid);
  ImageRecord* lost = Patterned("lost", 3, 3, 8, "absent");  // a palette nobody can load
  EXPECT_EQ(DrawImage(lost, 0, 0), kDrawImageInvalid);
  // The refused draws all aimed at the top left corner, so this byte shows whether one of them
  // wrote its first pixel.
  EXPECT_EQ(Screen()[0], 0);
}

TEST_F(DrawImageTest, AnImageOfTheCurrentPaletteCopiesItsIndices) {
  UseCard();
  gs.current_conversion = nullptr;
  // "SCREEN" differs from the selected palette's name just in case, and must still count as the
  // same palette.
  for (const char* palette : {"", "DEFAULT", "default", "SCREEN"}) {
    ImageRecord* image = Patterned("pic", 37, 9, 8, palette);
    ASSERT_EQ(DrawImage(image, 603, 20), kDrawImageDone) << palette;  // up to the right edge
    const std::vector<uint8_t> screen = Screen();
    for (int32_t y = 0; y < 9; ++y)
      for (int32_t x = 0; x < 37; ++x)
        ASSERT_EQ(screen[(20 + y) * kBpr + 603 + x], ir::Pixels(image)[y * 37 + x]) << palette;
    // The next round creates an image of the same name with another palette name.
    UnloadImage("pic");
  }
  EXPECT_EQ(gs.current_conversion, nullptr);  // nothing converted, nothing built
}

struct DepthCase {
  std::string name;
  int32_t depth;
  const char* palette;
};

class DrawImageDepths : public DrawImageTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(DrawImageDepths, EveryPixelIsItsColourThroughTheCurrentTable) {
  const DepthCase& c = GetParam();
  // Fetched once and used for both targets, so the expected values and the drawing go through the
  // same table.
  ConversionTable* table = GetConversionTable("screen", 0);
  ASSERT_NE(table, nullptr);
  // Without a palette name, or with "DEFAULT", an image takes its colours from the current
  // palette. The null test has to come before strcmp.
  const Palette& image_palette = *GetPalette(
      c.palette != nullptr && std::strcmp(c.palette, "other") == 0 ? "other" : "screen");
  for (bool memory_image : {false, true}) {
    std::unique_ptr<ImageScreen> target;
    if (memory_image) {
      target = std::make_unique<ImageScreen>(300, 120);
      target->Install();
      InstallSvga256Routines();
    } else {
      UseCard();
    }
    gs.current_conversion = table;
    // The image starts at 3,10, so its first two columns and rows are cut off and image pixel
    // (2,2) is the first one visible. At one bit per pixel this makes drawing start in the middle
    // of a byte.
    gs.viewx1 = 5;  // clipped on the left and at the top
    gs.viewy1 = 12;
    ImageRecord* image = Patterned("pic", 61, 23, c.depth, c.palette);
    ASSERT_EQ(DrawImage(image, 3, 10), kDrawImageDone);
    const std::vector<uint8_t> screen = memory_image ? target->pixels : Screen();
    const int32_t bpr = memory_image ? 300 : kBpr;
    for (int32_t y = 0; y < 23; ++y)
      for (int32_t x = 0; x < 61; ++x) {
        // Clipped pixels must keep the 0 of the fresh target; the others are compared with the
        // decoded colour taken through the table.
        const uint8_t want =
            (3 + x < 5 || 10 + y < 12) ? 0 : Through(*table, Decoded(image, image_palette, x, y));
        ASSERT_EQ(screen[(10 + y) * bpr + 3 + x], want)
            << c.name << (memory_image ? " image" : " card") << " at " << x << "," << y;
      }
    UnloadImage("pic");
    // Drops the card before the second round installs the memory image.
    card_.reset();
  }
}

// The names become part of the test names, which may hold just letters, digits and underscores.
// Eight bits appear with the other palette alone, because with the current one the indices are
// copied and no table is used.
INSTANTIATE_TEST_SUITE_P(Depths, DrawImageDepths,
                         ::testing::Values(DepthCase{"OneBit", 1, nullptr},
                                           DepthCase{"FourBit", 4, "DEFAULT"},
                                           DepthCase{"FourBitOtherPalette", 4, "other"},
                                           DepthCase{"EightBitOtherPalette", 8, "other"},
                                           DepthCase{"Fifteen", 15, nullptr},
                                           DepthCase{"Sixteen", 16, nullptr},
                                           DepthCase{"TwentyFour", 24, nullptr}),
                         [](const auto& param_info) { return param_info.param.name; });

TEST_F(DrawImageTest, WithoutACurrentTableTheCurrentPalettesIsBuiltAndUsed) {
  UseCard();
  ASSERT_EQ(gs.current_conversion, nullptr);
  ImageRecord* image = Patterned("deep", 16, 4, 24, nullptr);
  ASSERT_EQ(DrawImage(image, 0, 0), kDrawImageDone);
  ASSERT_NE(gs.current_conversion, nullptr);
  // CCV_NO_BUILD asks for a table that already exists, so a match proves that drawing built the
  // one for "screen" and left it in the list.
  EXPECT_EQ(gs.current_conversion, GetConversionTable("screen", CCV_NO_BUILD));
  const std::vector<uint8_t> screen = Screen();
  for (int32_t x = 0; x < 16; ++x)
    EXPECT_EQ(screen[3 * kBpr + x],
              Through(*gs.current_conversion, Decoded(image, *GetPalette("screen"), x, 3)));
  // No current palette: nothing to build a table from.
  gs.current_conversion = nullptr;
  ClearCurrentPalette();
  // The same image was drawn above, so the refusal comes from the missing palette and not from the
  // image.
  EXPECT_EQ(DrawImage(image, 0, 0), kDrawImageInvalid);
}

}  // namespace
}  // namespace svga
