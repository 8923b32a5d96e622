// Drawing an image of any depth at any screen depth.
//
// An image of the screen's depth (and, in an 8-bit mode, of the current palette: palette
// name empty, "DEFAULT" or the current palette's name) goes through putImage as it is.
// Every other image is converted pixel by pixel to PackedRGB and written through the pixel
// stream (beginPixelRow, putNextPixel), which turns each pixel into the screen's format;
// in an 8-bit mode without a current conversion table, the table of the current palette is
// obtained (built when there is none) and becomes current first.
#pragma once

#include <cstdint>

#include "svga/core/image_record.h"
#include "svga/core/palette_types.h"

namespace svga {

// DrawImage results.
/// The image is drawn.
inline constexpr int32_t kDrawImageDone = 0;
/// The image is null, of an unsupported depth or size, its palette (depths 4 and 8) is
/// neither listed nor loadable, or an 8-bit screen has no palette to convert to.
inline constexpr int32_t kDrawImageInvalid = 2;
inline constexpr int32_t kDrawImageNoStream = 3;  ///< the pixel-stream entries are empty

/// Draws the image with its top-left pixel at (x, y), clipped to the view.
int32_t DrawImage(const ImageRecord* image, int32_t x, int32_t y);

/// GetImage(name), then DrawImage; 2 when GetImage gives null.
int32_t DrawImageByName(const char* name, int32_t x, int32_t y);

/// Pixel (column, row) of an image as a PackedRGB (bits 24-31 zero); depths 4 and 8 look
/// their index up in `palette`. The caller keeps the coordinates inside the image.
PackedRGB ImagePixelColour(const ImageRecord* image, const Palette* palette, int32_t column,
                           int32_t row);

}  // namespace svga
