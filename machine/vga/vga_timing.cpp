#include "machine/vga/vga_timing.h"

#include <algorithm>

#include "machine/clock.h"
#include "machine/vga/vga_registers.h"

namespace vpc {

namespace {

constexpr uint64_t kNsPerSecond = 1000000000;

// Misc Output bits 2-3: the two crystals of the VGA. Selects 2 and 3 are the feature
// connector's external clock and a reserved value; with nothing attached there they run
// the standard 25.175 MHz clock.
constexpr std::array<uint32_t, 4> kDotClockHz = {25175000, 28322000, 25175000, 25175000};

uint64_t DotsToTicks(uint64_t dots, uint32_t dot_clock_hz) {
  return (dots * kPitHz + dot_clock_hz / 2) / dot_clock_hz;
}

// A fixed pseudo-random value per frame number (the splitmix64 finaliser): the jitter of
// one frame does not depend on which frames were looked at before.
uint64_t FrameNoise(uint64_t frame) {
  uint64_t value = frame + 0x9E3779B97F4A7C15ull;
  value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
  value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
  return value ^ (value >> 31);
}

}  // namespace

double FrameTiming::refreshHz() const {
  const uint64_t frame_dots = uint64_t(line_dots) * frame_lines;
  return frame_dots == 0 ? 0.0 : double(dot_clock_hz) / double(frame_dots);
}

FrameTiming ComputeFrameTiming(uint8_t misc_output, const std::array<uint8_t, 256>& sequencer,
                               const std::array<uint8_t, 256>& crtc,
                               const DisplayExtensions& extensions) {
  using namespace vga;
  FrameTiming timing;
  const uint8_t clocking = sequencer[kSrClockingMode];
  uint32_t dot_clock = extensions.dot_clock_hz != 0
                           ? extensions.dot_clock_hz
                           : kDotClockHz[(misc_output & kClockSelectMask) >> 2];
  if (clocking & kDotClockHalved) dot_clock /= 2;
  timing.dot_clock_hz = dot_clock;
  timing.dots_per_ns_q64 =
      uint64_t((static_cast<unsigned __int128>(dot_clock) << 64) / kNsPerSecond);

  const uint32_t character_dots = (clocking & kEightDotCharacters) ? 8 : 9;
  timing.line_dots = (uint32_t(crtc[kCrHorizontalTotal]) + 5) * character_dots;
  timing.display_dots = (uint32_t(crtc[kCrHorizontalDisplayEnd]) + 1) * character_dots;

  // The 10-bit vertical counts: bits 8 and 9 live in the overflow register CR07.
  const uint8_t overflow = crtc[kCrOverflow];
  const uint32_t vertical_total =
      (crtc[kCrVerticalTotal] | ((overflow & 0x01) << 8) | ((overflow & 0x20) << 4)) +
      extensions.vertical_total_high;
  const uint32_t display_end =
      crtc[kCrVerticalDisplayEnd] | ((overflow & 0x02) << 7) | ((overflow & 0x40) << 3);
  const uint32_t retrace_start =
      (crtc[kCrVerticalRetraceStart] | ((overflow & 0x04) << 6) | ((overflow & 0x80) << 2)) +
      extensions.vertical_retrace_start_high;
  timing.frame_lines = vertical_total + 2;
  timing.display_lines = display_end + extensions.vertical_display_end_high + 1;
  timing.retrace_start_line = retrace_start;
  // Retrace ends when the low four bits of the line counter match CR11 bits 0-3.
  const uint32_t retrace_length = (crtc[kCrVerticalRetraceEnd] - retrace_start) & 0x0F;
  timing.retrace_lines = retrace_length == 0 ? 16 : retrace_length;

  timing.line_ticks = DotsToTicks(timing.line_dots, dot_clock);
  timing.display_enable_ticks = DotsToTicks(timing.display_dots, dot_clock);
  timing.frame_ticks = DotsToTicks(uint64_t(timing.line_dots) * timing.frame_lines, dot_clock);
  timing.vertical_retrace_ticks =
      DotsToTicks(uint64_t(timing.line_dots) * timing.retrace_lines, dot_clock);
  return timing;
}

uint64_t RetraceStartDot(const FrameTiming& timing, const RetraceIrregularity& irregularity,
                         uint64_t frame) {
  const uint64_t frame_dots = uint64_t(timing.line_dots) * timing.frame_lines;
  const uint64_t start = uint64_t(timing.retrace_start_line) * timing.line_dots;
  if (irregularity.jitter_ticks == 0 || frame_dots == 0) return start;
  const uint64_t reach_dots = uint64_t(irregularity.jitter_ticks) * timing.dot_clock_hz / kPitHz;
  if (reach_dots == 0) return start;
  const int64_t shift = int64_t(FrameNoise(frame) % (2 * reach_dots + 1)) - int64_t(reach_dots);
  // Early or late, the retrace stays within its own frame (a retrace the registers already
  // run past the frame end is only ever moved earlier).
  const uint64_t retrace_dots = uint64_t(timing.retrace_lines) * timing.line_dots;
  const int64_t latest =
      int64_t(std::max(start, frame_dots > retrace_dots ? frame_dots - retrace_dots : 0));
  return uint64_t(std::clamp(int64_t(start) + shift, int64_t(0), latest));
}

uint8_t RetraceStatusBits(const FrameTiming& timing, const RetraceIrregularity& irregularity,
                          uint64_t nanoseconds) {
  using namespace vga;
  const uint64_t frame_dots = uint64_t(timing.line_dots) * timing.frame_lines;
  if (frame_dots == 0) return kDisplayDisabled;
  const uint64_t dots =
      uint64_t((static_cast<unsigned __int128>(nanoseconds) * timing.dots_per_ns_q64) >> 64);
  const uint64_t frame = dots / frame_dots;
  const uint64_t position = dots % frame_dots;
  const uint32_t line = uint32_t(position / timing.line_dots);
  const uint32_t dot = uint32_t(position % timing.line_dots);

  uint8_t status = 0;
  if (line >= timing.display_lines || dot >= timing.display_dots) status |= kDisplayDisabled;
  const uint32_t every = irregularity.retrace_every_frames;
  if (every > 1 && frame % every != 0) return status;
  const uint64_t retrace_start = RetraceStartDot(timing, irregularity, frame);
  const uint64_t retrace_dots = uint64_t(timing.retrace_lines) * timing.line_dots;
  if (position >= retrace_start && position - retrace_start < retrace_dots)
    status |= kVerticalRetrace | kDisplayDisabled;
  return status;
}

}  // namespace vpc
