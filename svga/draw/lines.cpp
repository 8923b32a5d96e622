// DrawLine: classification, slope, clipping and the hand-over to one run kernel.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/line_clip.h"
#include "svga/draw/lines.h"
#include "svga/draw/pixel_address.h"

namespace svga {
namespace {

enum class Axis { x, y };
enum class MinorDirection { increasing, decreasing };

bool Fits16(int32_t value) { return value >= -32768 && value <= 32767; }

bool ModeValid(int32_t mode) { return mode >= kLinePlain && mode <= kLineCached; }

// The view seen along a line's axes.
struct AxisBounds {
  AxisView clip;
  int32_t major_high = 0;
};

AxisBounds BoundsFor(Axis axis) {
  if (axis == Axis::x) return {{gs.viewx1, gs.viewy1, gs.viewy2}, gs.viewx2};
  return {{gs.viewy1, gs.viewx1, gs.viewx2}, gs.viewy2};
}

// The fraction of minor per major step in 16 bits, as the kernels' 32-bit slope. For
// y-major lines an exact diagonal (|q| = 65536) would wrap to 0 and a vertical line gets
// the smallest positive slope.
uint32_t SlopeFor(Axis axis, int32_t major_delta, int32_t minor_delta) {
  int64_t q = int64_t{minor_delta} * 65536 / major_delta;
  if (axis == Axis::y) {
    if (q == 65536) q = 65535;
    if (q == -65536) q = -65535;
    if (q == 0) q = 1;
  }
  return static_cast<uint32_t>(q * 65536);
}

LineKernel KernelFor(Axis axis, MinorDirection direction, int32_t mode) {
  const RoutineTable& table = gs.routines;
  const bool up = direction == MinorDirection::decreasing;
  if (axis == Axis::x) {
    if (mode == kLineXor) return up ? table.lineXUpXor : table.lineXDownXor;
    if (mode == kLineCached) return up ? table.lineXUpCached : table.lineXDownCached;
    return up ? table.lineXUp : table.lineXDown;
  }
  if (mode == kLineXor) return up ? table.lineYLeftXor : table.lineYRightXor;
  if (mode == kLineCached) return up ? table.lineYLeftCached : table.lineYRightCached;
  return up ? table.lineYLeft : table.lineYRight;
}

void DrawSinglePoint(int32_t x, int32_t y, int32_t colour, int32_t mode) {
  PixelRoutine routine = gs.routines.putPixel;
  if (mode == kLineXor) routine = gs.routines.xorPixel;
  if (mode == kLineCached) routine = gs.routines.cachePixel;
  if (routine != nullptr) routine(x, y, colour);
}

// The caller's end points seen along the major axis, major1 <= major2 after ordering.
int32_t DrawAlongAxis(Axis axis, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour,
                      int32_t mode) {
  const int32_t major_delta = axis == Axis::x ? x2 - x1 : y2 - y1;
  const int32_t minor_delta = axis == Axis::x ? y2 - y1 : x2 - x1;
  AxisLine line = axis == Axis::x ? AxisLine{x1, y1, x2, y2} : AxisLine{y1, x1, y2, x2};
  const bool reversed = line.major1 > line.major2;
  if (reversed) {
    std::swap(line.major1, line.major2);
    std::swap(line.minor1, line.minor2);
  }
  const AxisBounds view = BoundsFor(axis);
  if (line.major1 > view.major_high || line.major2 < view.clip.major_low) return kLineDone;

  const uint32_t slope = SlopeFor(axis, major_delta, minor_delta);
  const MinorDirection direction =
      line.minor2 >= line.minor1 ? MinorDirection::increasing : MinorDirection::decreasing;
  uint32_t error = 0;
  if (direction == MinorDirection::increasing) {
    if (line.minor1 > view.clip.minor_high || line.minor2 < view.clip.minor_low) return kLineDone;
    error = ClipCarry(line, view.clip, slope);
  } else {
    if (line.minor2 > view.clip.minor_high || line.minor1 < view.clip.minor_low) return kLineDone;
    error = ClipBorrow(line, view.clip, slope);
  }

  if ((gs.lib_flags & kLibLineSkipFirst) != 0) {
    if (reversed) {
      line.major2 -= 1;  // the caller's first point is the far end now
    } else {
      line.major1 += 1;
      const uint32_t before = error;
      error += slope;
      const bool carry = error < before;
      if (direction == MinorDirection::increasing && carry) line.minor1 += 1;
      if (direction == MinorDirection::decreasing && !carry) line.minor1 -= 1;
    }
  }
  if (line.major2 < line.major1 || line.major1 > view.major_high ||
      line.major2 < view.clip.major_low) {
    return kLineDone;
  }
  // The far major end is clipped here, by the run's length.
  const int32_t count = std::min(line.major2 - line.major1, view.major_high - line.major1);
  if (gs.graph_on != 1) return kLineDone;
  const LineKernel kernel = KernelFor(axis, direction, mode);
  if (kernel == nullptr) return kLineDone;
  const int32_t x = axis == Axis::x ? line.major1 : line.minor1;
  const int32_t y = axis == Axis::x ? line.minor1 : line.major1;
  const uint32_t count_colour =
      (static_cast<uint32_t>(colour & 0xFF) << 16) | static_cast<uint32_t>(count);
  kernel(slope, count_colour, static_cast<uint32_t>(PixelOffset(x, y)), error);
  return kLineDone;
}

}  // namespace

int32_t DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour, int32_t mode) {
  if (!ModeValid(mode) || !Fits16(x1) || !Fits16(y1) || !Fits16(x2) || !Fits16(y2)) {
    return kLineInvalid;
  }
  const int32_t dx = x2 - x1;
  const int32_t dy = y2 - y1;
  if (dx == 0 && dy == 0) {
    DrawSinglePoint(x1, y1, colour, mode);
    return kLineDone;
  }
  if (mode == kLineCached) {
    // The kernel appends one entry per pixel without testing for room: reserve them all
    // (the run has one pixel more than its length).
    const int32_t pixels = std::max(std::abs(dx), std::abs(dy)) + 1;
    if (gs.routines.reserveCache == nullptr ||
        gs.routines.reserveCache(0, 1000, pixels) != pixels) {
      return kLineNoCacheRoom;
    }
  }
  const Axis axis = std::abs(dx) > std::abs(dy) ? Axis::x : Axis::y;
  return DrawAlongAxis(axis, x1, y1, x2, y2, colour, mode);
}

}  // namespace svga
