// Drawing into a memory image as if it were the screen.
//
// While lib_flags bit 12 is set, the window fields describe the image: both windows point
// at its pixels, bpr is its row size and one "window" spans all of it, so every pixel
// address falls inside and the bank tracking never switches a bank. The screen's values
// wait in the screen_* fields (SetS8Mode keeps them current) and come back with
// drawToScreen.
//
// An image is an ImageRecord: a 20-byte header (16-bit width - 1 at offset 0, height - 1
// at 2, bits per pixel at 4, little-endian) followed by the pixels row by row.
#pragma once

#include <cstdint>

#include "svga/core/routine_table.h"

namespace svga {

// Results shared by the image-target operations.
inline constexpr int32_t kTargetDone = 0;           ///< done
inline constexpr int32_t kTargetDepthDiffers = 1;   ///< not the depth the target needs
inline constexpr int32_t kTargetNotRedirected = 1;  ///< drawToScreen
inline constexpr int32_t kTargetNoScreen = 2;  ///< graph_on below 1, or no screen to go back to
inline constexpr int32_t kTargetNoImage = 3;   ///< null, or too large to address
inline constexpr int32_t kTargetAlreadyRedirected = 4;    ///< drawing goes into an image already
inline constexpr int32_t kTargetSwitchNotRedirected = 4;  ///< SwitchImageTarget

/// The header fields of an ImageRecord, read and written as the image target needs them.
namespace image_header {

/// Bytes of the header before the pixels.
inline constexpr int32_t kHeaderBytes = 20;

/// Pixels per row.
int32_t Width(const ImageRecord* image);
/// Rows.
int32_t Height(const ImageRecord* image);
/// Bits per pixel as stored.
int32_t BitsPerPixel(const ImageRecord* image);
/// The first pixel.
uint8_t* Pixels(ImageRecord* image);
/// Bytes per pixel of a depth: 1 for 8 bits, 3 for 24, 4 for 32, 2 for the rest.
int32_t BytesPerPixel(int32_t bits);
/// Writes a header (the caller has the room for it and the pixels).
void Write(ImageRecord* image, int32_t width, int32_t height, int32_t bits);

}  // namespace image_header

/// Redirects all drawing into `image` (of color_bits depth): the view is pushed and becomes
/// the image, clamped to the logical size in force before the call.
int32_t drawToImage(ImageRecord* image);
/// drawToImage(target_image), the image given last.
int32_t resumeImageTarget();
/// Ends the redirection: the view is popped, the screen's geometry and windows return and
/// the window bounds are recomputed from w_bank and r_bank (the hardware banks did not move
/// meanwhile). Also installed as closeImageTarget.
int32_t drawToScreen();

/// While redirected, points drawing at another image of color_bits depth without pushing
/// the view again.
int32_t SwitchImageTarget(ImageRecord* image);

/// SetS8Mode(240, image): an 8-bit image becomes the screen. The 8-bit routine set is
/// installed, drawing is redirected into the image, the standard colormap is imported on
/// first use and graph_on becomes 1; cur_mode and color_bits stay as they were. The view is
/// the whole image: the image's size is the logical size from now on.
int32_t UseImageAsScreen(ImageRecord* image);

}  // namespace svga
