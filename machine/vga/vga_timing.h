// Frame timing: the CRTC's horizontal and vertical counts and the dot clock give the
// length of a scan line and of a frame; the position of the beam at a moment of the
// machine clock gives the retrace and display-enable bits of input status 1. Everything
// the status register knows about time is here, including the test controls that make the
// vertical retrace irregular.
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

// Test controls for a display whose vertical retrace is not regular. Both depend on the
// frame number only, so input status 1 stays a function of machine time and a run on the
// virtual clock repeats exactly.
struct RetraceIrregularity {
  // Each frame's vertical retrace starts up to this many PIT ticks early or late, by a
  // pseudo-random amount fixed per frame number (a monitor whose sync wanders). The
  // retrace keeps its length and stays inside its frame; the display-enable timing of the
  // scan lines is not moved.
  uint32_t jitter_ticks = 0;
  // Only frames whose number is a multiple of this show their vertical retrace; the others
  // keep bit 3 clear throughout, as a poll that misses them would see. 0 and 1: every frame.
  uint32_t retrace_every_frames = 1;

  friend bool operator==(const RetraceIrregularity&, const RetraceIrregularity&) = default;
};

// Input status 1 (3DAh/3BAh) bits 0 and 3 at `nanoseconds` of machine time.
uint8_t RetraceStatusBits(const FrameTiming& timing, const RetraceIrregularity& irregularity,
                          uint64_t nanoseconds);

// Where frame `frame`'s vertical retrace begins, in dots from the start of the frame.
uint64_t RetraceStartDot(const FrameTiming& timing, const RetraceIrregularity& irregularity,
                         uint64_t frame);

}  // namespace vpc
