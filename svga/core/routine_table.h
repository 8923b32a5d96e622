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
using SetModeRoutine = int32_t (*)(int32_t mode, int32_t width);
using LogicalWidthRoutine = int32_t (*)(int32_t pixels);
using DisplayStartRoutine = int32_t (*)(int32_t x, int32_t y);
using BankSaveRoutine = void (*)(int32_t index);
using DrawToImageRoutine = int32_t (*)(ImageRecord* image);
using StatusRoutine = int32_t (*)();
using PlainRoutine = void (*)();
using EnableCacheRoutine = int32_t (*)(int32_t bytes);
/// Returns the number of entries it made room for; a result other than `entries` is failure.
using ReserveCacheRoutine = int32_t (*)(int32_t first_page, int32_t last_page, int32_t entries);

// Pixels and lines. Colours are palette indices (low 8 bits used) or PackedRGB words.
using PixelRoutine = void (*)(int32_t x, int32_t y, int32_t colour);
using GetPixelRoutine = int32_t (*)(int32_t x, int32_t y);
using PixelRgbRoutine = void (*)(int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue);
using PixelPackedRoutine = void (*)(int32_t x, int32_t y, uint32_t packed_rgb);
using GetPixelRgbRoutine = uint32_t (*)(int32_t x, int32_t y);
using HLineRoutine = void (*)(int32_t x1, int32_t y, int32_t x2, int32_t colour);
using VLineRoutine = void (*)(int32_t x, int32_t y1, int32_t y2, int32_t colour);
// Run kernel of the line algorithm: count in bits 0-15 and colour in bits 16-23 of
// count_colour; start is a linear offset; slope and error are 32-bit fractions.
using LineKernel = void (*)(uint32_t slope, uint32_t count_colour, uint32_t start, uint32_t error);
using FillRectRoutine = void (*)(const Rect16* rect, int32_t colour);

// Fills.
using FillRegionRoutine = void (*)(Region* region, int32_t colour);
using FillRegionPatternRoutine = void (*)(Region* region, const PatternFill* pattern);
using FillSpansRoutine = void (*)(const SpanList* spans, int32_t colour);
using FillSpansPatternRoutine = void (*)(const SpanList* spans, const PatternFill* pattern);
using FloodFillRoutine = int32_t (*)(int32_t x, int32_t y, int32_t test_colour,
                                     int32_t fill_colour);

// Image transfers. The stretch position holds x in bits 0-15 and y in bits 16-31; the steps
// are unsigned 16.16 source pixels per destination pixel and per destination row.
using PutImageRoutine = void (*)(const Rect16* rect, const ImageRecord* image, int32_t anchor_x,
                                 int32_t anchor_y);
using PutImageTransparentRoutine = void (*)(const Rect16* rect, const ImageRecord* image,
                                            const Point* anchor, int32_t key_colour);
using GetImageRoutine = void (*)(const Rect16* rect, ImageRecord* image, int32_t x, int32_t y);
using StretchRoutine = void (*)(uint32_t x_step, uint32_t y_step, uint32_t position,
                                const ScaleSource* source);

// Pixel stream: start a run at (x, y) with a row width, then write PackedRGB pixels.
using BeginPixelRowRoutine = int32_t (*)(int32_t x, int32_t y, int32_t width);
using PutNextPixelRoutine = void (*)(uint32_t packed_rgb, int32_t step);

// Glyphs. x_colour: x in bits 0-15, colour index in 16-23; y_mode: y in bits 0-15, colour
// mode in 16-23. Both forms return a status so that the do-nothing cache forms (which
// return 0) share the type of the screen routines.
using GlyphRoutine = int32_t (*)(int32_t x_colour, int32_t y_mode, uint32_t glyph,
                                 const Font* font);
using GlyphPatternRoutine = int32_t (*)(int32_t x, int32_t y, uint32_t glyph,
                                        const GlyphPattern* pattern);

struct RoutineTable {
  SetModeRoutine setMode = nullptr;
  LogicalWidthRoutine setLogicalWidth = nullptr;
  DisplayStartRoutine setDisplayStart = nullptr;
  BankSaveRoutine saveBanks = nullptr;
  BankSaveRoutine restoreBanks = nullptr;
  DrawToImageRoutine drawToImage = nullptr;
  StatusRoutine resumeImageTarget = nullptr;
  StatusRoutine drawToScreen = nullptr;
  StatusRoutine closeImageTarget = nullptr;
  StatusRoutine startRetraceTimer = nullptr;
  PlainRoutine waitRetrace = nullptr;
  EnableCacheRoutine enableCache = nullptr;
  PlainRoutine flushCache = nullptr;
  ReserveCacheRoutine reserveCache = nullptr;
  PixelRoutine cachePixel = nullptr;
  GlyphRoutine cacheGlyph = nullptr;
  GlyphPatternRoutine cacheGlyphPattern = nullptr;

  PixelRoutine putPixel = nullptr;
  PixelRoutine putPixelPoly = nullptr;
  PixelRoutine xorPixel = nullptr;
  GetPixelRoutine getPixel = nullptr;
  PixelRgbRoutine putPixelRgb = nullptr;
  PixelPackedRoutine putPixelPacked = nullptr;
  GetPixelRgbRoutine getPixelRgb = nullptr;
  HLineRoutine hLine = nullptr;
  VLineRoutine vLine = nullptr;
  VLineRoutine vLine2 = nullptr;
  VLineRoutine vLineXor = nullptr;

  LineKernel lineXDown = nullptr;
  LineKernel lineXUp = nullptr;
  LineKernel lineYRight = nullptr;
  LineKernel lineYLeft = nullptr;
  LineKernel lineXDownXor = nullptr;
  LineKernel lineXUpXor = nullptr;
  LineKernel lineYRightXor = nullptr;
  LineKernel lineYLeftXor = nullptr;
  LineKernel lineXDownCached = nullptr;
  LineKernel lineXUpCached = nullptr;
  LineKernel lineYRightCached = nullptr;
  LineKernel lineYLeftCached = nullptr;

  FillRectRoutine fillRect = nullptr;
  FillRegionRoutine fillRegion = nullptr;
  FillRegionRoutine fillRegionCached = nullptr;
  FillRegionPatternRoutine fillRegionPattern = nullptr;
  FillSpansRoutine fillSpans = nullptr;
  FillSpansRoutine fillSpansCached = nullptr;
  FillSpansPatternRoutine fillSpansPattern = nullptr;
  FloodFillRoutine floodFill = nullptr;
  FloodFillRoutine floodFillBorder = nullptr;

  PutImageRoutine putImage = nullptr;
  PutImageTransparentRoutine putImageTransparent = nullptr;
  GetImageRoutine getImage = nullptr;
  GetImageRoutine getImageTiled = nullptr;
  StretchRoutine stretchImage = nullptr;
  StretchRoutine stretchImage2 = nullptr;
  StretchRoutine stretchImage4 = nullptr;

  BeginPixelRowRoutine beginPixelRow = nullptr;
  PutNextPixelRoutine putNextPixel = nullptr;

  GlyphRoutine drawGlyph = nullptr;
  GlyphRoutine drawGlyphClipped = nullptr;
  GlyphPatternRoutine drawGlyphPattern = nullptr;
  GlyphPatternRoutine drawGlyphPatternClipped = nullptr;
};

}  // namespace svga
