/*
 * Moves the scan line at which the display restarts from the beginning of video memory.
 * SetSplitLine records the pixel row in gs, then either flags it as pending for the retrace
 * timer's tick or converts it to scan lines and writes the CRTC itself through SetLineCompare.
 * ClearSplit always takes the direct path.
 */
#include "svga/timer/split_screen.h"

#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/platform/interrupts.h"
#include "svga/platform/ports.h"
#include "svga/timer/retrace_wait.h"

namespace svga {
namespace {

constexpr uint16_t kCrtcIndex = 0x3D4;
constexpr uint16_t kCrtcData = 0x3D5;
constexpr uint16_t kAttributeIndexAndData = 0x3C0;
constexpr uint16_t kAttributeData = 0x3C1;
constexpr uint8_t kCrtcOverflow = 0x07;
constexpr uint8_t kCrtcMaximumScanLine = 0x09;
constexpr uint8_t kCrtcLineCompare = 0x18;
constexpr uint8_t kOverflowLineCompareBit8 = 0x10;
constexpr uint8_t kMaximumScanLineCompareBit9 = 0x40;
// Attribute register 10h (mode control) with the palette address source bit.
constexpr uint8_t kAttributeModeControlIndex = 0x30;
constexpr uint8_t kPanningCompatibility = 0x20;

// The index write and the data access belong together: code that selects another CRTC register in
// between would redirect the access.
uint8_t ReadCrtc(uint8_t index) {
  OutByte(kCrtcIndex, index);
  return InByte(kCrtcData);
}

void WriteCrtc(uint8_t index, uint8_t value) {
  OutByte(kCrtcIndex, index);
  OutByte(kCrtcData, value);
}

// Sets or clears `bit` of a CRTC register, keeping the others.
void SetCrtcBit(uint8_t index, uint8_t bit, bool on) {
  const uint8_t value = ReadCrtc(index);
  WriteCrtc(index, static_cast<uint8_t>(on ? (value | bit) : (value & ~bit)));
}

int32_t ScanLinesOf(int32_t line) { return gs.physy < kDoubleScanBelowLines ? line * 2 : line; }

}  // namespace

void SetLineCompareNow(int32_t line) {
  WriteCrtc(kCrtcLineCompare, static_cast<uint8_t>(line & 0xFF));
  SetCrtcBit(kCrtcOverflow, kOverflowLineCompareBit8, (line & 0x100) != 0);
  SetCrtcBit(kCrtcMaximumScanLine, kMaximumScanLineCompareBit9, (line & 0x200) != 0);
}

void SetLineCompare(int32_t line) {
  WaitRetrace();
  // Taken only after the wait, because the tick form of WaitRetrace needs interrupts enabled to
  // see its tick.
  const InterruptsHeld held;
  SetLineCompareNow(line);
}

void EnablePanningCompat() {
  InByte(kInputStatus1Port);  // the attribute flip-flop to the index
  OutByte(kAttributeIndexAndData, kAttributeModeControlIndex);
  // Reading at 3C1h leaves the flip-flop on data, so the next write to 3C0h goes into the selected
  // register.
  const uint8_t mode_control = InByte(kAttributeData);
  OutByte(kAttributeIndexAndData, static_cast<uint8_t>(mode_control | kPanningCompatibility));
}

int32_t SetSplitLine(int32_t line) {
  // Compared unsigned: a negative line is no row of the screen either.
  if (static_cast<uint32_t>(line) >= uint32_t{kLineCompareLimit}) return kSplitLineTooLarge;
  if ((gs.lib_flags & kLibSplitScreen) == 0) EnablePanningCompat();
  // Stored before the pending flag is raised, since a tick may come as soon as the flag is set.
  gs.split_line = line;
  if ((gs.lib_flags & kLibRetraceTimer) != 0) {
    gs.lib_flags |= kLibSplitLinePending;
    if ((gs.lib_flags & kLibSplitNoWait) == 0) WaitRetrace();
  } else {
    SetLineCompare(ScanLinesOf(line));
  }
  gs.lib_flags |= kLibSplitScreen;
  return kSplitLineSet;
}

void ClearSplit() {
  gs.split_line = kNoSplitLine;
  SetLineCompare(kNoSplitLine);
  gs.lib_flags &= ~kLibSplitScreen;
}

}  // namespace svga
