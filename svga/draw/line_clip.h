// The clip steps of the line algorithm. Each works on a line already ordered along its
// major axis (major1 <= major2) whose minor coordinate moves by one on every carry (the
// Carry forms: down, right) or on every borrow (the Borrow forms: up, left) of the 32-bit
// error term, with slope `slope` as the kernels take it. From the near end it skips the
// invisible part arithmetically and returns the error term of the first visible pixel, so
// the pixels that follow are exactly the unclipped line's; it pulls the far end back to
// where the minor coordinate leaves the view.
//
// The far major end is not clipped here: DrawLine clips it with the run's count.
#pragma once

#include <cstdint>

namespace svga {

// A line in major/minor coordinates (x-major: major = x; y-major: major = y).
struct AxisLine {
  int32_t major1 = 0;
  int32_t minor1 = 0;
  int32_t major2 = 0;
  int32_t minor2 = 0;
};

// The view in the same coordinates.
struct AxisView {
  int32_t major_low = 0;
  int32_t minor_low = 0;
  int32_t minor_high = 0;
};

inline constexpr uint32_t kHalfError = 0x80000000u;

// Minor coordinate increasing: near end clipped against major_low, then minor_low; far
// end against minor_high.
uint32_t ClipCarry(AxisLine& line, const AxisView& view, uint32_t slope);
// Minor coordinate decreasing (slope = 2^32 - magnitude): near end against major_low,
// then minor_high; far end against minor_low.
uint32_t ClipBorrow(AxisLine& line, const AxisView& view, uint32_t slope);

}  // namespace svga
