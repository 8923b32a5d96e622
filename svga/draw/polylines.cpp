// Rectangle outlines, polygons and polylines, all made of DrawLine calls with the colour
// and mode passed unchanged. A corner shared by two lines is drawn twice: in exclusive-or
// mode it keeps its old value unless the lines leave out their first point.
#include <cstdint>

#include "svga/draw/lines.h"

namespace svga {
namespace {

// Draws the open chain and returns the last point reached: the one before the first
// terminator, or the 26th point after 25 segments.
const int32_t* DrawChain(const int32_t* points, int32_t colour, int32_t mode) {
  int32_t index = 0;  // counts integers: 2 per point
  while (index < 2 * kPolyMaxSegments && points[index + 2] != kPolyEnd) {
    DrawLine(points[index], points[index + 1], points[index + 2], points[index + 3], colour, mode);
    index += 2;
  }
  return points + index;
}

}  // namespace

int32_t DrawRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour,
                      int32_t mode) {
  DrawLine(x1, y1, x2, y1, colour, mode);
  DrawLine(x1, y1, x1, y2, colour, mode);
  DrawLine(x2, y2, x2, y1, colour, mode);
  return DrawLine(x2, y2, x1, y2, colour, mode);
}

int32_t DrawPolygon(const int32_t* points, int32_t colour, int32_t mode) {
  if (points == nullptr) return kLineDone;
  const int32_t* last = DrawChain(points, colour, mode);
  return DrawLine(last[0], last[1], points[0], points[1], colour, mode);
}

const int32_t* DrawPolyline(const int32_t* points, int32_t colour, int32_t mode) {
  if (points == nullptr) return nullptr;
  return DrawChain(points, colour, mode);
}

}  // namespace svga
