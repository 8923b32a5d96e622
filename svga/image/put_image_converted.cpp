#include "svga/image/put_image_converted.h"

#include <cstring>

#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/files/name_helpers.h"
#include "svga/image/image_convert.h"
#include "svga/image/image_list.h"
#include "svga/image/image_records.h"

namespace svga {
namespace {

namespace ir = image_record;

// The name of the screen-depth copy of a listed image: the name and the decimal depth,
// within 8 characters.
void CopyNameFor(const char* name, char (&copy)[kImageNameChars + 1]) {
  CopyName(copy, name, kImageNameChars);
  AppendNumber(copy, gs.color_bits, kImageNameChars);
}

}  // namespace

int32_t PutImageConverted(const Rect16* rect, const ImageRecord* image, int32_t x, int32_t y) {
  if (rect == nullptr || image == nullptr) return kPutConvertedNull;
  if (IsImageDepth(ir::Depth(image)) == 0) return kPutConvertedBadDepth;
  if (gs.routines.putImage == nullptr) return kPutConvertedNoRoutine;

  char copy_name[kImageNameChars + 1] = {};
  if (ir::Depth(image) != gs.color_bits) {
    const char* name = FindImageName(image);
    if (name == nullptr) return kPutConvertedNotListed;
    CopyNameFor(name, copy_name);
    const ImageRecord* copy = GetImage(copy_name);
    if (copy != nullptr && ir::Depth(copy) == gs.color_bits) image = copy;
  }
  // An 8-bit image whose palette name stands for the current palette ("DEFAULT", empty)
  // needs no conversion, as DrawImage draws it.
  const bool ready = ir::Depth(image) == gs.color_bits &&
                     (gs.color_bits != 8 || MeansCurrentPalette(ir::PaletteNameField(image)));
  if (ready) {
    gs.routines.putImage(rect, image, x, y);
    return kPutConvertedDone;
  }

  const char* listed = FindImageName(image);
  if (listed == nullptr) return kPutConvertedNotListed;
  char source[kImageNameChars + 1];
  CopyName(source, listed, kImageNameChars);
  const bool palette_only = ir::Depth(image) == gs.color_bits;
  const bool in_place = (gs.lib_flags & kLibConvertInPlace) != 0;
  char target[kImageNameChars + 1];
  if (in_place) {
    std::memcpy(target, source, sizeof target);
  } else if (palette_only) {
    char fresh[16];
    CopyName(target, UniqueName(fresh), kImageNameChars);
  } else {
    if (copy_name[0] == '\0') CopyNameFor(source, copy_name);
    std::memcpy(target, copy_name, sizeof target);
  }
  if (ConvertImageForScreen(source, target) != kConvertDone) return kPutConvertedFailed;
  const ImageRecord* converted = GetImage(target);
  if (converted == nullptr) return kPutConvertedFailed;
  gs.routines.putImage(rect, converted, x, y);
  // An in-place conversion has replaced the image itself, which must stay.
  if (!in_place && (palette_only || (gs.lib_flags & kLibReleaseConverted) != 0)) {
    UnloadImage(target);
  }
  return kPutConvertedDone;
}

}  // namespace svga
