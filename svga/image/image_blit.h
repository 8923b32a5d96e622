// Copying a rectangle of pixels from one image record into another, or within one image,
// for every depth: exact to single bits (depth 1) and nibbles (depth 4), clipped to both
// images, and equal to a copy through a separate buffer when the rectangles overlap.
//
// Copy order: rows from the last to the first when the source row lies above the
// destination row, else from the first; within a row from right to left when the
// destination overlaps it further right.
#pragma once

#include <cstdint>

#include "svga/core/image_record.h"

namespace svga {

/// BlitImageRect: copied.
inline constexpr int32_t kBlitDone = 0;
/// BlitImageRect: the depths do not fit (depths 1, 4 and 8: or an image is null).
inline constexpr int32_t kBlitWrongDepth = 1;
/// BlitImageRect: nothing left after clipping (depths 16 and 24: or an image is null).
inline constexpr int32_t kBlitNothing = 2;

/// Rows of bytes to move: the steps between rows (negative when walking upwards), the bytes
/// of each row and the number of rows.
struct RowCopy {
  int32_t source_step;    ///< bytes from one source row to the next
  int32_t dest_step;      ///< bytes from one destination row to the next
  int32_t bytes_per_row;  ///< bytes moved per row
  int32_t rows;           ///< rows moved
};

/// Rows of bits to move: where the run starts in the first byte of each row (0 is the most
/// significant bit), the steps between rows in bytes and the number of rows.
struct BitRowCopy {
  int32_t source_bit;   ///< bit offset 0..7 of the first source pixel
  int32_t dest_bit;     ///< bit offset 0..7 of the first destination pixel
  int32_t source_step;  ///< bytes from one source row to the next
  int32_t dest_step;    ///< bytes from one destination row to the next
  int32_t rows;         ///< rows moved
};

/// Clips a copy of w x h pixels from (sx, sy) of `source` to (dx, dy) of `dest` to both
/// images. 0 when something is left: the positions are moved in, and w and h become the
/// inclusive extents (the copy covers w + 1 by h + 1 pixels). 1 otherwise (a null image, a
/// position beyond the far edge of its image, or nothing left); the values are then kept.
int32_t ClipImageRects(const ImageRecord* source, const ImageRecord* dest, int32_t& sx, int32_t& sy,
                       int32_t& w, int32_t& h, int32_t& dx, int32_t& dy);

/// Copies by the source's depth: BlitImageRect1, 4, 8, 16 (15 and 16) or 24. 1 for a null
/// source or an unsupported depth, else that copy's result.
int32_t BlitImageRect(const ImageRecord* source, ImageRecord* dest, int32_t sx, int32_t sy,
                      int32_t w, int32_t h, int32_t dx, int32_t dy);

/// Both images of depth 1. 0; 1 a null image or another depth; 2 nothing to copy.
int32_t BlitImageRect1(const ImageRecord* source, ImageRecord* dest, int32_t sx, int32_t sy,
                       int32_t w, int32_t h, int32_t dx, int32_t dy);
/// Both images of depth 4. 0; 1 a null image or another depth; 2 nothing to copy.
int32_t BlitImageRect4(const ImageRecord* source, ImageRecord* dest, int32_t sx, int32_t sy,
                       int32_t w, int32_t h, int32_t dx, int32_t dy);
/// Both images of depth 8. 0; 1 a null image or another depth; 2 nothing to copy.
int32_t BlitImageRect8(const ImageRecord* source, ImageRecord* dest, int32_t sx, int32_t sy,
                       int32_t w, int32_t h, int32_t dx, int32_t dy);
/// Depths 15 or 16 on either side, the words copied unchanged. 0; 1 another depth; 2
/// nothing to copy or a null image.
int32_t BlitImageRect16(const ImageRecord* source, ImageRecord* dest, int32_t sx, int32_t sy,
                        int32_t w, int32_t h, int32_t dx, int32_t dy);
/// Both images of depth 24. 0; 1 another depth; 2 nothing to copy or a null image.
int32_t BlitImageRect24(const ImageRecord* source, ImageRecord* dest, int32_t sx, int32_t sy,
                        int32_t w, int32_t h, int32_t dx, int32_t dy);

/// Moves `rows` rows of `bytes_per_row` bytes, each row as memmove would; the pointers
/// advance by their steps after each row. Nothing when a count is 0 or the pointers are
/// equal.
void CopyRows(const uint8_t* source, uint8_t* dest, const RowCopy& copy);

/// Moves `bits_per_row` bits per row from bit `source_bit` of `source` to bit `dest_bit` of
/// `dest` (most significant bit first), each row as memmove would on bits; destination
/// bits before and after the run keep their values, and no byte outside the runs is read
/// or written.
void CopyBitRows(const uint8_t* source, uint8_t* dest, int32_t bits_per_row,
                 const BitRowCopy& copy);

}  // namespace svga
