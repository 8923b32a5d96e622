// The two clocks and the conversion between ticks and nanoseconds.
#include <gtest/gtest.h>

#include "machine/clock.h"

namespace vpc {
namespace {

// Covers both clock modes. In virtual time a port access adds 1000 ns and advance adds what it is
// given, so exact values can be expected; in host time only bounds and order can be. The last test
// ties the tick count to TicksToNanoseconds, which must round up to the first nanosecond of a
// tick.
TEST(ClockTest, VirtualTimeMovesOnlyWithPortAccessesAndAdvance) {
  Clock clock(ClockMode::virtual_time);
  EXPECT_EQ(clock.ticks(), 0u);
  for (int access = 0; access < 1000; ++access) clock.portAccess();
  EXPECT_EQ(clock.nanoseconds(), 1000000u);
  // 1 ms holds 1193.182 ticks, and the count rounds down.
  EXPECT_EQ(clock.ticks(), 1193u);  // 1 ms of 1 193 182 Hz
  clock.advance(999000000);
  EXPECT_EQ(clock.ticks(), kPitHz);
  EXPECT_EQ(clock.ticks(), clock.ticks());
}

TEST(ClockTest, HostTimeIgnoresVirtualAdvances) {
  Clock clock(ClockMode::host);
  const uint64_t before = clock.nanoseconds();
  // An hour is far above the 60 s allowed below, so an advance that counted would show.
  clock.advance(3600 * kNanosecondsPerSecond);
  for (int access = 0; access < 1000; ++access) clock.portAccess();
  const uint64_t after = clock.nanoseconds();
  EXPECT_GE(after, before);
  EXPECT_LT(after - before, 60 * kNanosecondsPerSecond);
}

TEST(ClockTest, RecentReadingIsExactInVirtualTimeAndRenewedInHostTime) {
  Clock virtual_clock(ClockMode::virtual_time);
  virtual_clock.portAccess();
  EXPECT_EQ(virtual_clock.recentNanoseconds(), virtual_clock.nanoseconds());

  Clock host(ClockMode::host);
  const uint64_t start = host.nanoseconds();
  host.refresh();
  const uint64_t refreshed = host.recentNanoseconds();
  EXPECT_GE(refreshed, start);
  // Between renewals the reading stands still; the accesses renew it.
  for (uint32_t access = 1; access < Clock::kHostRefreshAccesses; ++access) host.portAccess();
  EXPECT_EQ(host.recentNanoseconds(), refreshed);
  const uint64_t before_renewal = host.nanoseconds();
  host.portAccess();
  EXPECT_GE(host.recentNanoseconds(), before_renewal);
  EXPECT_LE(host.recentNanoseconds(), host.nanoseconds());
}

TEST(ClockTest, TicksToNanosecondsIsTheFirstInstantOfEachTick) {
  // The last value is a day of ticks: multiplied by 1,000,000,000 it no longer fits 64 bits, so a
  // plain product would wrap.
  for (uint64_t tick : {uint64_t{0}, uint64_t{1}, uint64_t{2}, uint64_t{65536}, kPitHz - 1, kPitHz,
                        kPitHz * 3600 * 24 + 17}) {
    // Tick 1 begins at 838.095 ns, so 839 ns must read as tick 1 and 838 ns still as tick 0.
    const uint64_t at = TicksToNanoseconds(tick);
    Clock exactly(ClockMode::virtual_time);
    exactly.advance(at);
    EXPECT_EQ(exactly.ticks(), tick) << tick;
    // Nothing comes before tick 0, and at - 1 would wrap around.
    if (tick == 0) continue;
    Clock before(ClockMode::virtual_time);
    before.advance(at - 1);
    EXPECT_EQ(before.ticks(), tick - 1) << tick;
  }
}

}  // namespace
}  // namespace vpc
