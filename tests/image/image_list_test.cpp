// The image list: creating, registering, sharing, renaming, copying, replacing, filling
// and freeing images by name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "image/image_state.h"
#include "svga/core/image_record.h"
#include "svga/image/image_list.h"
#include "svga/image/image_records.h"

namespace svga {
namespace {

namespace ir = image_record;

class ImageListTest : public svga_test::ImageStateTest {};

TEST_F(ImageListTest, CreateImageResults) {
  EXPECT_EQ(CreateImage(4, 4, 8, nullptr, nullptr), kImageInvalid);
  EXPECT_EQ(CreateImage(0, 4, 8, "a", nullptr), kImageInvalid);
  EXPECT_EQ(CreateImage(4, 0, 8, "a", nullptr), kImageInvalid);
  EXPECT_EQ(CreateImage(-4, 4, 8, "a", nullptr), kImageInvalid);
  EXPECT_EQ(CreateImage(4, 4, 12, "a", nullptr), kImageInvalid);
  EXPECT_EQ(CreateImage(32769, 1, 8, "a", nullptr), kImageInvalid);  // width - 1 is 16-bit signed
  EXPECT_EQ(CreateImage(32768, 32768, 24, "a", nullptr), kImageInvalid);
  EXPECT_EQ(gs.image_list.count, 0);
  ASSERT_EQ(CreateImage(5, 3, 4, "sprite", "warm"), kImageDone);
  EXPECT_EQ(CreateImage(5, 3, 4, "SPRITE", "warm"), kImageInvalid);  // listed already
  const ImageRecord* image = GetImage("Sprite");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(ir::WidthMinusOne(image), 4);
  EXPECT_EQ(ir::HeightMinusOne(image), 2);
  EXPECT_EQ(ir::Depth(image), 4);
  EXPECT_STREQ(ir::PaletteNameField(image), "warm");
  EXPECT_EQ(gs.image_list.count, 1);
}

TEST_F(ImageListTest, CreateImageListResults) {
  EXPECT_EQ(CreateImageList(), kImageDone);
  EXPECT_EQ(gs.image_list.capacity, 16);
  EXPECT_EQ(CreateImageList(), 1);
}

TEST_F(ImageListTest, TheListGrowsByHalfItsCapacity) {
  char name[] = "img00";
  for (int i = 0; i < 25; ++i) {
    name[3] = static_cast<char>('0' + i / 10);
    name[4] = static_cast<char>('0' + i % 10);
    ASSERT_EQ(CreateImage(1, 1, 8, name, nullptr), kImageDone);
    EXPECT_EQ(gs.image_list.capacity, i < 16 ? 16 : i < 24 ? 24 : 36) << i;
  }
}

TEST_F(ImageListTest, RegisterCutsTheNameAndSharedBlocksGoWithTheLastName) {
  ImageRecord* block = NewImageBlock(2, 2, 8, nullptr);
  EXPECT_EQ(RegisterImage(nullptr, "a"), kImageInvalid);
  EXPECT_EQ(RegisterImage(block, nullptr), kImageInvalid);
  ASSERT_EQ(RegisterImage(block, "first.xyb"), kImageDone);
  EXPECT_STREQ(gs.image_list.entries[0].name, "first");
  EXPECT_EQ(RegisterImage(block, "FIRST"), kImageListed);
  ASSERT_EQ(RegisterImage(block, "second"), kImageDone);
  EXPECT_STREQ(FindImageName(block), "first");
  UnloadImage("first.any");
  EXPECT_EQ(GetImage("second"), block);  // still there: ASan would catch a freed block
  EXPECT_STREQ(FindImageName(block), "second");
  UnloadImage("second");
  EXPECT_EQ(gs.image_list.count, 0);
  EXPECT_EQ(FindImageName(block), nullptr);
}

TEST_F(ImageListTest, FreeImageRemovesEveryNameOfTheBlock) {
  ImageRecord* shared = NewImageBlock(2, 2, 8, nullptr);
  ASSERT_EQ(RegisterImage(shared, "a"), kImageDone);
  ASSERT_EQ(CreateImage(1, 1, 8, "b", nullptr), kImageDone);
  ASSERT_EQ(RegisterImage(shared, "c"), kImageDone);
  FreeImage(shared);
  ASSERT_EQ(gs.image_list.count, 1);
  EXPECT_STREQ(gs.image_list.entries[0].name, "b");
  ImageRecord* unlisted = NewImageBlock(1, 1, 8, nullptr);
  FreeImage(unlisted);  // not listed: left alone
  std::free(unlisted);
}

TEST_F(ImageListTest, PartialUnloadKeepsTheLibrarysOwnImages) {
  for (const char* name : {"%MOUSEBG", "one", "two", "%MOUSEIM", "three", "four"})
    ASSERT_EQ(CreateImage(1, 1, 8, name, nullptr), kImageDone);
  UnloadImages(0);
  ASSERT_EQ(gs.image_list.count, 2);
  EXPECT_NE(GetImage("%MOUSEBG"), nullptr);
  EXPECT_NE(GetImage("%mouseim"), nullptr);
  UnloadImages(1);
  EXPECT_EQ(gs.image_list.entries, nullptr);
  EXPECT_EQ(gs.image_list.count, 0);
  EXPECT_EQ(gs.image_list.capacity, 0);
}

TEST_F(ImageListTest, RenameCopyReplaceAndFill) {
  ASSERT_EQ(CreateImage(3, 2, 8, "src", "pal"), kImageDone);
  ASSERT_EQ(FillImage("src", 0x41), kImageDone);
  ImageRecord* source = GetImage("src");

  EXPECT_EQ(CopyImage(nullptr, "x"), kImageInvalid);
  EXPECT_EQ(CopyImage("none", "x"), kImageNotListed);
  ASSERT_EQ(CopyImage("src", "dup"), kImageDone);
  EXPECT_EQ(CopyImage("src", "DUP"), kImageListed);
  ImageRecord* copy = GetImage("dup");
  ASSERT_NE(copy, source);
  EXPECT_EQ(svga_test::RecordBytes(copy), svga_test::RecordBytes(source));

  EXPECT_EQ(RenameImage("src", nullptr), kImageInvalid);
  EXPECT_EQ(RenameImage("none", "x"), kImageNotListed);
  EXPECT_EQ(RenameImage("src", "dup"), kImageListed);
  ASSERT_EQ(RenameImage("src", "moved"), kImageDone);
  EXPECT_EQ(GetImage("moved"), source);
  EXPECT_EQ(FindNamed(gs.image_list, "src"), -1);

  ImageRecord* fresh = NewImageBlock(1, 1, 24, nullptr);
  EXPECT_EQ(ReplaceImage("moved", nullptr), kImageInvalid);
  EXPECT_EQ(ReplaceImage("none", fresh), kImageNotListed);
  ASSERT_EQ(ReplaceImage("moved", fresh), kImageDone);  // the old block is freed
  EXPECT_EQ(GetImage("moved"), fresh);

  EXPECT_EQ(FillImage(nullptr, 1), kImageInvalid);
  EXPECT_EQ(FillImage("none", 1), kImageNotListed);
  ASSERT_EQ(FillImage("moved", 0x00ABCDEF), kImageDone);
  EXPECT_EQ(ir::Pixels(fresh)[0], 0xEF);
  EXPECT_EQ(ir::Pixels(fresh)[2], 0xAB);
  ir::PutWord(fresh, 4, 7);
  EXPECT_EQ(FillImage("moved", 1), kImageInvalid);
}

TEST_F(ImageListTest, UnloadImageAndPaletteTakesThePaletteOfAnIndexedImageOnly) {
  ASSERT_EQ(CreatePalette("warm"), 0);
  ASSERT_EQ(CreatePalette("cold"), 0);
  ASSERT_EQ(CreateImage(2, 2, 8, "pic", "warm"), kImageDone);
  ASSERT_EQ(CreateImage(2, 2, 1, "bits", nullptr), kImageDone);
  // Depth 1 keeps its colours where the palette name would be.
  std::memcpy(ir::PaletteNameField(GetImage("bits")), "cold\0\0\0\0", 8);
  UnloadImageAndPalette("pic");
  EXPECT_EQ(FindPalette("warm"), -1);
  EXPECT_EQ(GetImage("pic"), nullptr);
  UnloadImageAndPalette("bits");
  EXPECT_NE(FindPalette("cold"), -1);
  EXPECT_EQ(gs.image_list.count, 0);
}

}  // namespace
}  // namespace svga
