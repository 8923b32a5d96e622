/*
 * Converts between nanoseconds and PIT ticks, through a 128-bit product in both directions, and
 * reads the time from the host's steady clock or the virtual counter, depending on the mode.
 */
#include "machine/clock.h"

namespace vpc {

uint64_t TicksToNanoseconds(uint64_t ticks) {
  const unsigned __int128 product = static_cast<unsigned __int128>(ticks) * kNanosecondsPerSecond;
  // Rounds up: tick 1 falls at 838.1 ns, so the result is 839, which ticks() turns back into 1;
  // 838 would give 0.
  return static_cast<uint64_t>((product + kPitHz - 1) / kPitHz);
}

Clock::Clock(ClockMode mode) : mode_(mode), start_(std::chrono::steady_clock::now()) {}

uint64_t Clock::hostNanoseconds() const {
  const auto elapsed = std::chrono::steady_clock::now() - start_;
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
}

uint64_t Clock::ticks() const {
  // 128-bit product: nanoseconds * 1193182 overflows 64 bits after about 4.4 hours.
  const unsigned __int128 product = static_cast<unsigned __int128>(nanoseconds()) * kPitHz;
  return static_cast<uint64_t>(product / kNanosecondsPerSecond);
}

void Clock::advance(uint64_t nanoseconds) {
  if (mode_ == ClockMode::virtual_time) addVirtual(nanoseconds);
}

}  // namespace vpc
