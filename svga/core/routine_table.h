// The routine table: every drawing operation and every per-mode service is called through
// these entries, so that one caller serves any banking method, the screen or a memory image
// as the target, and the screen cache. All entries are null until SetS8Mode installs them;
// the drawing code calls them without testing, so it presumes an established mode.
#pragma once

#include <cstdint>

#include "svga/core/edge_table_types.h"
#include "svga/core/geometry.h"

namespace svga {

// Records defined by the subsystems that own them (images, fonts, fills, scaled blits).
struct ImageRecord;
struct Font;
struct SpanList;
struct PatternFill;
struct ScaleSource;
struct GlyphPattern;

// Mode services.
/// Sets a mode and its logical scanline length in pixels; 0 when the mode is established.
using SetModeRoutine = int32_t (*)(int32_t mode, int32_t width);
/// Sets the logical scanline length in pixels; 0 on success.
using LogicalWidthRoutine = int32_t (*)(int32_t pixels);
/// Moves the display start to pixel (x, y) of the logical screen.
using DisplayStartRoutine = int32_t (*)(int32_t x, int32_t y);
/// Keeps or restores the current read and write banks in save slot `index`.
using BankSaveRoutine = void (*)(int32_t index);
/// Redirects drawing into an image; 0 on success.
using DrawToImageRoutine = int32_t (*)(ImageRecord* image);
/// An operation without arguments that reports a small-integer result.
using StatusRoutine = int32_t (*)();
/// An operation without arguments or result.
using PlainRoutine = void (*)();
/// Gives the screen cache a block of `bytes`; 0 on success.
using EnableCacheRoutine = int32_t (*)(int32_t bytes);
/// Makes room for `entries` entries in the cache queues of pages first_page..last_page.
/// Returns the number of entries it made room for; a result other than `entries` is failure.
using ReserveCacheRoutine = int32_t (*)(int32_t first_page, int32_t last_page, int32_t entries);

// Pixels and lines. Colours are palette indices (low 8 bits used) or PackedRGB words.
/// Writes one pixel in a palette index.
using PixelRoutine = void (*)(int32_t x, int32_t y, int32_t colour);
/// Reads the palette index of one pixel.
using GetPixelRoutine = int32_t (*)(int32_t x, int32_t y);
/// Writes one pixel from 8-bit red, green and blue, converted through the current table.
using PixelRgbRoutine = void (*)(int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue);
/// Writes one pixel from a PackedRGB colour.
using PixelPackedRoutine = void (*)(int32_t x, int32_t y, uint32_t packed_rgb);
/// Reads one pixel as a PackedRGB colour of the current palette.
using GetPixelRgbRoutine = uint32_t (*)(int32_t x, int32_t y);
/// Draws the horizontal span from x1 to x2 on row y.
using HLineRoutine = void (*)(int32_t x1, int32_t y, int32_t x2, int32_t colour);
/// Draws the vertical span from y1 to y2 in column x.
using VLineRoutine = void (*)(int32_t x, int32_t y1, int32_t y2, int32_t colour);
/// Run kernel of the line algorithm: count in bits 0-15 and colour in bits 16-23 of
/// count_colour; start is a linear offset; slope and error are 32-bit fractions.
using LineKernel = void (*)(uint32_t slope, uint32_t count_colour, uint32_t start, uint32_t error);
/// Fills a rectangle, inclusive corners, clipped to the view.
using FillRectRoutine = void (*)(const Rect16* rect, int32_t colour);

// Fills.
/// Fills a region of an edge table in one colour.
using FillRegionRoutine = void (*)(Region* region, int32_t colour);
/// Fills a region of an edge table with a pattern.
using FillRegionPatternRoutine = void (*)(Region* region, const PatternFill* pattern);
/// Fills a list of spans in one colour.
using FillSpansRoutine = void (*)(const SpanList* spans, int32_t colour);
/// Fills a list of spans with a pattern.
using FillSpansPatternRoutine = void (*)(const SpanList* spans, const PatternFill* pattern);
/// Fills the area around (x, y) bounded by or made of `test_colour`; a small-integer result.
using FloodFillRoutine = int32_t (*)(int32_t x, int32_t y, int32_t test_colour,
                                     int32_t fill_colour);

// Image transfers. The stretch position holds x in bits 0-15 and y in bits 16-31; the steps
// are unsigned 16.16 source pixels per destination pixel and per destination row.
/// Fills a rectangle with an 8-bit image repeated as a tile anchored at (anchor_x, anchor_y).
using PutImageRoutine = void (*)(const Rect16* rect, const ImageRecord* image, int32_t anchor_x,
                                 int32_t anchor_y);
/// As PutImageRoutine, but screen pixels under image pixels of the key colour stay.
using PutImageTransparentRoutine = void (*)(const Rect16* rect, const ImageRecord* image,
                                            const Point* anchor, int32_t key_colour);
/// Copies a screen rectangle into an 8-bit image placed at (x, y) or used as a tile.
using GetImageRoutine = void (*)(const Rect16* rect, ImageRecord* image, int32_t x, int32_t y);
/// Draws a pixel array scaled by 16.16 steps at a packed destination position.
using StretchRoutine = void (*)(uint32_t x_step, uint32_t y_step, uint32_t position,
                                const ScaleSource* source);

// Pixel stream: start a run at (x, y) with a row width, then write PackedRGB pixels.
/// Starts a pixel stream at (x, y) with rows of `width` pixels.
using BeginPixelRowRoutine = int32_t (*)(int32_t x, int32_t y, int32_t width);
/// Writes the stream's next pixel from a PackedRGB colour and advances `step` pixels.
using PutNextPixelRoutine = void (*)(uint32_t packed_rgb, int32_t step);

// Glyphs. x_colour: x in bits 0-15, colour index in 16-23; y_mode: y in bits 0-15, colour
// mode in 16-23. Both forms return a status so that the do-nothing cache forms (which
// return 0) share the type of the screen routines.
/// Draws one glyph of a font at a packed position and colour; a small-integer status.
using GlyphRoutine = int32_t (*)(int32_t x_colour, int32_t y_mode, uint32_t glyph,
                                 const Font* font);
/// Draws one glyph with a pattern at (x, y); a small-integer status.
using GlyphPatternRoutine = int32_t (*)(int32_t x, int32_t y, uint32_t glyph,
                                        const GlyphPattern* pattern);

/// The drawing operations and per-mode services of the mode that is set, one entry each.
struct RoutineTable {
  /// Sets a mode (SetS8Mode's work for this mode family).
  SetModeRoutine setMode = nullptr;
  /// Sets the logical scanline length.
  LogicalWidthRoutine setLogicalWidth = nullptr;
  /// Pans the display to a pixel of the logical screen.
  DisplayStartRoutine setDisplayStart = nullptr;
  /// Keeps the current banks in a save slot.
  BankSaveRoutine saveBanks = nullptr;
  /// Brings back the banks kept in a save slot.
  BankSaveRoutine restoreBanks = nullptr;
  /// Redirects drawing into a memory image.
  DrawToImageRoutine drawToImage = nullptr;
  /// Redirects drawing again into the image given last.
  StatusRoutine resumeImageTarget = nullptr;
  /// Ends the redirection and draws on the screen again.
  StatusRoutine drawToScreen = nullptr;
  /// Ends drawing into an image (drawToScreen for the SVGA modes).
  StatusRoutine closeImageTarget = nullptr;
  /// Installs the retrace timer.
  StatusRoutine startRetraceTimer = nullptr;
  /// Waits for the start of the next vertical retrace.
  PlainRoutine waitRetrace = nullptr;
  /// Switches the screen cache on with a block of the given size.
  EnableCacheRoutine enableCache = nullptr;
  /// Applies every queued screen-cache entry.
  PlainRoutine flushCache = nullptr;
  /// Makes room in the screen-cache queues of a range of pages.
  ReserveCacheRoutine reserveCache = nullptr;
  /// Queues one pixel in the screen cache, or draws nothing while the cache is off.
  PixelRoutine cachePixel = nullptr;
  /// Queues one glyph in the screen cache.
  GlyphRoutine cacheGlyph = nullptr;
  /// Queues one pattern glyph in the screen cache.
  GlyphPatternRoutine cacheGlyphPattern = nullptr;

  /// Writes one pixel, clipped to the view.
  PixelRoutine putPixel = nullptr;
  /// Writes one pixel of a curve; the curve tracers call this entry.
  PixelRoutine putPixelPoly = nullptr;
  /// Exclusive-ors one pixel with a colour, clipped to the view.
  PixelRoutine xorPixel = nullptr;
  /// Reads one pixel, without clipping.
  GetPixelRoutine getPixel = nullptr;
  /// Writes one pixel from red, green and blue through the current conversion table.
  PixelRgbRoutine putPixelRgb = nullptr;
  /// Writes one pixel from a PackedRGB colour.
  PixelPackedRoutine putPixelPacked = nullptr;
  /// Reads one pixel as a PackedRGB colour of the current palette.
  GetPixelRgbRoutine getPixelRgb = nullptr;
  /// Draws a horizontal span, clipped to the view.
  HLineRoutine hLine = nullptr;
  /// Draws a vertical span, clipped to the view.
  VLineRoutine vLine = nullptr;
  /// Draws a vertical span for the fills (vLine in the 8-bit set).
  VLineRoutine vLine2 = nullptr;
  /// Exclusive-ors a vertical span, clipped to the view.
  VLineRoutine vLineXor = nullptr;

  /// Line run kernel: x major, the minor coordinate stepping down.
  LineKernel lineXDown = nullptr;
  /// Line run kernel: x major, the minor coordinate stepping up.
  LineKernel lineXUp = nullptr;
  /// Line run kernel: y major, the minor coordinate stepping right.
  LineKernel lineYRight = nullptr;
  /// Line run kernel: y major, the minor coordinate stepping left.
  LineKernel lineYLeft = nullptr;
  /// lineXDown that exclusive-ors its pixels.
  LineKernel lineXDownXor = nullptr;
  /// lineXUp that exclusive-ors its pixels.
  LineKernel lineXUpXor = nullptr;
  /// lineYRight that exclusive-ors its pixels.
  LineKernel lineYRightXor = nullptr;
  /// lineYLeft that exclusive-ors its pixels.
  LineKernel lineYLeftXor = nullptr;
  /// lineXDown that queues its pixels in the screen cache.
  LineKernel lineXDownCached = nullptr;
  /// lineXUp that queues its pixels in the screen cache.
  LineKernel lineXUpCached = nullptr;
  /// lineYRight that queues its pixels in the screen cache.
  LineKernel lineYRightCached = nullptr;
  /// lineYLeft that queues its pixels in the screen cache.
  LineKernel lineYLeftCached = nullptr;

  /// Fills a rectangle, clipped to the view.
  FillRectRoutine fillRect = nullptr;
  /// Fills an edge-table region in one colour.
  FillRegionRoutine fillRegion = nullptr;
  /// Fills an edge-table region in one colour through the screen cache.
  FillRegionRoutine fillRegionCached = nullptr;
  /// Fills an edge-table region with a pattern.
  FillRegionPatternRoutine fillRegionPattern = nullptr;
  /// Fills a span list in one colour.
  FillSpansRoutine fillSpans = nullptr;
  /// Fills a span list in one colour through the screen cache.
  FillSpansRoutine fillSpansCached = nullptr;
  /// Fills a span list with a pattern.
  FillSpansPatternRoutine fillSpansPattern = nullptr;
  /// Flood-fills the area of `test_colour` around a point.
  FloodFillRoutine floodFill = nullptr;
  /// Flood-fills the area around a point up to a border of `test_colour`.
  FloodFillRoutine floodFillBorder = nullptr;

  /// Fills a rectangle with an 8-bit image as a tile.
  PutImageRoutine putImage = nullptr;
  /// Fills a rectangle with an 8-bit image as a tile, keeping the screen under the key colour.
  PutImageTransparentRoutine putImageTransparent = nullptr;
  /// Copies the part of a screen rectangle that an image placed at (x, y) covers.
  GetImageRoutine getImage = nullptr;
  /// Copies a screen rectangle into an image used as a tile.
  GetImageRoutine getImageTiled = nullptr;
  /// Draws a pixel array scaled, nearest pixel.
  StretchRoutine stretchImage = nullptr;
  /// Draws a pixel array scaled, two samples blended.
  StretchRoutine stretchImage2 = nullptr;
  /// Draws a pixel array scaled, four samples blended.
  StretchRoutine stretchImage4 = nullptr;

  /// Starts a pixel stream.
  BeginPixelRowRoutine beginPixelRow = nullptr;
  /// Writes the next pixel of the stream.
  PutNextPixelRoutine putNextPixel = nullptr;

  /// Draws a glyph, unclipped.
  GlyphRoutine drawGlyph = nullptr;
  /// Draws a glyph clipped to the view.
  GlyphRoutine drawGlyphClipped = nullptr;
  /// Draws a pattern glyph, unclipped.
  GlyphPatternRoutine drawGlyphPattern = nullptr;
  /// Draws a pattern glyph clipped to the view.
  GlyphPatternRoutine drawGlyphPatternClipped = nullptr;
};

}  // namespace svga
