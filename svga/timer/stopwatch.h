// A stopwatch on PIT channel 0: the count at the start and the number of retrace ticks
// since then give the PIT counts elapsed (1 193 182 per second). Without the retrace timer
// the counter runs through 65536 counts between BIOS ticks, so one measurement must stay
// below that (55 ms); with the timer running every tick adds one timer_divisor.
#pragma once

#include <cstdint>

namespace svga {

/// stopwatch_start = ReadTimer(), stopwatch_ticks = tick_count.
void StartStopwatch();
/// (tick_count - stopwatch_ticks) x timer_divisor + stopwatch_start - ReadTimer(): the PIT
/// counts since StartStopwatch, including the cost of the two calls (stopwatch_overhead).
/// Without a tick in between, a count that ran out and started again once is allowed for.
int32_t ReadStopwatch();
/// stopwatch_overhead = a start followed at once by a read, plus 1.
void CalibrateStopwatch();

}  // namespace svga
