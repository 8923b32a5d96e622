// PutImageConverted on an 8-bit banked screen: images of other depths are drawn from their
// screen-depth copy, which is made once and kept (or released with lib_flags bit 27); an
// image under another palette is converted under a fresh name and released; in place the
// image itself is replaced and stays.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "banking/fake_card.h"
#include "image/image_state.h"
#include "svga/colour/conversion_list.h"
#include "svga/colour/palette_edit.h"
#include "svga/colour/palette_list.h"
#include "svga/draw/svga256.h"
#include "svga/image/image_list.h"
#include "svga/image/image_records.h"
#include "svga/image/put_image_converted.h"

namespace svga {
namespace {

namespace ir = image_record;
using draw_test::CardShape;
using draw_test::FakeCard;
using draw_test::WindowLayout;

// ScreenAt takes this as the distance between rows, so pixel (10, 20) is byte 20 * 640 + 10 =
// 12810 of the card's memory.
constexpr int32_t kBpr = 640;
constexpr CardShape kCard{256 * 1024, 65536, 65536, WindowLayout::single};
// Both corners belong to the rectangle: 13 - 10 + 1 = 4 columns and 21 - 20 + 1 = 2 rows.
constexpr Rect16 kRect{10, 20, 13, 21};  // 4 x 2 pixels

class PutImageConvertedTest : public svga_test::ImageStateTest {
 protected:
  void SetUp() override {
    ImageStateTest::SetUp();
    ASSERT_EQ(CreatePalette("screen"), 0);
    // The index is read as three 2-bit levels, red on top, in steps of 80. Index 50 is 11 00 10 in
    // binary, so it holds (240, 0, 160). Make inverts this to get its colours.
    for (int i = 0; i < 64; ++i)
      SetPaletteEntry(GetPalette("screen"), i, (i >> 4) * 80, ((i >> 2) & 3) * 80, (i & 3) * 80);
    ASSERT_EQ(SelectPalette("screen"), 0);
    ASSERT_EQ(CreatePalette("other"), 0);
    // The same 64 colours in reverse order: the colour at 50 in "screen" is at 13 here. A byte
    // copied without conversion therefore shows the wrong colour.
    for (int i = 0; i < 64; ++i)
      SetPaletteEntry(GetPalette("other"), 63 - i, (i >> 4) * 80, ((i >> 2) & 3) * 80,
                      (i & 3) * 80);
    card_ = std::make_unique<FakeCard>(kCard);
    card_->Install(kBpr);
    InstallSvga256Routines();
  }
  uint8_t ScreenAt(int32_t x, int32_t y) { return card_->Screen()[y * kBpr + x]; }
  // A listed 4 x 2 image whose pixel i shows cube colour i (index i under "screen").
  ImageRecord* Make(const char* name, int32_t depth, const char* palette) {
    EXPECT_EQ(CreateImage(4, 2, depth, name, palette), kImageDone);
    ImageRecord* image = GetImage(name);
    for (int32_t i = 0; i < 8; ++i) {
      // Gives 1, 8, 15 and so on up to 50: within the 64 defined entries, with no 0 and no
      // repeats, so a shifted or swapped pixel is noticed. ExpectDrawn uses the same formula.
      const int32_t index = i * 7 + 1;
      const int r = (index >> 4) * 80, g = ((index >> 2) & 3) * 80, b = (index & 3) * 80;
      uint8_t* p = ir::Pixels(image);
      if (depth == 24) {
        p[3 * i] = uint8_t(r), p[3 * i + 1] = uint8_t(g), p[3 * i + 2] = uint8_t(b);
      } else if (depth == 8) {
        // The palette name is compared at depth 8 alone, so 24-bit images may pass null for it,
        // but 8-bit ones must give a name.
        p[i] = uint8_t(std::strcmp(palette, "other") == 0 ? 63 - index : index);
      }
    }
    return image;
  }
  void ExpectDrawn(const char* what) {
    // Pixel 5 is expected at (11, 21) with the value 36, whatever depth or palette the image had.
    for (int32_t i = 0; i < 8; ++i)
      EXPECT_EQ(ScreenAt(10 + i % 4, 20 + i / 4), i * 7 + 1) << what << " pixel " << i;
  }

  std::unique_ptr<FakeCard> card_;
};

TEST_F(PutImageConvertedTest, ADeeperImageIsDrawnFromItsKeptCopy) {
  const ImageRecord* deep = Make("sprite", 24, nullptr);
  ASSERT_EQ(PutImageConverted(&kRect, deep, 10, 20), kPutConvertedDone);
  ExpectDrawn("24-bit");
  ASSERT_NE(GetImage("sprite8"), nullptr);
  EXPECT_EQ(ir::Depth(GetImage("sprite8")), 8);
  // The copy is used as it is the next time.
  ASSERT_EQ(FillImage("sprite8", 3), kImageDone);
  ASSERT_EQ(PutImageConverted(&kRect, deep, 10, 20), kPutConvertedDone);
  // This is pixel 6, which a fresh conversion of the 24-bit image would draw as 43. The 3 proves
  // that the changed copy was drawn.
  EXPECT_EQ(ScreenAt(12, 21), 3);
}

TEST_F(PutImageConvertedTest, ReleasesCopiesWhenAsked) {
  const ImageRecord* deep = Make("sprite", 24, nullptr);
  gs.lib_flags |= kLibReleaseConverted;
  const int32_t listed = gs.image_list.count;
  ASSERT_EQ(PutImageConverted(&kRect, deep, 10, 20), kPutConvertedDone);
  ExpectDrawn("released copy");
  EXPECT_EQ(gs.image_list.count, listed);
}

TEST_F(PutImageConvertedTest, AnotherPaletteIsConvertedAndReleased) {
  const ImageRecord* other = Make("pic", 8, "other");
  // Counted after Make, so the image itself is included and an equal count later means that just
  // the temporary copy has gone.
  const int32_t listed = gs.image_list.count;
  ASSERT_EQ(PutImageConverted(&kRect, other, 10, 20), kPutConvertedDone);
  ExpectDrawn("other palette");
  EXPECT_EQ(gs.image_list.count, listed);
  EXPECT_EQ(GetImage("pic"), other);
}

TEST_F(PutImageConvertedTest, TheCurrentPaletteOrDefaultIsDrawnAsItIs) {
  for (const char* palette : {"screen", "DEFAULT", ""}) {
    const ImageRecord* image = Make("pic", 8, palette);
    const int32_t listed = gs.image_list.count;
    ASSERT_EQ(PutImageConverted(&kRect, image, 10, 20), kPutConvertedDone) << palette;
    ExpectDrawn(palette);
    EXPECT_EQ(gs.image_list.count, listed);
    // The next round makes "pic" again under another palette name.
    UnloadImage("pic");
  }
}

TEST_F(PutImageConvertedTest, InPlaceReplacesTheImageAndKeepsIt) {
  Make("sprite", 24, nullptr);
  // Both flags are set to show that releasing does not apply to an image converted in place. The
  // record may be replaced by the call, so the test looks it up by name afterwards and keeps no
  // pointer.
  gs.lib_flags |= kLibConvertInPlace | kLibReleaseConverted;
  ASSERT_EQ(PutImageConverted(&kRect, GetImage("sprite"), 10, 20), kPutConvertedDone);
  ExpectDrawn("in place");
  ASSERT_NE(GetImage("sprite"), nullptr);
  EXPECT_EQ(ir::Depth(GetImage("sprite")), 8);
}

TEST_F(PutImageConvertedTest, Refusals) {
  std::unique_ptr<ImageRecord, decltype(&std::free)> unlisted(NewImageBlock(2, 2, 24, nullptr),
                                                              &std::free);
  std::unique_ptr<ImageRecord, decltype(&std::free)> odd(NewImageBlock(2, 2, 8, nullptr),
                                                         &std::free);
  // With 7 at byte 4 the record has a depth that is refused. It is not listed either, so the
  // answer below also shows that the depth is checked before the list.
  ir::PutWord(odd.get(), 4, 7);
  const ImageRecord* listed = Make("sprite", 24, nullptr);
  EXPECT_EQ(PutImageConverted(nullptr, listed, 0, 0), kPutConvertedNull);
  EXPECT_EQ(PutImageConverted(&kRect, nullptr, 0, 0), kPutConvertedNull);
  EXPECT_EQ(PutImageConverted(&kRect, odd.get(), 0, 0), kPutConvertedBadDepth);
  EXPECT_EQ(PutImageConverted(&kRect, unlisted.get(), 0, 0), kPutConvertedNotListed);
  // Done last, because the conversion of the listed image needs a current palette and the earlier
  // checks should not depend on its absence.
  ClearCurrentPalette();
  EXPECT_EQ(PutImageConverted(&kRect, listed, 0, 0), kPutConvertedFailed);
}

}  // namespace
}  // namespace svga
