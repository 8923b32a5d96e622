// Lines, rectangle outlines, polygons and polylines, clipped to the view.
//
// DrawLine classifies the line by its major axis and direction, carries the minor
// coordinate as an integer plus a 32-bit fraction (16 significant bits of slope, error
// term starting at one half, so each pixel is the exact minor coordinate rounded), clips
// the line arithmetically without changing that error term, and hands one run to a run
// kernel of the routine table. Inside the view a clipped line lights exactly the pixels
// of the unclipped line, except that where its far end is clipped on the minor axis it
// may end one pixel earlier.
#pragma once

#include <cstdint>

namespace svga {

// Drawing modes.
inline constexpr int32_t kLinePlain = 0;   ///< store the colour
inline constexpr int32_t kLineXor = 1;     ///< exclusive-or the colour into each pixel
inline constexpr int32_t kLineCached = 2;  ///< append the pixels to the screen cache

// Results of DrawLine.
inline constexpr int32_t kLineDone = 0;         ///< drawn, or wholly outside the view
inline constexpr int32_t kLineNoCacheRoom = 1;  ///< mode 2: the cache cannot take it; not drawn
inline constexpr int32_t kLineInvalid = 2;      ///< mode not 0..2, or a coordinate outside
                                                ///< -32768..32767; not drawn

/// Draws the line from (x1, y1) to (x2, y2) in a drawing mode, clipped to the view. With
/// lib_flags kLibLineSkipFirst set every line leaves out the point given first.
int32_t DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour, int32_t mode);

/// The outline as four lines: (x1,y1)->(x2,y1), (x1,y1)->(x1,y2), (x2,y2)->(x2,y1),
/// (x2,y2)->(x1,y2). Returns the result of the last.
int32_t DrawRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour, int32_t mode);

// `points` holds x0, y0, x1, y1, ... and ends at the first point whose x is -1; at most
// 25 segments are drawn. DrawPolygon closes from the last point reached back to the first
// and returns the result of that closing line; DrawPolyline returns the last point
// reached. A null list draws nothing (DrawPolygon gives 0, DrawPolyline null).
/// The x that ends a point list.
inline constexpr int32_t kPolyEnd = -1;
/// Segments a point list draws at most.
inline constexpr int32_t kPolyMaxSegments = 25;
/// Draws the closed outline through the points.
int32_t DrawPolygon(const int32_t* points, int32_t colour, int32_t mode);
/// Draws the open line through the points.
const int32_t* DrawPolyline(const int32_t* points, int32_t colour, int32_t mode);

}  // namespace svga
