// Putting an image of any depth on the screen through putImage, converting it into the
// screen's format first when its depth or palette differs.
#pragma once

#include <cstdint>

#include "svga/core/geometry.h"
#include "svga/core/image_record.h"

namespace svga {

/// PutImageConverted: drawn.
inline constexpr int32_t kPutConvertedDone = 0;
/// PutImageConverted: a null rectangle or image.
inline constexpr int32_t kPutConvertedNull = 1;
/// PutImageConverted: not one of the six depths.
inline constexpr int32_t kPutConvertedBadDepth = 2;
/// PutImageConverted: a conversion is needed and the image is not listed.
inline constexpr int32_t kPutConvertedNotListed = 3;
/// PutImageConverted: the conversion failed.
inline constexpr int32_t kPutConvertedFailed = 4;
/// PutImageConverted: no putImage routine is installed.
inline constexpr int32_t kPutConvertedNoRoutine = 5;

/// Fills `rect` with the image as a tile anchored at (x, y) through putImage. An image of
/// another depth than color_bits is drawn from its listed copy "<name><color_bits>" when
/// there is one, else converted into that copy (ConvertImageForScreen); an 8-bit image
/// under another palette than the current one is converted under a fresh name. lib_flags
/// bit 26 converts onto the image's own name instead; bit 27 releases a converted copy
/// after drawing, as is always done for a palette-only copy (never for an in-place one).
int32_t PutImageConverted(const Rect16* rect, const ImageRecord* image, int32_t x, int32_t y);

}  // namespace svga
