// Installing the retrace timer and measuring the frame period on the virtual clock: a
// regular 70 Hz display, one whose retraces are missed, one that jitters and one that
// shows no retrace at all; the sample rule; and the installation results.
#include <gtest/gtest.h>

#include <vector>

#include "machine/timer/pit.h"
#include "retrace_fixture.h"
#include "svga/core/flags.h"
#include "svga/platform/interrupts.h"
#include "svga/platform/prot_mode.h"
#include "svga/timer/pit_timer.h"
#include "svga/timer/retrace_wait.h"

namespace svga_test {
namespace {

using svga::gs;

// The protected-mode interrupt 8 vector as DOS 3508h reports it.
svga::FarAddress TimerVector() {
  svga::ProtModeRegs regs;
  regs.eax = 0x3508;
  svga::ExtendedSegmentRegs sregs;
  svga::ProtModeInt(0x21, regs, regs, sregs);
  return {sregs.es, regs.ebx};
}

using CalibrationTest = RetraceTest;

TEST_F(CalibrationTest, SeventyHertzDisplayGivesItsPeriodLessTheLead) {
  ASSERT_EQ(svga::StartRetraceTimer(), svga::kTimerStarted);
  // 17024 counts per frame in this mode (a 70 Hz display of 17045 would give 15795).
  EXPECT_NEAR(gs.nominal_period, kFrameCounts - 1250, 3);
  EXPECT_EQ(gs.timer_period, gs.nominal_period);
  EXPECT_LE(gs.timer_jitter, 3);
  EXPECT_EQ(gs.lib_flags & svga::kLibFixedTimerPeriod, 0u);
  EXPECT_NE(gs.lib_flags & svga::kLibRetraceTimer, 0u);
  EXPECT_EQ(gs.routines.waitRetrace, &svga::WaitRetraceTick);
  // The PIT now runs at the measured period.
  EXPECT_EQ(gs.timer_divisor, gs.timer_period);
  EXPECT_EQ(pc_->pit().reload(0), uint32_t(gs.timer_period));
  EXPECT_EQ(pc_->pit().mode(0), 2);
}

struct DisplayCase {
  const char* name;
  vpc::RetraceIrregularity irregularity;
  bool fixed_period;
};

class CalibrationDisplayTest : public RetraceTest,
                               public testing::WithParamInterface<DisplayCase> {};

TEST_P(CalibrationDisplayTest, AverageAndJitter) {
  const DisplayCase c = GetParam();
  pc_->vga().setRetraceIrregularity(c.irregularity);
  ASSERT_EQ(svga::StartRetraceTimer(), svga::kTimerStarted);
  // Missed retraces are split into half-period samples, jitter averages out: the mean
  // stays the frame.
  EXPECT_NEAR(gs.nominal_period, kFrameCounts - 1250, c.fixed_period ? 40 : 3);
  EXPECT_EQ((gs.lib_flags & svga::kLibFixedTimerPeriod) != 0, c.fixed_period);
  if (c.fixed_period) {
    EXPECT_GT(gs.timer_jitter, 3);
  } else {
    EXPECT_LE(gs.timer_jitter, 3);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Displays, CalibrationDisplayTest,
    testing::Values(DisplayCase{"every_other_retrace_missed", {.retrace_every_frames = 2}, false},
                    DisplayCase{"jitter_of_12_counts", {.jitter_ticks = 12}, true},
                    DisplayCase{"jitter_of_200_counts", {.jitter_ticks = 200}, true}),
    [](const testing::TestParamInfo<DisplayCase>& case_info) { return std::string(case_info.param.name); });

TEST_F(CalibrationTest, DisplayWithoutRetraceEndsTheMeasuringAtAFixedPeriod) {
  // Retrace start 39Ch (CR10 with CR07 bits 2 and 7) lies beyond the 449 lines of a frame.
  svga::OutByte(0x3D4, 0x11);
  svga::OutByte(0x3D5, crtc(0x11) & 0x7F);  // lift the CR00-CR07 protection
  svga::OutByte(0x3D4, 0x07);
  svga::OutByte(0x3D5, crtc(0x07) | 0x84);
  ASSERT_EQ(svga::StartRetraceTimer(), svga::kTimerStarted);
  EXPECT_EQ(gs.nominal_period, svga::FramePeriodSamples::kUnmeasuredFrameCounts - 1250);
  EXPECT_EQ(gs.timer_jitter, 10000);
  EXPECT_NE(gs.lib_flags & svga::kLibFixedTimerPeriod, 0u);
}

TEST_F(CalibrationTest, RestartOnARegularDisplayDropsTheFixedPeriod) {
  pc_->vga().setRetraceIrregularity({.jitter_ticks = 200});
  ASSERT_EQ(svga::StartRetraceTimer(), svga::kTimerStarted);
  ASSERT_NE(gs.lib_flags & svga::kLibFixedTimerPeriod, 0u);
  svga::StopRetraceTimer();
  pc_->vga().setRetraceIrregularity({});
  ASSERT_EQ(svga::StartRetraceTimer(), svga::kTimerStarted);
  EXPECT_EQ(gs.lib_flags & svga::kLibFixedTimerPeriod, 0u);
}

struct SampleCase {
  const char* name;
  std::vector<int32_t> periods;
  int32_t count;
  int32_t average;
  int32_t jitter;
};

class FramePeriodSamplesTest : public testing::TestWithParam<SampleCase> {};

TEST_P(FramePeriodSamplesTest, SampleRule) {
  const SampleCase c = GetParam();
  svga::FramePeriodSamples samples;
  for (int32_t period : c.periods) samples.add(period);
  EXPECT_EQ(samples.count, c.count);
  EXPECT_EQ(samples.average(), c.average);
  EXPECT_EQ(samples.jitter(samples.average()), c.jitter);
}

INSTANTIATE_TEST_SUITE_P(
    Periods, FramePeriodSamplesTest,
    testing::Values(
        SampleCase{"steady", {17000, 17000, 17000}, 3, 17000, 0},
        SampleCase{"missed_retrace_is_two_half_samples", {17000, 34000, 17000}, 4, 17000, 0},
        SampleCase{"boundaries", {25000, 25001, 10000, 10001}, 4, 17500, 10000},
        // A glitch adds its time but no sample; its frame's samples carry the time.
        SampleCase{"short_period_adds_time_only", {9000, 8000, 17000}, 1, 34000, 17000},
        SampleCase{"jitter_only_over_plausible_frames", {16000, 18000, 30000}, 4, 16000, 1000},
        SampleCase{"no_sample_at_all", {5000, 6000}, 0, 17045, 10000}),
    [](const testing::TestParamInfo<SampleCase>& case_info) { return std::string(case_info.param.name); });

TEST(FramePeriodSamples, EndsAfterFiftySamplesOrFourHundredPeriods) {
  svga::FramePeriodSamples steady;
  for (int i = 0; i < 49; ++i) steady.add(17000);
  EXPECT_FALSE(steady.complete());
  steady.add(34000);  // the last period may bring two samples
  EXPECT_TRUE(steady.complete());
  EXPECT_EQ(steady.count, 51);

  svga::FramePeriodSamples fast;
  for (int i = 0; i < 399; ++i) fast.add(9000);
  EXPECT_FALSE(fast.complete());
  fast.add(9000);
  EXPECT_TRUE(fast.complete());
}

TEST_F(CalibrationTest, NoModeEstablished) {
  gs.cur_mode = -1;
  const svga::FarAddress before = TimerVector();
  EXPECT_EQ(svga::StartRetraceTimer(), svga::kTimerNoMode);
  EXPECT_EQ(TimerVector(), before);
  EXPECT_EQ(gs.lib_flags & svga::kLibRetraceTimer, 0u);
}

TEST_F(CalibrationTest, SecondStartLeavesTheFirstInstallation) {
  ASSERT_EQ(svga::StartRetraceTimer(), svga::kTimerStarted);
  const svga::FarAddress installed = TimerVector();
  const svga::FarAddress previous = gs.old_timer_vector;
  EXPECT_NE(installed, previous);
  EXPECT_EQ(svga::StartRetraceTimer(), svga::kTimerAlreadyRunning);
  EXPECT_EQ(TimerVector(), installed);
  EXPECT_EQ(gs.old_timer_vector, previous);
}

TEST_F(CalibrationTest, StopPutsBackTheVectorThePollingWaitAndTheBiosRate) {
  const svga::FarAddress before = TimerVector();
  ASSERT_EQ(svga::StartRetraceTimer(), svga::kTimerStarted);
  ASSERT_NE(gs.timer_stack, nullptr);
  svga::StopRetraceTimer();
  EXPECT_EQ(TimerVector(), before);
  EXPECT_EQ(gs.routines.waitRetrace, &svga::WaitRetracePoll);
  EXPECT_EQ(gs.lib_flags & svga::kLibRetraceTimer, 0u);
  EXPECT_EQ(gs.timer_stack, nullptr);
  EXPECT_EQ(pc_->pit().reload(0), 65536u);
  EXPECT_TRUE(svga::InterruptsEnabled());
  // Stopping again, or without a timer, changes nothing.
  svga::StopRetraceTimer();
  EXPECT_EQ(TimerVector(), before);
}

}  // namespace
}  // namespace svga_test
