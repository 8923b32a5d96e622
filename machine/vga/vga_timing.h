// Frame timing: the CRTC's horizontal and vertical counts and the dot clock give the
// length of a scan line and of a frame; the position of the beam at a moment of the
// machine clock gives the retrace and display-enable bits of input status 1. Everything
// the status register knows about time is here, so that irregular retraces can be added
// in one place.
#pragma once

#include <array>
#include <cstdint>

#include "machine/cards/card.h"

namespace vpc {

// Frame timing of the current mode, in PIT ticks, derived from the CRTC and the clock
// select of Miscellaneous Output; the dot and line counts it was computed from follow.
struct FrameTiming {
  uint64_t frame_ticks = 0;             // one whole frame
  uint64_t vertical_retrace_ticks = 0;  // length of vertical retrace within it
  uint64_t line_ticks = 0;              // one scan line
  uint64_t display_enable_ticks = 0;    // active part of one scan line

  uint32_t dot_clock_hz = 0;        // after the SR01 divide-by-two
  uint32_t line_dots = 0;           // horizontal total in dots
  uint32_t display_dots = 0;        // horizontal display end in dots
  uint32_t frame_lines = 0;         // vertical total in scan lines
  uint32_t display_lines = 0;       // vertical display end in scan lines
  uint32_t retrace_start_line = 0;  // first scan line of vertical retrace
  uint32_t retrace_lines = 0;       // scan lines of vertical retrace
  // Dots per nanosecond as a 0.64 binary fraction (dot clocks stay below 1 GHz): the
  // status read costs a multiply, not a 128-bit division, and stays exact to a dot for
  // centuries of machine time.
  uint64_t dots_per_ns_q64 = 0;

  // Frames per second, for reports and tests.
  double refreshHz() const;
};

// The registers the timing is computed from. `crtc` and `sequencer` are the standard
// register files (indexes as on the VGA).
FrameTiming ComputeFrameTiming(uint8_t misc_output, const std::array<uint8_t, 256>& sequencer,
                               const std::array<uint8_t, 256>& crtc,
                               const DisplayExtensions& extensions);

// Input status 1 (3DAh/3BAh) bits 0 and 3 at `nanoseconds` of machine time.
uint8_t RetraceStatusBits(const FrameTiming& timing, uint64_t nanoseconds);

}  // namespace vpc
