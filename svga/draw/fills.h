// Region, span-list and flood fills of the SVGA256 set, the edge-table sorter and the
// library-wide edge storage the flood fills record into.
//
// Region fills walk an edge table (Region): each scanline's values are read from its own
// EdgeRow and the overflow blocks chained behind it, as (x1, x2) pairs once sorted. Span
// lists (SpanList) are runs relative to each other. Each is filled with one colour, into
// the screen cache, or from a pattern image tiled across the screen (PatternFill), always
// clipped to the view.
#pragma once

#include <cstddef>
#include <cstdint>

#include "svga/core/edge_table_types.h"
#include "svga/draw/fill_types.h"

namespace svga {

/// Values one sorted scanline holds at most (25 pairs).
inline constexpr int32_t kSortedValuesPerRow = 50;
/// Overflow blocks of the first edge pool; record mode adds more as a shape needs them.
inline constexpr int32_t kEdgePoolRows = 256;

/// SortEdgeTable results.
inline constexpr int32_t kSortDone = 0;            ///< the rows hold sorted pairs now
inline constexpr int32_t kSortNullRegion = 1;      ///< no region given
inline constexpr int32_t kSortNullTable = 2;       ///< the region has no table
inline constexpr int32_t kSortAlreadySorted = -1;  ///< flags bit 0 was set; nothing changed

/// Flood fill results.
inline constexpr int32_t kFloodDone = 0;         ///< finished (also: seed not fillable)
inline constexpr int32_t kFloodVisitedFull = 1;  ///< memory for visited marks ran out; ended early
inline constexpr int32_t kFloodPoolFull =
    2;  ///< record mode: no memory for overflow blocks; ended early
inline constexpr int32_t kFloodNoMemory = 4;      ///< no memory for the work buffers; nothing drawn
inline constexpr int32_t kFloodStackFull = 5;     ///< memory for pending spans ran out; ended early
inline constexpr int32_t kFloodSeedOutside = 6;   ///< the seed lies outside the view
inline constexpr int32_t kFloodNoEdgeTable = -1;  ///< record mode: PrepareEdgeTable failed
/// The fill colour that selects record mode.
inline constexpr int32_t kFloodRecord = -1;

/// Sorts a region's scanlines into (x1, x2) pairs by the start_mask bits and sets flags
/// bit 0. Searches each scanline's whole chain; pairs that do not fit the blocks the
/// scanline already has are dropped. Rows below 0 (and, for the library's edge table,
/// past its rows) are left alone.
int32_t SortEdgeTable(Region* region);

/// Makes sure the library-wide edge table has a row for every scanline of the logical
/// screen (at least physy) and the first overflow pool exists: 0, or -1 when memory ran
/// out (then no edge storage is left allocated).
int32_t PrepareEdgeTable();

/// Frees the edge table, every overflow pool, the recorded region and the flood-fill work
/// memory (CloseGraphics, ResetLibraryState).
void FreeEdgeStorage();

/// Bytes of work memory the flood fills hold between calls (visited marks, pending spans,
/// the row copies of a banked screen).
size_t FloodFillWorkBytes();

/// Frees the flood-fill work memory; the next fill allocates it again.
void FreeFloodFillWork();

namespace svga256 {

/// Fills every pair of a region's scanlines inside the view with one colour.
void fillRegion(Region* region, int32_t colour);
/// The same pixels as screen-cache entries; flushes the cache before it returns.
void fillRegionCached(Region* region, int32_t colour);
/// The same pixels taken from a pattern tiled across the screen.
void fillRegionPattern(Region* region, const PatternFill* pattern);

/// Fills the runs of a span list inside the view with one colour.
void fillSpans(const SpanList* list, int32_t colour);
/// The same pixels as screen-cache entries; flushes the cache before it returns.
void fillSpansCached(const SpanList* list, int32_t colour);
/// The same pixels taken from a pattern tiled across the screen.
void fillSpansPattern(const SpanList* list, const PatternFill* pattern);

/// Fills the 4-connected area around (x, y) bounded by pixels of `boundary` (mod 256);
/// a fill colour of -1 records the spans into the library's edge table instead.
int32_t floodFillBorder(int32_t x, int32_t y, int32_t boundary, int32_t fill_colour);
/// Replaces the 4-connected area of colour `target` (mod 256) that holds (x, y); a fill
/// colour of -1 records the spans into the library's edge table instead.
int32_t floodFill(int32_t x, int32_t y, int32_t target, int32_t fill_colour);

}  // namespace svga256
}  // namespace svga
