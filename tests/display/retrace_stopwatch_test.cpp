// The PIT stopwatch on the virtual clock: its call overhead, intervals up to a whole turn
// of the counter from any starting count, and intervals across retrace ticks.
#include <gtest/gtest.h>

#include <cmath>

#include "retrace_fixture.h"
#include "svga/timer/pit_timer.h"
#include "svga/timer/retrace_wait.h"
#include "svga/timer/stopwatch.h"

namespace svga_test {
namespace {

using svga::gs;

class StopwatchTest : public RetraceTest {
 protected:
  void SetUp() override {
    RetraceTest::SetUp();
    // The rate generator at its longest period, as InitGraphics leaves the PIT.
    svga::SetTimerDivisor(0);
  }
  static double Counts(uint64_t microseconds) { return microseconds * 1.193182; }
};

TEST_F(StopwatchTest, OverheadIsAStartAndAReadPlusOne) {
  svga::CalibrateStopwatch();
  // Three port accesses of about a microsecond lie between the two latches.
  EXPECT_GE(gs.stopwatch_overhead, 4);
  EXPECT_LE(gs.stopwatch_overhead, 5);
  svga::StartStopwatch();
  EXPECT_EQ(svga::ReadStopwatch() + 1, gs.stopwatch_overhead);
}

struct IntervalCase {
  uint64_t start_after_us;  // where in the counter's turn the measurement starts
  uint64_t interval_us;
};

class StopwatchIntervalTest : public StopwatchTest,
                              public testing::WithParamInterface<IntervalCase> {};

TEST_P(StopwatchIntervalTest, MeasuresThePitCountsElapsed) {
  const IntervalCase c = GetParam();
  svga::CalibrateStopwatch();
  pc_->clock().advance(c.start_after_us * 1000);
  svga::StartStopwatch();
  pc_->clock().advance(c.interval_us * 1000);
  const int32_t measured = svga::ReadStopwatch() - (gs.stopwatch_overhead - 1);
  EXPECT_NEAR(measured, Counts(c.interval_us), 1.5);
}

INSTANTIATE_TEST_SUITE_P(Intervals, StopwatchIntervalTest,
                         testing::Values(IntervalCase{0, 0}, IntervalCase{0, 1000},
                                         IntervalCase{3000, 20000},
                                         // Through the counter's turn-over at 0.
                                         IntervalCase{40000, 20000}, IntervalCase{54000, 1000},
                                         IntervalCase{10000, 54000}));

TEST_F(StopwatchTest, CountsOnAcrossRetraceTicks) {
  ASSERT_EQ(svga::StartRetraceTimer(), svga::kTimerStarted);
  for (int frame = 0; frame < 30; ++frame) svga::WaitRetrace();
  svga::StartStopwatch();
  const uint64_t start = pc_->clock().ticks();
  for (int frame = 0; frame < 10; ++frame) svga::WaitRetrace();
  const int32_t measured = svga::ReadStopwatch();
  const double elapsed = double(pc_->clock().ticks() - start);
  // Each tick counts its reload; the tick's own wait for the retrace (about 3% of a
  // frame) is left out.
  EXPECT_GT(measured, 0.95 * elapsed);
  EXPECT_LE(measured, elapsed + 2);
}

}  // namespace
}  // namespace svga_test
