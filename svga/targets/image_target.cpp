/*
 * Moves drawing between the screen and a memory image by rewriting the window, row, logical-size
 * and bank fields in gs. drawToImage and SwitchImageTarget measure the image, set the view and
 * then point those fields at its pixels; drawToScreen copies the waiting screen_* fields back.
 * drawToImage pushes the caller's view and drawToScreen pops it, so the two have to pair.
 * kLibDrawToImage records which side is active and decides which of the calls are accepted.
 * UseImageAsScreen shares the same geometry code but also installs the 8-bit routines.
 */
#include "svga/targets/image_target.h"

#include <cstdint>
#include <limits>

#include "svga/colour/standard_colormap.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/core/image_record.h"
#include "svga/draw/svga256.h"
#include "svga/targets/screen_cache.h"
#include "svga/view/view.h"

namespace svga {
namespace image_header {

int32_t Width(const ImageRecord* image) { return image_record::Width(image); }
int32_t Height(const ImageRecord* image) { return image_record::Height(image); }
int32_t BitsPerPixel(const ImageRecord* image) {
  return static_cast<int32_t>(image_record::UnsignedWord(image, 4));
}
uint8_t* Pixels(ImageRecord* image) { return image_record::Pixels(image); }

// 15 and 16 bits both take the default of 2; dividing the depth by 8 would give 1 for 15.
int32_t BytesPerPixel(int32_t bits) {
  switch (bits) {
    case 8: return 1;
    case 24: return 3;
    case 32: return 4;
    default: return 2;
  }
}

// Sizes are stored less one: 320 x 200 at 8 bits is written as 319, 199 and 8. A width of 65536
// therefore still fits 16 bits, and a size of 0 has no encoding.
void Write(ImageRecord* image, int32_t width, int32_t height, int32_t bits) {
  image_record::PutWord(image, 0, width - 1);
  image_record::PutWord(image, 2, height - 1);
  image_record::PutWord(image, 4, bits);
  auto* bytes = reinterpret_cast<uint8_t*>(image);
  for (int i = 6; i < kHeaderBytes; ++i) bytes[i] = 0;
}

}  // namespace image_header

namespace {

struct ImageShape {
  int32_t width;
  int32_t height;
  int32_t bpr;
  int32_t size_bytes;
};

// The image's geometry; false when its pixels would pass what a 32-bit offset addresses.
bool ShapeOf(const ImageRecord* image, ImageShape& shape) {
  shape.width = image_header::Width(image);
  shape.height = image_header::Height(image);
  shape.bpr = shape.width * image_header::BytesPerPixel(image_header::BitsPerPixel(image));
  // The product needs 64 bits: 320 x 200 at 24 bits is 960 bytes a row and 192000 in all, but
  // 65536 x 65536 at 8 bits is 4294967296 and is refused.
  const int64_t size = int64_t{shape.bpr} * shape.height;
  if (size > std::numeric_limits<int32_t>::max()) return false;
  shape.size_bytes = static_cast<int32_t>(size);
  return true;
}

// Windows, geometry and window bounds of an image target; the view is the caller's.
void PointAtImage(ImageRecord* image, const ImageShape& shape) {
  gs.target_image = image;
  gs.w_window = gs.r_window = image_header::Pixels(image);
  gs.bpr = shape.bpr;
  gs.logx = shape.width;
  gs.logy = shape.height;
  gs.bank_size = shape.size_bytes;
  gs.bank_mask = shape.size_bytes - 1;
  gs.w_win_start = gs.r_win_start = 0;
  // The end is one past the last byte: 320 x 200 at 8 bits has offsets 0 to 63999 and an end of
  // 64000.
  gs.w_win_end = gs.r_win_end = shape.size_bytes;
}

// The first offset a bank shows, shifted as an unsigned value (a bank stepped below 0 gives
// a negative start rather than undefined behaviour).
int32_t WindowStartOfBank(int32_t bank) {
  return static_cast<int32_t>(static_cast<uint32_t>(bank) << gs.pow_adr_to_bank);
}

}  // namespace

int32_t drawToImage(ImageRecord* image) {
  if ((gs.lib_flags & kLibDrawToImage) != 0) return kTargetAlreadyRedirected;
  if (image == nullptr) return kTargetNoImage;
  if (image_header::BitsPerPixel(image) != gs.color_bits) return kTargetDepthDiffers;
  ImageShape shape;
  if (!ShapeOf(image, shape)) return kTargetNoImage;
  // Every refusal comes before this line, so a failed call leaves view, windows and flags as they
  // were.
  PushView();
  SetView(0, 0, shape.width - 1, shape.height - 1);
  PointAtImage(image, shape);
  gs.lib_flags |= kLibDrawToImage;
  return kTargetDone;
}

// Works because drawToScreen leaves target_image alone.
int32_t resumeImageTarget() { return drawToImage(gs.target_image); }

int32_t drawToScreen() {
  if ((gs.lib_flags & kLibDrawToImage) == 0) return kTargetNotRedirected;
  // Without a screen mode behind the image (it was made the screen before any mode was
  // set) there is nothing to return to.
  if (gs.graph_on < 1 || gs.screen_w_window == nullptr) return kTargetNoScreen;
  PopView();
  gs.w_window = gs.screen_w_window;
  gs.r_window = gs.screen_r_window;
  gs.bpr = gs.screen_bpr;
  gs.logx = gs.screen_logx;
  gs.logy = gs.screen_logy;
  gs.bank_size = gs.screen_bank_size;
  gs.bank_mask = gs.bank_size - 1;
  // With a shift of 16 and a 64 KB window, bank 3 starts at 196608 and ends at 262144.
  gs.w_win_start = WindowStartOfBank(gs.w_bank);
  gs.w_win_end = gs.w_win_start + gs.bank_size;
  gs.r_win_start = WindowStartOfBank(gs.r_bank);
  gs.r_win_end = gs.r_win_start + gs.bank_size;
  gs.lib_flags &= ~kLibDrawToImage;
  return kTargetDone;
}

int32_t SwitchImageTarget(ImageRecord* image) {
  if (image == nullptr) return kTargetNoImage;
  if (image_header::BitsPerPixel(image) != gs.color_bits) return kTargetDepthDiffers;
  if (gs.graph_on < 0) return kTargetNoScreen;
  if ((gs.lib_flags & kLibDrawToImage) == 0) return kTargetSwitchNotRedirected;
  ImageShape shape;
  if (!ShapeOf(image, shape)) return kTargetNoImage;
  // Nothing is pushed here: the view saved by drawToImage stays on the stack for drawToScreen,
  // however often the image is switched.
  SetView(0, 0, shape.width - 1, shape.height - 1);
  PointAtImage(image, shape);
  return kTargetDone;
}

int32_t UseImageAsScreen(ImageRecord* image) {
  if (image == nullptr) return kTargetNoImage;
  // Tested against 8 rather than color_bits, because the 8-bit routines are installed below
  // whatever the current depth is.
  if (image_header::BitsPerPixel(image) != 8) return kTargetDepthDiffers;
  ImageShape shape;
  if (!ShapeOf(image, shape)) return kTargetNoImage;
  // Has to precede SetView, which clamps to logx and logy; the other order would cut the view to
  // the earlier logical size.
  PointAtImage(image, shape);
  SetView(0, 0, shape.width - 1, shape.height - 1);
  InstallSvga256Routines();
  gs.lib_flags |= kLibDrawToImage;
  if ((gs.lib_flags & kLibModeSet) == 0) {
    ImportStandardColormap();
    gs.lib_flags |= kLibModeSet;
    DisableCache();
  }
  gs.graph_on = 1;
  return kTargetDone;
}

}  // namespace svga
