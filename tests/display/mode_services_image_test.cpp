// Drawing into a memory image and back, and a memory image as the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display/set_mode_fixture.h"
#include "svga/core/flags.h"
#include "svga/modes/library_state.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/svga256.h"
#include "svga/modes/init_graphics.h"
#include "svga/modes/set_s8_mode.h"
#include "svga/targets/image_target.h"
#include "svga/view/view.h"

namespace svga_test {
namespace {

using svga::gs;

// An ImageRecord in a byte vector: header, then the pixels, filled with `fill`.
class TestImage {
 public:
  // The fill value goes over the whole buffer, header included, so the header has to be written
  // afterwards. The products are computed as size_t, and the pixel bytes depend on the depth: 100
  // x 50 takes 5000 bytes at 8 bits and 20000 at 32.
  TestImage(int32_t width, int32_t height, int32_t bits, uint8_t fill = 0)
      : bytes_(svga::image_header::kHeaderBytes +
                   size_t(width) * size_t(height) * size_t(svga::image_header::BytesPerPixel(bits)),
               fill) {
    svga::image_header::Write(record(), width, height, bits);
  }
  // Points into the vector's own storage, so it is valid only while this object lives. The library
  // keeps the pointer for as long as it draws into the image.
  svga::ImageRecord* record() { return reinterpret_cast<svga::ImageRecord*>(bytes_.data()); }
  // For 8-bit images only, since one byte per pixel is assumed. In an image 100 wide, pixel (20,
  // 20) is byte 20 * 100 + 20 = 2020 after the header.
  uint8_t pixel(int32_t x, int32_t y) const {
    return bytes_[svga::image_header::kHeaderBytes +
                  size_t(y) * size_t(svga::image_header::Width(record())) + size_t(x)];
  }
  const svga::ImageRecord* record() const {
    return reinterpret_cast<const svga::ImageRecord*>(bytes_.data());
  }

 private:
  std::vector<uint8_t> bytes_;
};

class ImageTargetTest : public ModeSetTest {
 protected:
  // The order matters: the library is initialised first, then 320x200 in 256 colours is set, so
  // every test begins with a real screen behind the image.
  void SetUp() override {
    ModeSetTest::SetUp();
    ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
    ASSERT_EQ(svga::SetS8Mode(svga::kModeMcga, 0), svga::kSetModeDone);
  }
  svga::Box View() const { return svga::CurrentView(); }
};

// bpr is the expected row length in bytes for an image 100 pixels wide. A 15-bit pixel occupies
// two whole bytes, so its row is 200 bytes long, as with 16 bits.
struct DepthCase {
  int32_t bits;
  int32_t bpr;
};

class ImageDepthTest : public ImageTargetTest, public testing::WithParamInterface<DepthCase> {};

TEST_P(ImageDepthTest, ImageGeometryReplacesTheScreens) {
  // An image is accepted only if its depth equals the current one. The field is set by hand so
  // that one 8-bit screen mode can serve every depth.
  gs.color_bits = GetParam().bits;
  TestImage image(100, 50, GetParam().bits);
  ASSERT_EQ(svga::drawToImage(image.record()), svga::kTargetDone);
  EXPECT_EQ(gs.bpr, GetParam().bpr);
  // The whole image counts as a single bank. At 8 bits that is 50 rows of 100 bytes, so the size
  // is 5000 and the mask 4999, and the window ends where the image does.
  EXPECT_EQ(gs.bank_size, 50 * GetParam().bpr);
  EXPECT_EQ(gs.bank_mask, 50 * GetParam().bpr - 1);
  EXPECT_EQ(gs.logx, 100);
  EXPECT_EQ(gs.logy, 50);
  EXPECT_EQ(gs.w_window, svga::image_header::Pixels(image.record()));
  EXPECT_EQ(gs.r_window, gs.w_window);
  EXPECT_EQ(gs.w_win_end, gs.bank_size);
  EXPECT_EQ(View(), (svga::Box{0, 0, 99, 49}));
  EXPECT_NE(gs.lib_flags & svga::kLibDrawToImage, 0u);
}

INSTANTIATE_TEST_SUITE_P(Depths, ImageDepthTest,
                         testing::Values(DepthCase{8, 100}, DepthCase{15, 200}, DepthCase{16, 200},
                                         DepthCase{24, 300}, DepthCase{32, 400}));

TEST_F(ImageTargetTest, DrawingGoesIntoTheImageAndBack) {
  // A view smaller than the screen, so that its return after drawToScreen can be told from a reset
  // to the full screen.
  svga::PushSetView(10, 10, 200, 150);
  gs.routines.putPixel(20, 20, 0x11);
  // The fill value differs from each colour drawn and from the blank screen, so an untouched image
  // pixel can be recognised.
  TestImage image(100, 50, 8, 0xEE);
  ASSERT_EQ(gs.routines.drawToImage(image.record()), svga::kTargetDone);
  gs.routines.putPixel(20, 20, 0x22);
  gs.routines.putPixel(99, 49, 0x33);
  gs.routines.putPixel(100, 10, 0x44);  // outside the image: clipped
  EXPECT_EQ(gs.routines.getPixel(20, 20), 0x22);
  ASSERT_EQ(gs.routines.drawToScreen(), svga::kTargetDone);

  EXPECT_EQ(View(), (svga::Box{10, 10, 200, 150}));
  EXPECT_EQ(gs.bpr, 320);
  EXPECT_EQ(gs.w_win_end, 65536);
  EXPECT_EQ(image.pixel(20, 20), 0x22);
  EXPECT_EQ(image.pixel(99, 49), 0x33);
  EXPECT_EQ(image.pixel(0, 10), 0xEE);
  // The same coordinates hold 0x22 in the image and 0x11 on the screen, so the redirected drawing
  // never reached video memory.
  EXPECT_EQ(gs.routines.getPixel(20, 20), 0x11);
  EXPECT_EQ(gs.routines.getPixel(99, 49), 0);
  gs.routines.putPixel(21, 20, 0x55);
  EXPECT_EQ(gs.routines.getPixel(21, 20), 0x55);

  // Again into the image last given.
  ASSERT_EQ(gs.routines.resumeImageTarget(), svga::kTargetDone);
  // No image was passed this time: the library remembered the last one, which therefore has to be
  // still alive.
  gs.routines.putPixel(1, 1, 0x66);
  EXPECT_EQ(gs.routines.closeImageTarget(), svga::kTargetDone);
  EXPECT_EQ(image.pixel(1, 1), 0x66);
}

TEST_F(ImageTargetTest, ResultsOfTheRedirection) {
  TestImage image(16, 16, 8);
  TestImage deep(16, 16, 16);
  // With no redirection active there is nothing to return from, and this is reported rather than
  // ignored.
  EXPECT_EQ(svga::drawToScreen(), svga::kTargetNotRedirected);
  EXPECT_EQ(svga::drawToImage(nullptr), svga::kTargetNoImage);
  EXPECT_EQ(svga::drawToImage(deep.record()), svga::kTargetDepthDiffers);
  ASSERT_EQ(svga::drawToImage(image.record()), svga::kTargetDone);
  EXPECT_EQ(svga::drawToImage(image.record()), svga::kTargetAlreadyRedirected);
  // Pretends that no screen is active. The refused call leaves the redirection in place, which is
  // why the same call succeeds once the field is restored.
  gs.graph_on = 0;
  EXPECT_EQ(svga::drawToScreen(), svga::kTargetNoScreen);
  gs.graph_on = 1;
  EXPECT_EQ(svga::drawToScreen(), svga::kTargetDone);
  // The view saved when the redirection began has been taken off the stack again.
  EXPECT_EQ(gs.view_sp, 0);
}

TEST_F(ImageTargetTest, SwitchingTargetsKeepsOneSavedView) {
  TestImage first(40, 30, 8);
  TestImage second(20, 10, 8);
  TestImage deep(20, 10, 24);
  EXPECT_EQ(svga::SwitchImageTarget(second.record()), svga::kTargetSwitchNotRedirected);
  ASSERT_EQ(svga::drawToImage(first.record()), svga::kTargetDone);
  EXPECT_EQ(svga::SwitchImageTarget(nullptr), svga::kTargetNoImage);
  EXPECT_EQ(svga::SwitchImageTarget(deep.record()), svga::kTargetDepthDiffers);
  ASSERT_EQ(svga::SwitchImageTarget(second.record()), svga::kTargetDone);
  // One saved view is four coordinates. The value is still 4 after the switch, so the second image
  // did not push another view and the screen's own stays the one to restore.
  EXPECT_EQ(gs.view_sp, 4);
  EXPECT_EQ(View(), (svga::Box{0, 0, 19, 9}));
  EXPECT_EQ(gs.target_image, second.record());
  gs.routines.putPixel(19, 9, 0x7A);
  EXPECT_EQ(second.pixel(19, 9), 0x7A);
  // A negative value is refused just like the 0 used in the test before.
  gs.graph_on = -1;
  EXPECT_EQ(svga::SwitchImageTarget(first.record()), svga::kTargetNoScreen);
}

TEST_F(ImageTargetTest, ImageViewIsClampedToTheScreenBeforeIt) {
  TestImage wide(400, 300, 8);
  ASSERT_EQ(svga::drawToImage(wide.record()), svga::kTargetDone);
  // The image is 400x300, but the view stops at the 320x200 screen that was active before it, so
  // the rest of the image lies outside the view.
  EXPECT_EQ(View(), (svga::Box{0, 0, 319, 199}));
}

// Mode 240 before any screen mode: the whole image is the screen.
TEST(ImageScreenTest, AnImageBecomesTheScreenWithoutAnyMode) {
  // There is no fixture here: the test makes its own machine and sets no mode, so it must first
  // clear whatever an earlier test left in the library. InitGraphics is not called either.
  svga::ResetLibraryState();
  std::string error;
  auto pc = vpc::VirtualPc::Create(vpc::MachineConfig{}, error);
  ASSERT_NE(pc, nullptr) << error;
  svga::AttachMachine(pc.get());
  TestImage image(64, 48, 8, 0);
  TestImage deep(64, 48, 32, 0);
  // For this mode the second argument is the image record, so 0 means that no image was given.
  // Both refusals come before the call that succeeds.
  EXPECT_EQ(svga::SetS8Mode(svga::kModeImageScreen, 0), svga::kTargetNoImage);
  EXPECT_EQ(svga::SetS8Mode(svga::kModeImageScreen, deep.record()), svga::kTargetDepthDiffers);
  ASSERT_EQ(svga::SetS8Mode(svga::kModeImageScreen, image.record()), svga::kTargetDone);
  EXPECT_EQ(svga::CurrentView(), (svga::Box{0, 0, 63, 47}));
  EXPECT_EQ(gs.graph_on, 1);
  // The image acts as the screen, yet the current mode keeps its program-start value of -1,
  // because no video mode was set.
  EXPECT_EQ(gs.cur_mode, -1);
  EXPECT_NE(gs.lib_flags & svga::kLibModeSet, 0u);
  EXPECT_STREQ(gs.current_palette_name, "PC_STD");
  gs.routines.putPixel(63, 47, 9);
  // The rectangle holds two corners, both included, not a size. It covers x from 2 to 5 and y from
  // 2 to 3, so (5, 3) is filled and (6, 3) is not.
  svga::Rect16 rect{2, 2, 5, 3};
  gs.routines.fillRect(&rect, 4);
  EXPECT_EQ(image.pixel(63, 47), 9);
  EXPECT_EQ(image.pixel(5, 3), 4);
  EXPECT_EQ(image.pixel(6, 3), 0);
  // No screen mode lies behind it.
  EXPECT_EQ(svga::drawToScreen(), svga::kTargetNoScreen);
  // The reset comes while the machine is still attached, so that anything held there can be given
  // back. Detaching follows because pc is destroyed at the end of the test and the library must
  // not keep a pointer to it.
  svga::ResetLibraryState();
  svga::AttachMachine(nullptr);
}

}  // namespace
}  // namespace svga_test
