// The pixel stream: a run of PackedRGB pixels written left to right across rows and bank
// boundaries, each pixel turned into a palette index through the current conversion
// table. The state (stream_x, stream_y, stream_width, stream_end_x, stream_ofs) lives in
// GraphicsState; stream_ofs is the current pixel's offset from w_win_start.
#pragma once

#include <cstdint>

#include "svga/core/palette_types.h"

namespace svga {

/// Starts a stream at (x, y) whose rows are `width` pixels; maps the write window onto the
/// first pixel and returns w_win_start.
int32_t beginPixelRow(int32_t x, int32_t y, int32_t width);

/// Writes the current pixel (only inside the view) and advances by `step` pixels, wrapping
/// to the next row at the end of the stream's row and moving the write window a whole
/// window when the offset leaves it. Outside the view nothing is written, but the stream
/// advances and crosses banks all the same.
void putNextPixel(PackedRGB colour, int32_t step);

}  // namespace svga
