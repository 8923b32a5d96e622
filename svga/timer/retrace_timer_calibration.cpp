// Measuring the display's frame period with PIT channel 0.
#include <cstdlib>

#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/platform/interrupts.h"
#include "svga/timer/pit_timer.h"
#include "svga/timer/retrace_timer.h"
#include "svga/timer/retrace_wait.h"

namespace svga {
namespace {

// A period this long is two frames: a retrace was missed in between.
constexpr int32_t kTwoFramesAbove = 25000;
// Shorter than this is no frame at all (a status glitch); its time still counts.
constexpr int32_t kOneFrameAbove = 10000;
// The jitter is taken over plausible single frames only (50 to 80 Hz).
constexpr int32_t kJitterSampleAbove = 15000;
constexpr int32_t kJitterSampleBelow = 24000;
constexpr int32_t kNoJitterMeasured = 10000;
// Above this mean deviation the tick cannot follow the retrace: fixed period.
constexpr int32_t kMaxTrackableJitter = 3;

}  // namespace

void FramePeriodSamples::add(int32_t period) {
  ++periods;
  sum += period;
  if (period > kTwoFramesAbove) {
    samples[count++] = period / 2;
    samples[count++] = period / 2;
  } else if (period > kOneFrameAbove) {
    samples[count++] = period;
  }
}

int32_t FramePeriodSamples::average() const {
  return count > 0 ? sum / count : kUnmeasuredFrameCounts;
}

int32_t FramePeriodSamples::jitter(int32_t average) const {
  int32_t deviation_sum = 0;
  int32_t used = 0;
  for (int32_t index = 0; index < count; ++index) {
    const int32_t sample = samples[index];
    if (sample <= kJitterSampleAbove || sample >= kJitterSampleBelow) continue;
    deviation_sum += std::abs(sample - average);
    ++used;
  }
  return used == 0 ? kNoJitterMeasured : deviation_sum / used;
}

void CalibrateRetraceTimer() {
  SetTimerDivisor(0);
  WaitRetracePoll();
  int32_t previous = ReadTimer();
  WaitForStatus(kStatusVerticalRetrace, StatusBits::clear);
  const bool were_enabled = InterruptsEnabled();
  DisableInterrupts();
  FramePeriodSamples measured;
  while (!measured.complete()) {
    // A display that shows no retrace at all ends the measuring at once.
    if (WaitForStatus(kStatusVerticalRetrace, StatusBits::set) == kRetraceWaitPasses) break;
    const int32_t now = ReadTimer();
    WaitForStatus(kStatusVerticalRetrace, StatusBits::clear);
    // t == t0 is a whole turn of the 16-bit counter.
    measured.add(now < previous ? previous - now : previous - now + 65536);
    previous = now;
  }
  if (were_enabled) EnableInterrupts();

  gs.nominal_period = measured.average();
  gs.timer_period = gs.nominal_period;
  gs.timer_jitter = measured.jitter(gs.nominal_period);
  if (gs.timer_jitter > kMaxTrackableJitter) {
    gs.lib_flags |= kLibFixedTimerPeriod;
  } else {
    gs.lib_flags &= ~kLibFixedTimerPeriod;
  }
  gs.nominal_period -= kTickLeadCounts;
  gs.timer_period -= kTickLeadCounts;

  WaitRetracePoll();
  SetTimerDivisor(gs.timer_period);
}

}  // namespace svga
