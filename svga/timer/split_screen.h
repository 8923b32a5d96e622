// The split screen: the CRTC's line compare restarts the display at video memory offset 0
// after a chosen scan line, so the bottom of the screen shows the start of video memory
// whatever the display start of the top. With the retrace timer running the change waits
// for the tick, which applies it during the retrace.
#pragma once

#include <cstdint>

namespace svga {

inline constexpr int32_t kSplitLineSet = 0;       ///< the split is set
inline constexpr int32_t kSplitLineTooLarge = 1;  ///< line compare has 10 bits
/// Line compare values stop below this.
inline constexpr int32_t kLineCompareLimit = 1024;
/// Modes of fewer visible lines than this are double-scanned (320x200 shows 400 scan
/// lines): their split line counts twice in scan lines.
inline constexpr int32_t kDoubleScanBelowLines = 280;

/// Splits the screen after pixel row `line` (0..1023; result 1 otherwise, for a negative
/// line too). The first split
/// turns on the panning compatibility bit so that the bottom part is not panned. With the
/// timer installed the tick applies it (lib_flags bit 14) and, unless bit 23 is set, this
/// waits for that tick; without the timer the line compare is set at the next retrace.
int32_t SetSplitLine(int32_t line);
/// split_line = 1023 (no split) at the next retrace; clears lib_flags bit 22.
void ClearSplit();

/// Line compare = `line`: CRTC 18h = bits 0..7, CRTC 07h bit 4 = bit 8, CRTC 09h bit 6 =
/// bit 9; the other bits of 07h and 09h keep their values.
void SetLineCompareNow(int32_t line);
/// waitRetrace(), then SetLineCompareNow(line) with interrupts disabled.
void SetLineCompare(int32_t line);

/// Attribute register 10h bit 5 (pixel panning compatibility): the part below the line
/// compare is shown without the pixel panning.
void EnablePanningCompat();

}  // namespace svga
