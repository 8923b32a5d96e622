// The waits at input status 1 and the tick form of waitRetrace, on the virtual clock: where
// in the frame each one returns.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "retrace_fixture.h"
#include "svga/core/flags.h"
#include "svga/platform/interrupts.h"
#include "svga/timer/retrace_wait.h"

namespace svga_test {
namespace {

using svga::gs;

// Mode 13h: 800 dots per line, 449 lines per frame at 25.175 MHz.
struct Beam {
  uint64_t frame;
  uint64_t line;
  uint64_t dot;
};

class RetraceWaitTest : public RetraceTest {
 protected:
  Beam beam() const {
    const uint64_t dots = uint64_t(double(pc_->clock().nanoseconds()) * 25.175e6 / 1e9);
    return {dots / (449 * 800), dots % (449 * 800) / 800, dots % 800};
  }
  // Moves the beam to (line, dot) of the next frame that has it ahead.
  void moveTo(uint64_t line, uint64_t dot) {
    const Beam now = beam();
    const uint64_t now_dots = now.line * 800 + now.dot;
    uint64_t target = line * 800 + dot;
    if (target <= now_dots) target += 449 * 800;
    pc_->clock().advance(uint64_t(double(target - now_dots) * 1e9 / 25.175e6) + 1);
  }
};

struct StartCase {
  const char* name;
  uint64_t line;
  uint64_t dot;
  uint64_t frames_on;  // frames the wait runs into
};

class RetraceWaitFromTest : public RetraceWaitTest,
                            public testing::WithParamInterface<StartCase> {};

TEST_P(RetraceWaitFromTest, PollReturnsAtTheStartOfTheRetrace) {
  const StartCase& c = GetParam();
  moveTo(c.line, c.dot);
  const uint64_t frame = beam().frame;
  svga::WaitRetracePoll();
  const Beam end = beam();
  EXPECT_EQ(end.frame, frame + c.frames_on);
  EXPECT_EQ(end.line, 412u);
  EXPECT_LT(end.dot, 60u);  // within two reads of its start
}

TEST_P(RetraceWaitFromTest, EndPollReturnsAtTheEndOfTheRetrace) {
  const StartCase& c = GetParam();
  moveTo(c.line, c.dot);
  const uint64_t frame = beam().frame;
  svga::WaitRetraceEndPoll();
  const Beam end = beam();
  // The retrace in progress counts for the end wait.
  EXPECT_EQ(end.frame, frame + (c.line == 413 ? 0 : c.frames_on));
  EXPECT_EQ(end.line, 414u);
  EXPECT_LT(end.dot, 60u);
}

INSTANTIATE_TEST_SUITE_P(Positions, RetraceWaitFromTest,
                         testing::Values(StartCase{"top_of_the_display", 0, 10, 0},
                                         StartCase{"just_before_the_retrace", 411, 700, 0},
                                         StartCase{"inside_the_retrace", 413, 10, 1},
                                         StartCase{"after_the_retrace", 430, 0, 1}),
                         [](const testing::TestParamInfo<StartCase>& case_info) {
                           return std::string(case_info.param.name);
                         });

TEST_F(RetraceWaitTest, TickFormWithoutTheTimerReturnsAtOnce) {
  const uint64_t before = pc_->clock().nanoseconds();
  svga::WaitRetraceTick();
  EXPECT_EQ(pc_->clock().nanoseconds(), before);
}

TEST_F(RetraceWaitTest, TickFormWithInterruptsDisabledPolls) {
  ASSERT_EQ(svga::StartRetraceTimer(), svga::kTimerStarted);
  const int32_t ticks = gs.tick_count;
  svga::DisableInterrupts();
  moveTo(100, 0);
  svga::WaitRetraceTick();
  EXPECT_EQ(beam().line, 412u);
  EXPECT_EQ(gs.tick_count, ticks);
  svga::EnableInterrupts();
}

TEST_F(RetraceWaitTest, TickFormGivesUpWhenTheTicksStop) {
  ASSERT_EQ(svga::StartRetraceTimer(), svga::kTimerStarted);
  svga::OutByte(0x21, svga::InByte(0x21) | 0x01);  // IRQ0 masked at the controller
  const uint64_t frame = beam().frame;
  svga::WaitRetraceTick();
  EXPECT_EQ(gs.lib_flags & svga::kLibRetraceTicked, 0u);
  EXPECT_GE(beam().frame, frame + 3);
  EXPECT_LE(beam().frame, frame + 5);
  svga::OutByte(0x21, svga::InByte(0x21) & ~0x01);
}

TEST_F(RetraceWaitTest, WaitRetraceFollowsTheRoutineEntry) {
  static int calls = 0;
  calls = 0;
  gs.routines.waitRetrace = [] { ++calls; };
  svga::WaitRetrace();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace svga_test
