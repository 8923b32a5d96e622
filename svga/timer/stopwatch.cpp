#include "svga/timer/stopwatch.h"

#include "svga/core/graphics_state.h"
#include "svga/timer/pit_timer.h"

namespace svga {

void StartStopwatch() {
  gs.stopwatch_start = ReadTimer();
  gs.stopwatch_ticks = gs.tick_count;
}

int32_t ReadStopwatch() {
  // A tick may come in the interrupt window at the end of ReadTimer, after the latch: the
  // count and the tick number must belong together.
  int32_t ticks = 0;
  int32_t now = 0;
  do {
    ticks = gs.tick_count;
    now = ReadTimer();
  } while (ticks != gs.tick_count);
  // A divisor of 0 programs the PIT's longest period.
  const int32_t divisor = gs.timer_divisor == 0 ? 65536 : gs.timer_divisor;
  const int32_t elapsed_ticks = ticks - gs.stopwatch_ticks;
  int32_t elapsed = elapsed_ticks * divisor + gs.stopwatch_start - now;
  // Without a tick in between, a count above the start means the counter ran out and
  // started again once.
  if (elapsed_ticks == 0 && elapsed < 0) elapsed += divisor;
  return elapsed;
}

void CalibrateStopwatch() {
  gs.stopwatch_overhead = 1;
  StartStopwatch();
  gs.stopwatch_overhead = ReadStopwatch() + 1;
}

}  // namespace svga
