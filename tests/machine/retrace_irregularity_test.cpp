// The display-timing test controls: a vertical retrace that jitters from frame to frame and
// one that is missing in some frames, watched through input status 1 on the virtual clock;
// and IRQ0 on the host clock.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "tests/machine/vga_fixture.h"
#include "virtual_pc_test_support.h"

namespace vpc::testing {
namespace {

// Retrace starts seen by polling 3DAh once per microsecond of virtual time, in
// microseconds from the first poll.
std::vector<uint64_t> RetraceStarts(const RetraceIrregularity& irregularity, int frames) {
  VgaMachine pc;
  EXPECT_TRUE(pc.core.loadStandardMode(0x13));
  pc.core.setRetraceIrregularity(irregularity);
  std::vector<uint64_t> starts;
  bool in_retrace = (pc.in(0x3DA) & 0x08) != 0;
  for (uint64_t microsecond = 1; starts.size() < size_t(frames) && microsecond < 10'000'000;
       ++microsecond) {
    pc.clock.advance(1000);
    const bool retrace = (pc.in(0x3DA) & 0x08) != 0;
    if (retrace && !in_retrace) starts.push_back(microsecond);
    in_retrace = retrace;
  }
  return starts;
}

// Mode 13h: 449 lines of 800 dots at 25.175 MHz.
constexpr double kFrameMicroseconds = 449.0 * 800.0 / 25.175;

TEST(RetraceIrregularity, RegularDisplayRetracesOncePerFrame) {
  const std::vector<uint64_t> starts = RetraceStarts({}, 20);
  ASSERT_EQ(starts.size(), 20u);
  for (size_t i = 1; i < starts.size(); ++i)
    EXPECT_NEAR(double(starts[i] - starts[i - 1]), kFrameMicroseconds, 1.0) << i;
}

TEST(RetraceIrregularity, JitterMovesEachRetraceWithinItsBoundsAndRepeats) {
  // 200 PIT ticks are about 168 us.
  const RetraceIrregularity jitter{.jitter_ticks = 200};
  const std::vector<uint64_t> starts = RetraceStarts(jitter, 60);
  ASSERT_EQ(starts.size(), 60u);
  double deviation_sum = 0;
  bool some_early = false;
  bool some_late = false;
  for (size_t i = 1; i < starts.size(); ++i) {
    const double deviation = double(starts[i] - starts[i - 1]) - kFrameMicroseconds;
    EXPECT_LE(std::abs(deviation), 2 * 168.0 + 2.0) << i;
    deviation_sum += std::abs(deviation);
    some_early |= deviation < -20;
    some_late |= deviation > 20;
  }
  EXPECT_TRUE(some_early);
  EXPECT_TRUE(some_late);
  // Two independent shifts of up to +-168 us: on average 2/3 of the reach apart.
  EXPECT_NEAR(deviation_sum / 59, 2.0 / 3.0 * 168.0, 40.0);
  EXPECT_EQ(RetraceStarts(jitter, 60), starts);
}

TEST(RetraceIrregularity, JitteredRetraceKeepsItsLength) {
  VgaMachine pc;
  ASSERT_TRUE(pc.core.loadStandardMode(0x13));
  pc.core.setRetraceIrregularity({.jitter_ticks = 300});
  int retrace_samples = 0;
  const int samples = int(10 * kFrameMicroseconds);
  for (int sample = 0; sample < samples; ++sample) {
    pc.clock.advance(1000);
    retrace_samples += (pc.in(0x3DA) & 0x08) != 0;
  }
  EXPECT_NEAR(retrace_samples, 10 * 63.6, 10.0);  // two lines of 31.78 us per frame
}

TEST(RetraceIrregularity, SkippedFramesShowEveryNthRetrace) {
  for (uint32_t every : {2u, 3u}) {
    const std::vector<uint64_t> starts = RetraceStarts({.retrace_every_frames = every}, 10);
    ASSERT_EQ(starts.size(), 10u);
    for (size_t i = 1; i < starts.size(); ++i)
      EXPECT_NEAR(double(starts[i] - starts[i - 1]), every * kFrameMicroseconds, 1.0)
          << "every " << every << " at " << i;
  }
}

TEST(RetraceIrregularity, DisplayEnableIsUntouchedInFramesWithoutRetrace) {
  VgaMachine pc;
  ASSERT_TRUE(pc.core.loadStandardMode(0x13));
  pc.core.setRetraceIrregularity({.retrace_every_frames = 2});
  // Frame 1, scan line 412 (retrace in a regular frame): blanked but no retrace bit.
  pc.clock.advance(uint64_t((kFrameMicroseconds + 412 * 800 / 25.175 + 5) * 1000));
  EXPECT_EQ(pc.in(0x3DA) & 0x09, 0x01);
  // Frame 2 shows its retrace again.
  pc.clock.advance(uint64_t(kFrameMicroseconds * 1000));
  EXPECT_EQ(pc.in(0x3DA) & 0x09, 0x09);
}

TEST(RetraceIrregularity, ControlSurvivesAVideoModeChange) {
  VgaMachine pc;
  pc.core.setRetraceIrregularity({.retrace_every_frames = 2});
  ASSERT_TRUE(pc.core.loadStandardMode(0x13));
  EXPECT_EQ(pc.core.retraceIrregularity().retrace_every_frames, 2u);
}

// IRQ0 on the host clock: the counter runs out in real time and the interrupt arrives at
// the next interrupt window.
int host_clock_calls = 0;
VirtualPc* host_clock_pc = nullptr;

void CountingTimerHandler(svga::CpuRegisters&) {
  ++host_clock_calls;
  host_clock_pc->outByte(0x20, 0x20);
}

TEST(RetraceIrregularity, Irq0ArrivesOnTheHostClock) {
  std::unique_ptr<VirtualPc> pc = MakePc(ClockMode::host);
  ASSERT_NE(pc, nullptr);
  host_clock_pc = pc.get();
  host_clock_calls = 0;
  const svga::FarAddress handler = pc->registerHostRoutine(CountingTimerHandler);
  svga::CpuRegisters regs = ProgramRegisters(*pc, 0x2508);
  regs.ds = handler.selector;
  regs.edx = handler.offset;
  Dos(*pc, regs);
  // Terminal count every 1193 PIT ticks, about one millisecond.
  pc->outByte(0x43, 0x34);
  pc->outByte(0x40, 0xA9);
  pc->outByte(0x40, 0x04);
  const int before = host_clock_calls;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (host_clock_calls < before + 3 && std::chrono::steady_clock::now() < give_up)
    pc->inByte(0x61);
  EXPECT_GE(host_clock_calls, before + 3);
  host_clock_pc = nullptr;
}

}  // namespace
}  // namespace vpc::testing
