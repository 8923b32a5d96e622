// The programmable interval timer's channel 0 as the library reads and reprograms it: the
// count for timing (the start-up benchmark, the stopwatch) and the divisor that sets the
// timer interrupt rate.
#pragma once

#include <cstdint>

namespace svga {

inline constexpr uint16_t kPitChannel0Port = 0x40;  ///< PIT channel 0 counter
inline constexpr uint16_t kPitControlPort = 0x43;   ///< PIT mode and command register
// Control words: latch channel 0; channel 0, low byte then high byte, mode 2 (rate
// generator), binary.
inline constexpr uint8_t kPitLatchChannel0 = 0x00;  ///< latch channel 0
inline constexpr uint8_t kPitChannel0RateGenerator =
    0x34;  ///< channel 0 as rate generator, low byte then high byte
/// The PIT counts down at this rate.
inline constexpr int32_t kPitInputHz = 1193182;

/// The 16-bit count of channel 0 (0..65535): latch, then the low and the high byte. The
/// three port accesses run with interrupts held off, so an interrupt handler that reads the
/// timer too cannot split the byte pair.
int32_t ReadTimer();

/// Reprograms channel 0 with `divisor` (0 means 65536, the BIOS's 18.2 Hz) and keeps it in
/// timer_divisor.
void SetTimerDivisor(int32_t divisor);

/// PIT counts from `before` to `after` of a count that runs down and wraps at 65536.
inline int32_t PitCountsElapsed(int32_t before, int32_t after) {
  int32_t elapsed = before - after;
  if (elapsed < 0) elapsed += 65536;
  return elapsed;
}

}  // namespace svga
