#include "test/test_routines.h"

#include "svga/svga.h"

namespace svgatest {

using svga::gs;

void ApplyScanlineMethod(int32_t method) {
  if (method == kScanlineK8) svga::chip_driver.scanlineRoutine = svga::crtcOffsetK8;
  if (method == kScanlineK4) svga::chip_driver.scanlineRoutine = svga::crtcOffsetK4;
}

void ApplyDisplayOffsetMethod(int32_t method) {
  if (method == kDisplayStart19Bit) svga::chip_driver.displayStartRoutine = svga::crtcStart19;
  if (method == kDisplayStart18Bit) svga::chip_driver.displayStartRoutine = svga::crtcStart18;
}

void SetTestLogicalWidth(int32_t width) {
  const svga::CrtcRoutine routine = svga::chip_driver.scanlineRoutine;
  if (routine == nullptr) return;
  // The CRTC offset counts in units of 8 bytes here.
  width &= ~7;
  // A width below 8 would leave no line at all (and logy a division by zero).
  if (width <= 0) return;
  routine(static_cast<uint32_t>(width));
  gs.bpr = width;
  gs.logx = width;
  gs.logy = static_cast<int32_t>(int64_t(svga::chip_identity.VideoMemoryKb) * 1024 / width);
}

void SetTestDisplayStart(int32_t x, int32_t y) {
  const svga::CrtcRoutine routine = svga::chip_driver.displayStartRoutine;
  if (routine == nullptr) return;
  // Taken modulo 2^32 like the start registers: the vertical panning has no bound.
  routine(static_cast<uint32_t>(int64_t(y) * gs.bpr + x));
  gs.disp_x = x;
  gs.disp_y = y;
}

int32_t ExtraMemTest() {
  svga::SetView(0, 0, gs.logx - 1, gs.logy - 1);
  svga::ClearView(0);
  int32_t size_bytes = 0;
  for (int32_t bank = 0; bank < kMemoryTestBanks; ++bank) {
    svga::setReadBank(bank);
    // The window pointers hold until the next port access; none happens in between.
    const uint8_t* read = gs.r_window;
    bool pattern_seen = true;
    for (int32_t at = 0; at < kMemoryTestPatternBytes; ++at) {
      if (read[at] != at) {
        pattern_seen = false;
        break;
      }
    }
    // The pattern is there before this bank was written: its number wrapped round to
    // memory an earlier bank already reached.
    if (pattern_seen) return size_bytes;
    svga::setWriteBank(bank);
    uint8_t* write = gs.w_window;
    for (int32_t at = 0; at < kMemoryTestPatternBytes; ++at) write[at] = static_cast<uint8_t>(at);
    size_bytes += gs.bank_granularity;
  }
  return kNoWrapFound;
}

}  // namespace svgatest
