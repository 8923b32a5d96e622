#include "svga/draw/line_clip.h"

#include <limits>

namespace svga {
namespace {

constexpr uint64_t kOne = uint64_t{1} << 32;  // 1.0 in the error term's units
constexpr uint64_t kCarryFarEnd = 0x80000001u;
constexpr uint64_t kBorrowFarEnd = 0x80000000u;

uint64_t CeilDiv(uint64_t dividend, uint64_t divisor) {
  return dividend / divisor + (dividend % divisor != 0 ? 1 : 0);
}

// Major coordinates computed in 64 bits are stored back as 32-bit values; anything beyond
// that range is far outside every view, which is all DrawLine needs to see of it.
int32_t Narrow(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// A line whose minor coordinate never moves cannot reach another row or column; marking
// it empty keeps the divisions below away from a zero slope.
void MarkEmpty(AxisLine& line) { line.major1 = Narrow(int64_t{line.major2} + 1); }

}  // namespace

uint32_t ClipCarry(AxisLine& line, const AxisView& view, uint32_t slope) {
  int64_t major = line.major1;
  int64_t minor = line.minor1;
  uint32_t error = kHalfError;
  if (major < view.major_low) {
    // n steps at once: the whole part of n * slope moves the minor coordinate, the fraction
    // joins the error term, and its carry is one step more.
    const uint64_t steps = static_cast<uint64_t>(view.major_low - major);
    major = view.major_low;
    const uint64_t advance = steps * slope;
    minor += static_cast<int64_t>(advance >> 32);
    const uint32_t sum = error + static_cast<uint32_t>(advance);
    if (sum < error) minor += 1;
    error = sum;
  }
  if (minor < view.minor_low) {
    if (slope == 0) {
      MarkEmpty(line);
      return error;
    }
    // The step count after which the m-th carry has just happened, and the error term it
    // leaves.
    const uint64_t carries = static_cast<uint64_t>(view.minor_low - minor);
    minor = view.minor_low;
    const uint64_t needed = carries * kOne - error;
    uint64_t steps = needed / slope;
    const uint64_t rest = needed % slope;
    if (rest != 0) {
      steps += 1;
      error = static_cast<uint32_t>(slope - rest);
    } else {
      error = 0;
    }
    major += static_cast<int64_t>(steps);
  }
  line.major1 = Narrow(major);
  line.minor1 = Narrow(minor);
  if (line.minor2 > view.minor_high) {
    if (slope == 0) {
      MarkEmpty(line);
      return error;
    }
    const uint64_t rows = static_cast<uint64_t>(line.minor2 - view.minor_high);
    line.minor2 = view.minor_high;
    const uint64_t back = (rows - 1) * kOne + kCarryFarEnd;
    line.major2 = Narrow(int64_t{line.major2} - static_cast<int64_t>(CeilDiv(back, slope)));
  }
  return error;
}

uint32_t ClipBorrow(AxisLine& line, const AxisView& view, uint32_t slope) {
  // The magnitude subtracted at every step; a zero slope would stand for a whole unit.
  const uint64_t magnitude = kOne - slope;
  int64_t major = line.major1;
  int64_t minor = line.minor1;
  uint32_t error = kHalfError;
  if (major < view.major_low) {
    const uint64_t steps = static_cast<uint64_t>(view.major_low - major);
    major = view.major_low;
    const uint64_t retreat = steps * magnitude;
    minor -= static_cast<int64_t>(retreat >> 32);
    const uint32_t fraction = static_cast<uint32_t>(retreat);
    if (error < fraction) minor -= 1;
    error -= fraction;
  }
  if (minor > view.minor_high) {
    // The step at which the d-th borrow happens, and the error term after it.
    const uint64_t borrows = static_cast<uint64_t>(minor - view.minor_high);
    minor = view.minor_high;
    const uint64_t reach = (borrows - 1) * kOne + error;
    const uint64_t steps = reach / magnitude + 1;
    error = static_cast<uint32_t>(reach % magnitude - magnitude);
    major += static_cast<int64_t>(steps);
  }
  line.major1 = Narrow(major);
  line.minor1 = Narrow(minor);
  if (line.minor2 < view.minor_low) {
    const uint64_t rows = static_cast<uint64_t>(view.minor_low - line.minor2);
    line.minor2 = view.minor_low;
    const uint64_t back = (rows - 1) * kOne + kBorrowFarEnd;
    line.major2 = Narrow(int64_t{line.major2} - static_cast<int64_t>(CeilDiv(back, magnitude)));
  }
  return error;
}

}  // namespace svga
