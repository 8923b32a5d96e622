/*
 * Moves 16-bit values to and from PIT channel 0 through its byte-wide port, low byte first.
 */
#include "svga/timer/pit_timer.h"

#include "svga/core/graphics_state.h"
#include "svga/platform/interrupts.h"
#include "svga/platform/ports.h"

namespace svga {

int32_t ReadTimer() {
  const InterruptsHeld held;
  OutByte(kPitControlPort, kPitLatchChannel0);
  const uint8_t low = InByte(kPitChannel0Port);
  const uint8_t high = InByte(kPitChannel0Port);
  return int32_t{low} | (int32_t{high} << 8);
}

void SetTimerDivisor(int32_t divisor) {
  // RetraceTick takes the reload in use from this copy, because the port gives back only the
  // running count.
  gs.timer_divisor = divisor;
  OutByte(kPitControlPort, kPitChannel0RateGenerator);
  OutByte(kPitChannel0Port, static_cast<uint8_t>(divisor & 0xFF));
  OutByte(kPitChannel0Port, static_cast<uint8_t>((divisor >> 8) & 0xFF));
}

}  // namespace svga
