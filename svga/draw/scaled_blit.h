// The scaled blits of the SVGA256 set: a pixel array drawn scaled by independent x and y
// factors, nearest pixel (stretchImage), two samples blended (stretchImage2) or four
// (stretchImage4) through tables the application builds.
//
// The steps are unsigned 16.16 source pixels per destination pixel (x) and per destination
// row (y). The position holds x in bits 0-15 (unsigned) and y in bits 16-31 (signed). Each
// row writes `width` bytes left to right; rows start bpr bytes apart. The routines do not
// clip: the caller keeps the rectangle on the screen. Only a window that cannot move (a
// memory image as the target) stops a row at its end.
//
// The source walk is additions only: each destination pixel advances the 16.16 source x
// by the x step, each row starts again at the row start with x_fraction, and the row start
// advances by stride times the integer part of (y fraction + y step), the fraction carried.
#pragma once

#include <cstdint>

namespace svga {

/// The source of a scaled blit and the size of its destination.
struct ScaleSource {
  int32_t width = 0;                       ///< destination pixels per row
  int32_t height = 0;                      ///< destination rows
  const uint8_t* blend_table = nullptr;    ///< combined weight -> palette index (blend forms)
  const uint8_t* pixels = nullptr;         ///< first source pixel, 8-bit indices
  int32_t stride = 0;                      ///< bytes from one source row to the next
  const uint32_t* weight_table = nullptr;  ///< 256 contributions, one per index (blend forms)
  uint32_t x_fraction = 0;                 ///< low 16 bits: starting source x fraction of each row
  uint32_t y_fraction = 0;                 ///< low 16 bits: starting source y fraction
};

/// The mask the four-sample form applies to each pair sum before halving twice: it clears
/// the bit above each colour field, so the fields of packed weights do not carry into each
/// other.
inline constexpr uint32_t kFourSampleMask = 0xF7BF;

namespace svga256 {

/// Draws the source scaled, each pixel the nearest source pixel.
void stretchImage(uint32_t x_step, uint32_t y_step, uint32_t position, const ScaleSource* source);
/// Draws the source scaled, two samples blended through the tables.
void stretchImage2(uint32_t x_step, uint32_t y_step, uint32_t position, const ScaleSource* source);
/// Draws the source scaled, four samples blended through the tables.
void stretchImage4(uint32_t x_step, uint32_t y_step, uint32_t position, const ScaleSource* source);

}  // namespace svga256
}  // namespace svga
