// The retrace tick on the virtual clock: locking to the retrace and its adaptation, the
// DOS clock kept at the BIOS rate, the fixed period of a jittery display, the fallback
// after a missed retrace, the busy flag, and what the tick does around its hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/timer/pit.h"
#include "retrace_fixture.h"
#include "svga/core/flags.h"
#include "svga/platform/interrupts.h"
#include "svga/timer/pit_timer.h"
#include "svga/timer/retrace_hooks.h"
#include "svga/timer/retrace_wait.h"

namespace svga_test {
namespace {

using svga::gs;

using TickTest = RetraceTest;

TEST_F(TickTest, EveryTickEndsInTheRetraceOncePerFrame) {
  ASSERT_EQ(svga::StartRetraceTimer(), svga::kTimerStarted);
  const double start = seconds();
  for (int frame = 0; frame < 150; ++frame) {
    svga::WaitRetrace();
    ASSERT_NE(svga::InByte(svga::kInputStatus1Port) & svga::kStatusVerticalRetrace, 0) << frame;
  }
  EXPECT_EQ(gs.tick_count, 150);
  // A frame of about 17024 counts gives 70.09 ticks a second, so 150 frames take about 2.14 s. One
  // extra frame lowers the measured rate by about 0.46 and still passes; two lower it by about
  // 0.92 and fail.
  EXPECT_NEAR(gs.tick_count / (seconds() - start), 1193182.0 / kFrameCounts, 0.5);
}

TEST_F(TickTest, AdaptationBringsTheWaitIntoItsBand) {
  ASSERT_EQ(svga::StartRetraceTimer(), svga::kTimerStarted);
  // The first ticks come about 1250 counts before the retrace and stretch the period.
  svga::WaitRetrace();
  EXPECT_GT(gs.spin_count, 500);
  EXPECT_GT(gs.timer_period, gs.nominal_period);
  // Thirty frames let the period settle; from then on each single wait has to lie in the band, not
  // just their average.
  for (int frame = 0; frame < 30; ++frame) svga::WaitRetrace();
  for (int frame = 0; frame < 100; ++frame) {
    svga::WaitRetrace();
    EXPECT_GE(gs.spin_count, 300) << frame;
    EXPECT_LE(gs.spin_count, 500) << frame;
    // Bounds the stretch as well, so a period that keeps growing fails even while the wait looks
    // right.
    EXPECT_LT(gs.timer_period, gs.nominal_period + 1500);
  }
}

TEST_F(TickTest, DosClockKeepsTheBiosRate) {
  ASSERT_EQ(svga::StartRetraceTimer(), svga::kTimerStarted);
  const uint32_t bios_start = biosTicks();
  const double start = seconds();
  while (seconds() - start < 10.0) svga::WaitRetrace();
  // 18.2065 is 1193182 / 65536, the rate of a PIT channel at its full count. Ten seconds hold
  // about 182 BIOS ticks, and the tolerance of 0.15 allows for about one and a half of them, since
  // the counter moves in whole ticks.
  EXPECT_NEAR((biosTicks() - bios_start) / (seconds() - start), 18.2065, 0.15);
  // And at the same rate once the timer has gone again.
  svga::StopRetraceTimer();
  const uint32_t bios_after = biosTicks();
  const double after = seconds();
  while (seconds() - after < 5.0) svga::WaitRetracePoll();
  // Half the time doubles the weight of one whole tick to 0.2 a second, hence the wider tolerance.
  EXPECT_NEAR((biosTicks() - bios_after) / (seconds() - after), 18.2065, 0.3);
}

TEST_F(TickTest, JitteryDisplayRunsAtTheFixedPeriod) {
  // The jitter has to be in place before the timer starts, because the fixed-period flag is
  // expected as soon as StartRetraceTimer returns.
  pc_->vga().setRetraceIrregularity({.jitter_ticks = 200});
  ASSERT_EQ(svga::StartRetraceTimer(), svga::kTimerStarted);
  ASSERT_NE(gs.lib_flags & svga::kLibFixedTimerPeriod, 0u);
  const int32_t period = gs.timer_period;
  for (int frame = 0; frame < 60; ++frame) {
    svga::WaitRetrace();
    // Read back from the PIT itself: channel 0 must hold the nominal period after every wait,
    // whatever gs.timer_period says.
    EXPECT_EQ(pc_->pit().reload(0), uint32_t(gs.nominal_period)) << frame;
  }
  EXPECT_EQ(gs.timer_period, period);
  // Leaves room for up to five of the sixty waits to end without a counted tick.
  EXPECT_GE(gs.tick_count, 55);
}

struct MissCase {
  const char* name;
  // Held off until the retrace starts (the tick then finds it at once) or ends (the tick
  // waits a whole frame).
  bool until_retrace_end;
};

class MissedRetraceTest : public RetraceTest, public testing::WithParamInterface<MissCase> {};

TEST_P(MissedRetraceTest, FallsBackToTheNominalPeriod) {
  ASSERT_EQ(svga::StartRetraceTimer(), svga::kTimerStarted);
  for (int frame = 0; frame < 20; ++frame) svga::WaitRetrace();
  // The period must have moved away from nominal first, or the checks for the fallback below would
  // pass without one.
  ASSERT_NE(gs.timer_period, gs.nominal_period);
  const int32_t ticks = gs.tick_count;
  // The program holds interrupts off across the moment the tick was due.
  svga::DisableInterrupts();
  // Polling needs no interrupt, so it carries the clock to the start of the retrace while the due
  // tick stays pending.
  svga::WaitRetracePoll();
  if (GetParam().until_retrace_end) {
    svga::WaitForStatus(svga::kStatusVerticalRetrace, svga::StatusBits::clear);
  }
  // The pending tick is delivered here, and only one is counted however long it was held off.
  svga::EnableInterrupts();
  EXPECT_EQ(gs.tick_count, ticks + 1);
  if (GetParam().until_retrace_end) {
    // The retrace has just ended, so the tick spins through nearly a whole frame to the next one.
    EXPECT_GT(gs.spin_count, 8000);
  } else {
    // The retrace is already running, so the tick's first look finds it. A wait of zero cannot
    // tell how late the tick came, so this case must fall back too.
    EXPECT_EQ(gs.spin_count, 0);
  }
  EXPECT_EQ(gs.timer_period, gs.nominal_period);
  EXPECT_EQ(pc_->pit().reload(0), uint32_t(gs.nominal_period));
}

INSTANTIATE_TEST_SUITE_P(Misses, MissedRetraceTest,
                         testing::Values(MissCase{"inside_the_retrace", false},
                                         MissCase{"after_the_retrace", true}),
                         [](const testing::TestParamInfo<MissCase>& case_info) {
                           return std::string(case_info.param.name);
                         });

// Hooks carry no context of their own, so the count lives outside the test and is reset before the
// hook is added.
int hook_calls = 0;
void CountingHook() { ++hook_calls; }

TEST_F(TickTest, BusyTickOnlyAcknowledges) {
  ASSERT_EQ(svga::StartRetraceTimer(), svga::kTimerStarted);
  hook_calls = 0;
  ASSERT_EQ(svga::AddRetraceHook(CountingHook), svga::kHookDone);
  svga::WaitRetrace();
  const int32_t ticks = gs.tick_count;
  const int hooks = hook_calls;
  gs.timer_busy = 1;  // as while a tick still runs
  // Interrupts stay enabled while five frames pass, so the timer keeps firing into the set flag;
  // the polls return by the status port and need no counted tick.
  for (int frame = 0; frame < 5; ++frame) svga::WaitRetracePoll();
  EXPECT_EQ(gs.tick_count, ticks);
  EXPECT_EQ(hook_calls, hooks);
  gs.timer_busy = 0;
  // Acknowledged all along: the controller lets the next interrupt through.
  svga::WaitRetrace();
  EXPECT_EQ(gs.tick_count, ticks + 1);
  EXPECT_EQ(hook_calls, hooks + 1);
}

TEST_F(TickTest, BusyFlagIsSetWhileTheHooksRun) {
  ASSERT_EQ(svga::StartRetraceTimer(), svga::kTimerStarted);
  static int32_t busy_inside = 0;
  busy_inside = 0;
  // The lambda can capture nothing to be usable as a hook, which is why busy_inside is static.
  ASSERT_EQ(svga::AddRetraceHook([] { busy_inside = gs.timer_busy; }), svga::kHookDone);
  svga::WaitRetrace();
  EXPECT_EQ(busy_inside, 1);
  EXPECT_EQ(gs.timer_busy, 0);
}

// The calls the tick makes around its hooks, in order.
std::vector<std::string> calls;
void RecordSave(int32_t index) { calls.push_back("save " + std::to_string(index)); }
void RecordRestore(int32_t index) { calls.push_back("restore " + std::to_string(index)); }
int32_t RecordToScreen() {
  calls.push_back("to screen");
  return 0;
}
int32_t RecordResume() {
  calls.push_back("resume image");
  return 0;
}
void RecordHook() { calls.push_back("hook"); }

struct AroundHooksCase {
  const char* name;
  uint32_t flags;
  std::vector<std::string> expected;
};

class AroundHooksTest : public RetraceTest, public testing::WithParamInterface<AroundHooksCase> {};

TEST_P(AroundHooksTest, CallsInOrder) {
  const AroundHooksCase& c = GetParam();
  gs.routines.saveBanks = RecordSave;
  gs.routines.restoreBanks = RecordRestore;
  gs.routines.drawToScreen = RecordToScreen;
  gs.routines.resumeImageTarget = RecordResume;
  ASSERT_EQ(svga::AddRetraceHook(RecordHook), svga::kHookDone);
  // The timer starts before the case's flags are set, so they affect only the ticks that follow.
  ASSERT_EQ(svga::StartRetraceTimer(), svga::kTimerStarted);
  gs.lib_flags |= c.flags;
  // Drops what earlier cases or the start itself recorded. The comparison is exact, so the wait
  // below must bring exactly one tick.
  calls.clear();
  svga::WaitRetrace();
  EXPECT_EQ(calls, c.expected);
}

// The calls nest: with both flags the switch to the screen comes before the banks are saved, and
// the banks are restored before the image target resumes.
INSTANTIATE_TEST_SUITE_P(
    Flags, AroundHooksTest,
    testing::Values(
        AroundHooksCase{"plain", 0, {"hook"}},
        AroundHooksCase{"banks_kept", svga::kLibTickSavesBanks, {"save 2", "hook", "restore 2"}},
        AroundHooksCase{
            "drawing_into_an_image", svga::kLibDrawToImage, {"to screen", "hook", "resume image"}},
        AroundHooksCase{"both",
                        svga::kLibTickSavesBanks | svga::kLibDrawToImage,
                        {"to screen", "save 2", "hook", "restore 2", "resume image"}}),
    [](const testing::TestParamInfo<AroundHooksCase>& case_info) {
      return std::string(case_info.param.name);
    });

TEST_F(TickTest, HooksRunWithInterruptsDisabledAfterTheTickFlag) {
  // Both start at the opposite of the expected value, so a hook that never runs fails the test.
  static bool flag_inside = true;
  static bool ticked_inside = false;
  ASSERT_EQ(svga::AddRetraceHook([] {
              flag_inside = svga::InterruptsEnabled();
              ticked_inside = (gs.lib_flags & svga::kLibRetraceTicked) != 0;
            }),
            svga::kHookDone);
  ASSERT_EQ(svga::StartRetraceTimer(), svga::kTimerStarted);
  svga::WaitRetrace();
  EXPECT_FALSE(flag_inside);
  EXPECT_TRUE(ticked_inside);
}

}  // namespace
}  // namespace svga_test
