// Image records in the six depths: their sizes, filling, and 8-bit records made from a
// bit mask. The header layout is in svga/core/image_record.h.
//
// Pixel rows:
//   depth 1   (width + 7) / 8 bytes, the most significant bit leftmost, the last byte padded
//   depth 4   (width + 1) / 2 bytes, the high nibble left, a palette index 0..15
//   depth 8   width bytes, a palette index
//   depth 15  width 16-bit words: blue bits 0-4, green 5-9, red 10-14
//   depth 16  width 16-bit words: blue bits 0-4, green 5-10, red 11-15
//   depth 24  width x 3 bytes: red, green, blue
// The depths 8, 15, 16 and 24 carry one byte after the pixels, and every block holding an
// image is 4 bytes larger than its record.
#pragma once

#include <cstdint>

#include "svga/core/image_record.h"

namespace svga {

/// Record size in bytes: depth 1: height * ((width + 7) / 8) + 20; depth 4:
/// height * ((width + 1) / 2) + 20; 15 and 16: width * height * 2 + 21; 24:
/// width * height * 3 + 21; any other depth: width * height + 21. -1 when width or height
/// is negative or the block (record plus 4) would not fit an int32_t.
int32_t ImageSize(int32_t width, int32_t height, int32_t depth);

/// 1 for the depths 1, 4, 8, 15, 16 and 24, else 0.
int32_t IsImageDepth(int32_t depth);

/// Bytes of one pixel row of a depth (the padded row of depths 1 and 4).
int64_t ImageRowBytes(int32_t width, int32_t depth);

/// Record size of an image's own header (-1 for a header no record has).
int32_t RecordSizeOf(const ImageRecord* image);

/// A new block of ImageSize + 4 bytes with the header written: width, height, depth, the
/// palette name (first 8 characters, or empty) and zeros up to the pixels, which are not
/// cleared. Null for a size no record has or no memory.
ImageRecord* NewImageBlock(int32_t width, int32_t height, int32_t depth, const char* palette_name);

/// Sets every pixel byte of the record (not the trailing byte): depth 1: 0xFF when bit 0 of
/// colour is set, else 0; depth 4: (colour & 15) * 17; depth 8: the low byte; 15 and 16:
/// the low 16 bits per pixel; 24: the low three bytes (red, green, blue). False for an
/// unsupported depth.
bool FillImageRecord(ImageRecord* image, uint32_t colour);

/// A new 8-bit record (not listed; the caller frees it with std::free) of width x height
/// pixels read from `bits` as one continuous stream, most significant bit first and no
/// padding at row ends: ink for a 1 bit, paper for a 0 bit. The palette name is "DEFAULT"
/// and the 16-bit field at offset 18 is 0. Null for a null mask, a size no record has, or
/// no memory.
ImageRecord* MaskToImage(const uint8_t* bits, int32_t width, int32_t height, int32_t ink,
                         int32_t paper);

/// True for a palette name that stands for the current palette: empty or "DEFAULT" (any
/// letter case), or the current palette's name over 8 characters.
bool MeansCurrentPalette(const char* palette_name);

}  // namespace svga
