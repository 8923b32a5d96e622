// The records the span-list and pattern fills take: a span list of runs, each relative to
// the previous one, and the placement of a tiled pattern image.
#pragma once

#include <cstdint>

namespace svga {

struct ImageRecord;

/// One run of a span list, placed relative to the previous run.
struct SpanRun {
  int16_t dx = 0;  ///< pixels to move right first: from x0 on a new scanline, else from the pixel
                   ///< after the previous run
  int16_t dy = 0;  ///< 0: same scanline; otherwise move dy scanlines and restart at x0
  int16_t length = 0;     ///< pixels in the run (at least 1)
  uint16_t reserved = 0;  ///< not read
};

/// A list of runs filled in one call.
struct SpanList {
  int32_t x0 = 0;                 ///< x at which every scanline of the list starts
  int32_t y0 = 0;                 ///< first scanline
  const SpanRun* runs = nullptr;  ///< the runs, in order
  int32_t count = 0;              ///< number of runs
};

/// Where a tiled pattern image lies on the screen.
struct PatternFill {
  int16_t anchor_x = 0;                ///< screen x at which pattern column pattern_x lies
  int16_t anchor_y = 0;                ///< screen y at which pattern row pattern_y lies
  int16_t pattern_x = 0;               ///< pattern column placed at anchor_x
  int16_t pattern_y = 0;               ///< pattern row placed at anchor_y
  const ImageRecord* image = nullptr;  ///< an image of one byte per pixel
};

}  // namespace svga
