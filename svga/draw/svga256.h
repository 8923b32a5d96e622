// The SVGA256 routine set: the routine-table entries of the 256-colour packed-pixel modes,
// one byte per pixel.
//
// Conventions every routine keeps:
// - pixel (x, y) is the byte at linear offset page_origin + y * bpr + x, written through
//   the write window and read through the read window (w_window + o - w_win_start while
//   w_win_start <= o < w_win_end, likewise for reading); the same rule addresses a memory
//   image while drawing is redirected into one;
// - writing routines draw nothing outside the view; getPixel and getPixelRgb do not clip;
// - a colour is a palette index of which the low 8 bits count; RGB forms go through the
//   current conversion table, RGB results come from the current palette;
// - a window is moved only when the next byte lies outside it, through the bank tracking
//   operations, never per pixel.
#pragma once

#include <cstdint>

#include "svga/core/geometry.h"
#include "svga/core/palette_types.h"

namespace svga {

/// Writes the routine-table entries of the set (the entries of later drawing families stay
/// as they are). Touches no other field.
void InstallSvga256Routines();

/// The SVGA256 routine set: the routine-table entries of the 256-colour packed-pixel modes.
namespace svga256 {

void putPixel(int32_t x, int32_t y, int32_t colour);
void xorPixel(int32_t x, int32_t y, int32_t colour);
int32_t getPixel(int32_t x, int32_t y);
void putPixelRgb(int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue);
void putPixelPacked(int32_t x, int32_t y, PackedRGB colour);
PackedRGB getPixelRgb(int32_t x, int32_t y);

void hLine(int32_t x1, int32_t y, int32_t x2, int32_t colour);
void vLine(int32_t x, int32_t y1, int32_t y2, int32_t colour);
void vLineXor(int32_t x, int32_t y1, int32_t y2, int32_t colour);
void fillRect(const Rect16* rect, int32_t colour);

/// One screen-cache entry for a pixel; enableCache installs it as cachePixel.
void cachePixel(int32_t x, int32_t y, int32_t colour);

// The run kernels of the line algorithm. count_colour: pixels - 1 in bits 0-15, colour in
// bits 16-23; start: linear offset of the first pixel; slope and error: 32-bit fractions.
// The minor coordinate steps when adding the slope to the error carries (Down, Right) or
// when it does not carry (Up, Left, whose slope is 2^32 minus the magnitude).
void lineXDown(uint32_t slope, uint32_t count_colour, uint32_t start, uint32_t error);
void lineXUp(uint32_t slope, uint32_t count_colour, uint32_t start, uint32_t error);
void lineYRight(uint32_t slope, uint32_t count_colour, uint32_t start, uint32_t error);
void lineYLeft(uint32_t slope, uint32_t count_colour, uint32_t start, uint32_t error);
void lineXDownXor(uint32_t slope, uint32_t count_colour, uint32_t start, uint32_t error);
void lineXUpXor(uint32_t slope, uint32_t count_colour, uint32_t start, uint32_t error);
void lineYRightXor(uint32_t slope, uint32_t count_colour, uint32_t start, uint32_t error);
void lineYLeftXor(uint32_t slope, uint32_t count_colour, uint32_t start, uint32_t error);
void lineXDownCached(uint32_t slope, uint32_t count_colour, uint32_t start, uint32_t error);
void lineXUpCached(uint32_t slope, uint32_t count_colour, uint32_t start, uint32_t error);
void lineYRightCached(uint32_t slope, uint32_t count_colour, uint32_t start, uint32_t error);
void lineYLeftCached(uint32_t slope, uint32_t count_colour, uint32_t start, uint32_t error);

}  // namespace svga256
}  // namespace svga
