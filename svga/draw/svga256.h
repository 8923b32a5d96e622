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

/// Writes one pixel, clipped to the view (putPixel, putPixelPoly).
void putPixel(int32_t x, int32_t y, int32_t colour);
/// Exclusive-ors one pixel with the colour, clipped to the view.
void xorPixel(int32_t x, int32_t y, int32_t colour);
/// Reads one pixel's palette index; no clipping.
int32_t getPixel(int32_t x, int32_t y);
/// Writes one pixel from 8-bit components through the current conversion table.
void putPixelRgb(int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue);
/// Writes one pixel from a PackedRGB colour through the current conversion table.
void putPixelPacked(int32_t x, int32_t y, PackedRGB colour);
/// Reads one pixel as the PackedRGB of its current-palette entry; 0 without a palette.
PackedRGB getPixelRgb(int32_t x, int32_t y);

/// Draws the row y from x1 to x2 (either order, both inclusive), clipped to the view.
void hLine(int32_t x1, int32_t y, int32_t x2, int32_t colour);
/// Draws the column x from y1 to y2 (either order, both inclusive), clipped (vLine, vLine2).
void vLine(int32_t x, int32_t y1, int32_t y2, int32_t colour);
/// Exclusive-ors the column x from y1 to y2, clipped to the view.
void vLineXor(int32_t x, int32_t y1, int32_t y2, int32_t colour);
/// Fills a rectangle of inclusive corners, clipped to the view.
void fillRect(const Rect16* rect, int32_t colour);

/// One screen-cache entry for a pixel; enableCache installs it as cachePixel.
void cachePixel(int32_t x, int32_t y, int32_t colour);

// The run kernels of the line algorithm. count_colour: pixels - 1 in bits 0-15, colour in
// bits 16-23; start: linear offset of the first pixel; slope and error: 32-bit fractions.
// The minor coordinate steps when adding the slope to the error carries (Down, Right) or
// when it does not carry (Up, Left, whose slope is 2^32 minus the magnitude).
/// Stores a run of an x-major line whose y steps down.
void lineXDown(uint32_t slope, uint32_t count_colour, uint32_t start, uint32_t error);
/// Stores a run of an x-major line whose y steps up.
void lineXUp(uint32_t slope, uint32_t count_colour, uint32_t start, uint32_t error);
/// Stores a run of a y-major line whose x steps right.
void lineYRight(uint32_t slope, uint32_t count_colour, uint32_t start, uint32_t error);
/// Stores a run of a y-major line whose x steps left.
void lineYLeft(uint32_t slope, uint32_t count_colour, uint32_t start, uint32_t error);
/// lineXDown, exclusive-oring each pixel.
void lineXDownXor(uint32_t slope, uint32_t count_colour, uint32_t start, uint32_t error);
/// lineXUp, exclusive-oring each pixel.
void lineXUpXor(uint32_t slope, uint32_t count_colour, uint32_t start, uint32_t error);
/// lineYRight, exclusive-oring each pixel.
void lineYRightXor(uint32_t slope, uint32_t count_colour, uint32_t start, uint32_t error);
/// lineYLeft, exclusive-oring each pixel.
void lineYLeftXor(uint32_t slope, uint32_t count_colour, uint32_t start, uint32_t error);
/// lineXDown, queuing each pixel in the screen cache.
void lineXDownCached(uint32_t slope, uint32_t count_colour, uint32_t start, uint32_t error);
/// lineXUp, queuing each pixel in the screen cache.
void lineXUpCached(uint32_t slope, uint32_t count_colour, uint32_t start, uint32_t error);
/// lineYRight, queuing each pixel in the screen cache.
void lineYRightCached(uint32_t slope, uint32_t count_colour, uint32_t start, uint32_t error);
/// lineYLeft, queuing each pixel in the screen cache.
void lineYLeftCached(uint32_t slope, uint32_t count_colour, uint32_t start, uint32_t error);

}  // namespace svga256
}  // namespace svga
