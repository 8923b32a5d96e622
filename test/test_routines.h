// The test program's own routines on top of the library: the scanline and display-offset
// methods the user chose, the logical width and display start through them, and the
// video memory measured by bank aliasing.
#pragma once

#include <cstdint>

namespace svgatest {

// Answers of the method questions.
inline constexpr int32_t kMethodDetected = 0;  // keep what chipset detection installed
inline constexpr int32_t kScanlineK8 = 1;
inline constexpr int32_t kScanlineK4 = 2;
inline constexpr int32_t kDisplayStart19Bit = 1;
inline constexpr int32_t kDisplayStart18Bit = 2;

// The result of ExtraMemTest when no bank number up to 256 showed the pattern again.
inline constexpr int32_t kNoWrapFound = -1;
// Bank numbers the memory test tries: 0 .. kMemoryTestBanks - 1.
inline constexpr int32_t kMemoryTestBanks = 257;
// Bytes of the pattern 0, 1, ..., 15 at the start of each bank.
inline constexpr int32_t kMemoryTestPatternBytes = 16;

// 1 makes the chip driver's scanline routine the "K8" routine, 2 the "K4" routine; any
// other answer keeps the routine detection installed (possibly none).
void ApplyScanlineMethod(int32_t method);
// 1 makes the display-start routine the "19 bit" routine, 2 the "18 bit" routine; any
// other answer keeps the detected one (possibly none).
void ApplyDisplayOffsetMethod(int32_t method);

// With a scanline routine: the width loses its low three bits, goes to the routine, and
// becomes bpr and logx; logy is the video memory detection found divided by it. Without
// one nothing changes.
void SetTestLogicalWidth(int32_t width);

// With a display-start routine: it gets the byte offset y * bpr + x, and disp_x, disp_y
// become x, y. Without one nothing happens.
void SetTestDisplayStart(int32_t x, int32_t y);

// Video memory by aliasing: a pattern is written at the start of bank after bank until a
// bank shows it before it was written there, which means the bank numbers have wrapped.
// The bytes written up to then, or kNoWrapFound. Clears the whole logical screen first.
int32_t ExtraMemTest();

}  // namespace svgatest
