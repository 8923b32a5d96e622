// Image records: sizes per depth with the trailing byte, filling, masks and reading pixels
// as colours in every depth.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "svga/core/image_record.h"
#include "svga/image/draw_image.h"
#include "svga/image/image_records.h"

namespace svga {
namespace {

namespace ir = image_record;

struct FreeRecord {
  void operator()(ImageRecord* image) const { std::free(image); }
};
using Record = std::unique_ptr<ImageRecord, FreeRecord>;

struct SizeCase {
  int32_t width, height, depth, size;
};

TEST(ImageSize, PerDepthWithTheTrailingByte) {
  const SizeCase cases[] = {
      {10, 3, 1, 26},
      {3, 2, 4, 24},
      {2, 2, 8, 25},
      {2, 2, 24, 33},
      {9, 1, 1, 22},
      {1, 1, 1, 21},
      {1, 1, 4, 21},
      {4, 3, 4, 26},
      {5, 7, 15, 91},
      {5, 7, 16, 91},
      {0, 0, 8, 21},
      {7, 2, 3, 35},  // any other depth: 8-bit
      {32768, 32768, 8, 1073741845},
      {32768, 32768, 1, 134217748},
      {32768, 32768, 24, -1},
      {40000, 40000, 16, -1},  // beyond a block
      {-1, 5, 8, -1},
      {5, -1, 8, -1},
  };
  for (const SizeCase& c : cases) {
    EXPECT_EQ(ImageSize(c.width, c.height, c.depth), c.size)
        << c.width << "x" << c.height << "x" << c.depth;
  }
}

TEST(IsImageDepth, TheSixDepths) {
  for (int32_t depth = -2; depth <= 40; ++depth) {
    const bool known =
        depth == 1 || depth == 4 || depth == 8 || depth == 15 || depth == 16 || depth == 24;
    EXPECT_EQ(IsImageDepth(depth), known ? 1 : 0) << depth;
  }
}

struct FillCase {
  int32_t width, height, depth;
  uint32_t colour;
  std::vector<uint8_t> row;  // the bytes of every row
};

TEST(FillImageRecord, EveryDataByteAndNotTheTrailingOne) {
  const FillCase cases[] = {
      {9, 2, 1, 1, {0xFF, 0xFF}},
      {9, 2, 1, 2, {0x00, 0x00}},  // only bit 0 counts
      {3, 2, 4, 5, {0x55, 0x55}},
      {3, 2, 4, 0x1C, {0xCC, 0xCC}},
      {3, 2, 8, 0x1234, {0x34, 0x34, 0x34}},
      {2, 2, 15, 0xABCDEF, {0xEF, 0xCD, 0xEF, 0xCD}},
      {2, 2, 16, 0x7FFF, {0xFF, 0x7F, 0xFF, 0x7F}},
      {2, 2, 24, 0x99332211, {0x11, 0x22, 0x33, 0x11, 0x22, 0x33}},
  };
  for (const FillCase& c : cases) {
    Record image(NewImageBlock(c.width, c.height, c.depth, nullptr));
    ASSERT_NE(image, nullptr);
    const int32_t size = ImageSize(c.width, c.height, c.depth);
    std::fill(ir::Pixels(image.get()), ir::Bytes(image.get()) + size + ir::kSlackBytes,
              uint8_t{0xA7});
    ASSERT_TRUE(FillImageRecord(image.get(), c.colour));
    const uint8_t* pixels = ir::Pixels(image.get());
    for (int32_t y = 0; y < c.height; ++y)
      for (size_t i = 0; i < c.row.size(); ++i)
        ASSERT_EQ(pixels[y * c.row.size() + i], c.row[i]) << "depth " << c.depth << " byte " << i;
    const uint8_t* end = pixels + c.height * c.row.size();
    for (const uint8_t* at = end; at < ir::Bytes(image.get()) + size + ir::kSlackBytes; ++at)
      EXPECT_EQ(*at, 0xA7) << "depth " << c.depth;
  }
  Record odd(NewImageBlock(2, 2, 8, nullptr));
  ir::PutWord(odd.get(), 4, 12);
  EXPECT_FALSE(FillImageRecord(odd.get(), 1));
}

TEST(NewImageBlock, WritesTheHeaderAndCutsThePaletteName) {
  Record image(NewImageBlock(7, 3, 4, "LONGPALETTE"));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(ir::WidthMinusOne(image.get()), 6);
  EXPECT_EQ(ir::HeightMinusOne(image.get()), 2);
  EXPECT_EQ(ir::Depth(image.get()), 4);
  EXPECT_STREQ(ir::PaletteNameField(image.get()), "LONGPALE");
  EXPECT_EQ(NewImageBlock(-1, 3, 8, nullptr), nullptr);
}

TEST(MaskToImage, ReadsTheMaskAsOneStream) {
  const uint8_t mask[] = {0xA8};
  Record image(MaskToImage(mask, 3, 2, 7, 1));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(ir::Depth(image.get()), 8);
  EXPECT_STREQ(ir::PaletteNameField(image.get()), "DEFAULT");
  EXPECT_EQ(ir::UnsignedWord(image.get(), 18), 0u);
  const std::vector<uint8_t> pixels(ir::Pixels(image.get()), ir::Pixels(image.get()) + 6);
  EXPECT_EQ(pixels, (std::vector<uint8_t>{7, 1, 7, 1, 7, 1}));
  EXPECT_EQ(MaskToImage(nullptr, 3, 2, 7, 1), nullptr);
  EXPECT_EQ(MaskToImage(mask, 0, 2, 7, 1), nullptr);
}

TEST(ImagePixelColour, ReadsEveryDepthAsPackedRgb) {
  Palette palette;
  for (int i = 0; i < 256; ++i)
    palette.entry[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                        static_cast<uint8_t>(i * 3), 0};

  Record one(NewImageBlock(9, 2, 1, nullptr));
  ir::PutDword(ir::Bytes(one.get()) + ir::kColour0Offset, 0xFF112233);
  ir::PutDword(ir::Bytes(one.get()) + ir::kColour1Offset, 0x00445566);
  uint8_t* bits = ir::Pixels(one.get());
  bits[0] = 0x01;  // pixel (7, 0)
  bits[1] = 0x80;  // pixel (8, 0): the top bit of the row's second byte
  bits[2] = 0x00;
  bits[3] = 0x7F;  // row 1 pixel 8 stays 0
  EXPECT_EQ(ImagePixelColour(one.get(), nullptr, 8, 0), 0x445566u);
  EXPECT_EQ(ImagePixelColour(one.get(), nullptr, 7, 0), 0x445566u);
  EXPECT_EQ(ImagePixelColour(one.get(), nullptr, 6, 0), 0x112233u);  // bits 24-31 cut
  EXPECT_EQ(ImagePixelColour(one.get(), nullptr, 8, 1), 0x112233u);

  Record four(NewImageBlock(3, 2, 4, nullptr));
  uint8_t* nibbles = ir::Pixels(four.get());
  nibbles[0] = 0x9A;
  nibbles[1] = 0xBF;  // F is padding
  nibbles[2] = 0x12;
  nibbles[3] = 0x30;
  EXPECT_EQ(ImagePixelColour(four.get(), &palette, 1, 0), PackRgb(palette.entry[0xA]));
  EXPECT_EQ(ImagePixelColour(four.get(), &palette, 2, 0), PackRgb(palette.entry[0xB]));
  EXPECT_EQ(ImagePixelColour(four.get(), &palette, 0, 1), PackRgb(palette.entry[0x1]));
  EXPECT_EQ(ImagePixelColour(four.get(), &palette, 2, 1), PackRgb(palette.entry[0x3]));

  Record eight(NewImageBlock(2, 1, 8, nullptr));
  ir::Pixels(eight.get())[1] = 200;
  EXPECT_EQ(ImagePixelColour(eight.get(), &palette, 1, 0), PackRgb(palette.entry[200]));

  struct WordCase {
    int32_t depth;
    uint16_t word;
    PackedRGB colour;
  };
  const WordCase words[] = {
      {15, 0x7C00, 0x0000F8}, {15, 0x03E0, 0x00F800}, {15, 0x001F, 0xF80000},
      {15, 0x7FFF, 0xF8F8F8}, {16, 0xF800, 0x0000F8}, {16, 0x07E0, 0x00FC00},
      {16, 0x001F, 0xF80000}, {16, 0x8421, 0x088480},
  };
  for (const WordCase& c : words) {
    Record image(NewImageBlock(2, 1, c.depth, nullptr));
    ir::Pixels(image.get())[2] = static_cast<uint8_t>(c.word);
    ir::Pixels(image.get())[3] = static_cast<uint8_t>(c.word >> 8);
    EXPECT_EQ(ImagePixelColour(image.get(), nullptr, 1, 0), c.colour) << c.depth << " " << c.word;
  }

  Record deep(NewImageBlock(2, 1, 24, nullptr));
  uint8_t* rgb = ir::Pixels(deep.get());
  rgb[3] = 0x10;
  rgb[4] = 0x20;
  rgb[5] = 0x30;
  EXPECT_EQ(ImagePixelColour(deep.get(), nullptr, 1, 0), 0x302010u);
}

}  // namespace
}  // namespace svga
