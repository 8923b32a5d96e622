// The start-up benchmark and the video write speed, on the virtual PC's deterministic clock.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "display/set_mode_fixture.h"
#include "machine/timer/pit.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/modes/init_graphics.h"
#include "svga/modes/set_s8_mode.h"
#include "svga/timer/speed_benchmark.h"

namespace svga_test {
namespace {

using svga::gs;
using BenchmarkTest = ModeSetTest;

// The division drops the fraction: 20276750 / 100 is 202767.5 and scores 202767. An elapsed count
// of 0 scores the same as a count of 1.
TEST(SpeedScoreTest, DividesByTheElapsedCountsAndNeverByZero) {
  EXPECT_EQ(svga::SpeedScore(20276750, 100), 202767);
  EXPECT_EQ(svga::SpeedScore(20276750, 0), 20276750);
  EXPECT_EQ(svga::SpeedScore(2624061, 1), 2624061);
}

TEST_F(BenchmarkTest, InitGraphicsTakesTheFiguresUnlessTold) {
  // The fixture leaves the benchmark switched off, which the next test relies on, so the flag is
  // cleared here before InitGraphics reads it.
  gs.lib_flags &= ~svga::kLibSkipBenchmark;
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  for (int32_t figure : {gs.speed_alu, gs.speed_muldiv, gs.speed_copy1k, gs.speed_copy128k,
                         gs.speed_copy1m, gs.speed_index}) {
    EXPECT_GT(figure, 0);
  }
  // The index is the mean of the weighted figures of the four tests counted.
  const int64_t sum = int64_t{gs.speed_alu} * 100 / 68900 + int64_t{gs.speed_muldiv} * 100 / 2650 +
                      int64_t{gs.speed_copy128k} * 100 / 28400 +
                      int64_t{gs.speed_copy1m} * 100 / 16000;
  // Each term is truncated before it is added, so the sum has to be built the same way to match
  // exactly. Figures of 68900, 2650, 28400 and 16000 weigh 100 each and give an index of 400 / 4 =
  // 100. The 1 KB copy does not count.
  EXPECT_EQ(gs.speed_index, sum / 4);
  // The PIT is left at the standard rate.
  EXPECT_EQ(gs.timer_divisor, 0);
  // The PIT treats a divisor of 0 as 65536 counts, so both checks describe the same rate.
  EXPECT_EQ(pc_->pit().reload(0), 65536u);
}

TEST_F(BenchmarkTest, SkippedBenchmarkLeavesTheFiguresAtZero) {
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  EXPECT_EQ(gs.speed_alu, 0);
  EXPECT_EQ(gs.speed_index, 0);
}

TEST_F(BenchmarkTest, VideoWriteSpeedPutsTheWindowBack) {
  EXPECT_EQ(svga::MeasureVideoWriteSpeed(), svga::kVideoSpeedNoMode);
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  ASSERT_EQ(svga::SetS8Mode(svga::kModeMcga, 0), svga::kSetModeDone);
  // Row 3 starts at byte 3 * 320 = 960, inside the 8192 bytes saved below, so the comparison
  // covers a pattern and not just a blank screen.
  for (int32_t x = 0; x < 320; ++x) gs.routines.putPixel(x, 3, x & 0xFF);
  std::vector<uint8_t> before(gs.w_window, gs.w_window + 8192);
  ASSERT_EQ(svga::MeasureVideoWriteSpeed(), svga::kVideoSpeedDone);
  EXPECT_GT(gs.speed_video, 0);
  EXPECT_EQ(std::vector<uint8_t>(gs.w_window, gs.w_window + 8192), before);
  EXPECT_EQ(gs.routines.getPixel(200, 3), 200);
  // Setting the flag by hand is enough to be refused; no timer is installed, so the flag is
  // cleared again by hand too.
  gs.lib_flags |= svga::kLibRetraceTimer;
  EXPECT_EQ(svga::MeasureVideoWriteSpeed(), svga::kVideoSpeedTimerRunning);
  gs.lib_flags &= ~svga::kLibRetraceTimer;
}

}  // namespace
}  // namespace svga_test
