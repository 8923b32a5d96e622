// The PIT routines: the divisor programmed into channel 0 and the count read back.
#include "svga/timer/pit_timer.h"

#include <gtest/gtest.h>

#include "display/virtual_pc_fixture.h"
#include "machine/timer/pit.h"
#include "svga/core/graphics_state.h"
#include "svga/platform/interrupts.h"

namespace svga_test {
namespace {

using PitTimerTest = VirtualPcTest;

struct DivisorCase {
  int32_t divisor;
  uint32_t reload;
};

// Divisor 0 stands for the full 65536 counts in the PIT, yet gs.timer_divisor keeps the 0 that was
// passed.
class PitDivisorTest : public VirtualPcTest, public testing::WithParamInterface<DivisorCase> {};

TEST_P(PitDivisorTest, ProgramsChannelZeroAsARateGenerator) {
  svga::SetTimerDivisor(GetParam().divisor);
  EXPECT_EQ(svga::gs.timer_divisor, GetParam().divisor);
  EXPECT_EQ(pc_->pit().mode(0), 2);
  EXPECT_EQ(pc_->pit().reload(0), GetParam().reload);
}

// 0x1234 has two different bytes, so sending them in the wrong order would show up as 0x3412.
INSTANTIATE_TEST_SUITE_P(Divisors, PitDivisorTest,
                         testing::Values(DivisorCase{0, 65536}, DivisorCase{1000, 1000},
                                         DivisorCase{0x1234, 0x1234}, DivisorCase{0xFFFF, 0xFFFF}));

TEST_F(PitTimerTest, ReadTimerReturnsTheRunningCount) {
  svga::SetTimerDivisor(30000);
  const uint16_t before = pc_->pit().count(0);
  const int32_t read = svga::ReadTimer();
  const uint16_t after = pc_->pit().count(0);
  // The count runs down while the ports are accessed; the latched value lies in between.
  EXPECT_LE(read, before);
  EXPECT_GE(read, after);
  EXPECT_GT(read, 0);
  // The second read is lower only while the counter has not reloaded; 30000 counts last about 25
  // ms, far longer than these port accesses.
  const int32_t later = svga::ReadTimer();
  EXPECT_LT(later, read);
}

// Both starting states are tried, because a routine that simply enabled interrupts at its end
// would pass the first check alone.
TEST_F(PitTimerTest, ReadTimerKeepsTheInterruptFlag) {
  svga::EnableInterrupts();
  svga::ReadTimer();
  EXPECT_TRUE(svga::InterruptsEnabled());
  svga::DisableInterrupts();
  svga::ReadTimer();
  EXPECT_FALSE(svga::InterruptsEnabled());
  svga::EnableInterrupts();
}

// The first argument is the earlier reading, since the counter runs down. From 100 to 65000 it
// passed zero: 100 - 65000 + 65536 = 636.
TEST(PitCountsElapsedTest, WrapsAt65536) {
  EXPECT_EQ(svga::PitCountsElapsed(1000, 400), 600);
  EXPECT_EQ(svga::PitCountsElapsed(100, 65000), 636);
  EXPECT_EQ(svga::PitCountsElapsed(5, 5), 0);
}

}  // namespace
}  // namespace svga_test
