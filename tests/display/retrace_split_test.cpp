// The split screen and the display start: the CRTC and attribute registers they program,
// with and without the retrace timer, and what the renderer then shows.
#include <gtest/gtest.h>

#include <string>

#include "machine/timer/pit.h"
#include "retrace_fixture.h"
#include "svga/core/flags.h"
#include "svga/platform/interrupts.h"
#include "svga/timer/retrace_hooks.h"
#include "svga/timer/retrace_wait.h"
#include "svga/timer/split_screen.h"

namespace svga_test {
namespace {

using svga::gs;

enum class Timer { off, running };

struct SplitCase {
  const char* name;
  int32_t physy;
  int32_t line;
  int32_t line_compare;
  Timer timer;
};

class SplitLineTest : public RetraceTest, public testing::WithParamInterface<SplitCase> {
 protected:
  int32_t lineCompare() const {
    return crtc(0x18) | ((crtc(0x07) & 0x10) << 4) | ((crtc(0x09) & 0x40) << 3);
  }
};

TEST_P(SplitLineTest, ProgramsTheLineCompare) {
  const SplitCase& c = GetParam();
  gs.physy = c.physy;
  if (c.timer == Timer::running) {
    ASSERT_EQ(svga::StartRetraceTimer(), svga::kTimerStarted);
  }
  const uint8_t overflow_rest = crtc(0x07) & ~0x10;
  const uint8_t max_scan_rest = crtc(0x09) & ~0x40;
  EXPECT_EQ(svga::SetSplitLine(c.line), svga::kSplitLineSet);
  EXPECT_EQ(lineCompare(), c.line_compare);
  EXPECT_EQ(crtc(0x07) & ~0x10, overflow_rest);
  EXPECT_EQ(crtc(0x09) & ~0x40, max_scan_rest);
  EXPECT_EQ(gs.split_line, c.line);
  EXPECT_NE(gs.lib_flags & svga::kLibSplitScreen, 0u);
  EXPECT_EQ(gs.lib_flags & svga::kLibSplitLinePending, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SplitLineTest,
    testing::Values(SplitCase{"double_scanned_200", 200, 200, 400, Timer::off},
                    SplitCase{"double_scanned_200_by_the_tick", 200, 200, 400, Timer::running},
                    SplitCase{"double_scanned_100", 200, 100, 200, Timer::off},
                    SplitCase{"single_scanned_300", 480, 300, 300, Timer::off},
                    SplitCase{"single_scanned_300_by_the_tick", 480, 300, 300, Timer::running},
                    SplitCase{"bit_9", 768, 700, 700, Timer::off},
                    SplitCase{"highest", 768, 1023, 1023, Timer::running}),
    [](const testing::TestParamInfo<SplitCase>& case_info) { return std::string(case_info.param.name); });

TEST_F(RetraceTest, SplitLineOutOfRangeChangesNothing) {
  const uint8_t line_compare = crtc(0x18);
  for (int32_t line : {1024, 5000, -1}) {
    EXPECT_EQ(svga::SetSplitLine(line), svga::kSplitLineTooLarge) << line;
    EXPECT_EQ(crtc(0x18), line_compare);
    EXPECT_EQ(gs.split_line, svga::kNoSplitLine);
    EXPECT_EQ(gs.lib_flags & svga::kLibSplitScreen, 0u);
  }
}

TEST_F(RetraceTest, FirstSplitTurnsOnPanningCompatibility) {
  const uint8_t mode_control = attribute(0x10);
  ASSERT_EQ(mode_control & 0x20, 0);
  ASSERT_EQ(svga::SetSplitLine(50), svga::kSplitLineSet);
  EXPECT_EQ(attribute(0x10), mode_control | 0x20);
}

TEST_F(RetraceTest, ClearSplitGoesBackTo1023) {
  ASSERT_EQ(svga::SetSplitLine(50), svga::kSplitLineSet);
  svga::ClearSplit();
  EXPECT_EQ(crtc(0x18), 0xFF);
  EXPECT_NE(crtc(0x07) & 0x10, 0);
  EXPECT_NE(crtc(0x09) & 0x40, 0);
  EXPECT_EQ(gs.split_line, svga::kNoSplitLine);
  EXPECT_EQ(gs.lib_flags & svga::kLibSplitScreen, 0u);
}

// What a hook sees: the tick has already applied the split line, inside the retrace.
uint8_t line_compare_seen = 0;
uint8_t status_seen = 0;
void WatchingHook() {
  svga::OutByte(0x3D4, 0x18);
  line_compare_seen = svga::InByte(0x3D5);
  status_seen = svga::InByte(svga::kInputStatus1Port);
}

TEST_F(RetraceTest, TickAppliesTheSplitLineDuringTheRetrace) {
  ASSERT_EQ(svga::StartRetraceTimer(), svga::kTimerStarted);
  ASSERT_EQ(svga::AddRetraceHook(WatchingHook), svga::kHookDone);
  ASSERT_EQ(svga::SetSplitLine(60), svga::kSplitLineSet);
  EXPECT_EQ(line_compare_seen, 120);
  EXPECT_NE(status_seen & svga::kStatusVerticalRetrace, 0);
}

TEST_F(RetraceTest, NoWaitOptionLeavesTheSplitToTheNextTick) {
  ASSERT_EQ(svga::StartRetraceTimer(), svga::kTimerStarted);
  gs.lib_flags |= svga::kLibSplitNoWait;
  const uint8_t before = crtc(0x18);
  const int32_t ticks = gs.tick_count;
  ASSERT_EQ(svga::SetSplitLine(60), svga::kSplitLineSet);
  EXPECT_EQ(gs.tick_count, ticks);
  EXPECT_EQ(crtc(0x18), before);
  EXPECT_NE(gs.lib_flags & svga::kLibSplitLinePending, 0u);
  svga::WaitRetrace();
  EXPECT_EQ(crtc(0x18), 120);
  EXPECT_EQ(gs.lib_flags & svga::kLibSplitLinePending, 0u);
}

TEST_F(RetraceTest, DisplayStartNowTakesEffectAtTheRetrace) {
  gs.spin_count = 0;
  svga::SetDisplayStartNow(10 * 320 + 3);
  // CRTC 0Ch/0Dh count 4-byte units of mode 13h; the rest is pixel panning in half pixels.
  EXPECT_EQ(crtc(0x0C), (3203 >> 10) & 0xFF);
  EXPECT_EQ(crtc(0x0D), (3203 >> 2) & 0xFF);
  EXPECT_EQ(attribute(0x13), 6);
  EXPECT_NE(svga::InByte(svga::kInputStatus1Port) & svga::kStatusVerticalRetrace, 0);
  EXPECT_GT(gs.spin_count, 0);
  EXPECT_TRUE(svga::InterruptsEnabled());
}

TEST_F(RetraceTest, PendingDisplayStartWaitsForAnEarlierTick) {
  ASSERT_EQ(svga::StartRetraceTimer(), svga::kTimerStarted);
  for (int frame = 0; frame < 30; ++frame) svga::WaitRetrace();
  const int32_t period = gs.timer_period;
  svga::DisableInterrupts();
  gs.disp_x = 3;
  gs.disp_y = 10;
  gs.lib_flags |= svga::kLibDisplayStartPending;
  svga::EnableInterrupts();
  // The first tick only moves the next one earlier.
  svga::WaitRetrace();
  EXPECT_EQ(gs.timer_phase, 600);
  EXPECT_NE(gs.lib_flags & svga::kLibDisplayStartPending, 0u);
  EXPECT_EQ(pc_->pit().reload(0), uint32_t(period - 600));
  EXPECT_EQ(crtc(0x0D), 0);
  // The next writes the start during the display and finds the retrace afterwards.
  svga::WaitRetrace();
  EXPECT_EQ(gs.lib_flags & svga::kLibDisplayStartPending, 0u);
  EXPECT_EQ(crtc(0x0D), (3203 >> 2) & 0xFF);
  EXPECT_EQ(attribute(0x13), 6);
  // Then the lead decays by 25 a tick, without adapting the period meanwhile.
  svga::WaitRetrace();
  EXPECT_EQ(gs.timer_phase, 575);
  EXPECT_EQ(gs.timer_period, period);
  for (int frame = 0; frame < 30; ++frame) svga::WaitRetrace();
  EXPECT_EQ(gs.timer_phase, 0);
  EXPECT_EQ(gs.tick_count, 30 + 3 + 30);
}

// The screen as the renderer shows it, for a picture whose row r has colour index r + 1.
class ShownPictureTest : public RetraceTest {
 protected:
  void SetUp() override {
    RetraceTest::SetUp();
    loadDistinctPalette();
    paintRows(204);  // the whole 64 KB window
  }
  int shownRow(const vpc::Frame& frame, int y, int x = 0) const {
    return shownIndex(frame, x, y) - 1;
  }
};

TEST_F(ShownPictureTest, DisplayStartAppliedByTheTickIsShown) {
  ASSERT_EQ(svga::StartRetraceTimer(), svga::kTimerStarted);
  gs.disp_x = 0;
  gs.disp_y = 40;
  gs.lib_flags |= svga::kLibDisplayStartPending;
  EXPECT_EQ(shownRow(pc_->renderFrame(), 0), 0);
  svga::WaitRetrace();
  svga::WaitRetrace();
  const vpc::Frame frame = pc_->renderFrame();
  EXPECT_EQ(shownRow(frame, 0), 40);
  EXPECT_EQ(shownRow(frame, 150), 190);
}

TEST_F(ShownPictureTest, SplitScreenShowsTheStartOfMemoryBelowTheLine) {
  ASSERT_EQ(svga::StartRetraceTimer(), svga::kTimerStarted);
  gs.disp_y = 30;
  gs.lib_flags |= svga::kLibDisplayStartPending;
  svga::WaitRetrace();
  svga::WaitRetrace();
  ASSERT_EQ(svga::SetSplitLine(120), svga::kSplitLineSet);
  const vpc::Frame frame = pc_->renderFrame();
  EXPECT_EQ(shownRow(frame, 0), 30);
  EXPECT_EQ(shownRow(frame, 120), 150);
  EXPECT_EQ(shownRow(frame, 121), 0);
  EXPECT_EQ(shownRow(frame, 199), 78);
}

TEST_F(ShownPictureTest, PanningStopsAtTheSplitLine) {
  // Columns in colour too: pixel (x, row) of memory shows x + 1 in the first row.
  uint8_t* window = pc_->hostAddress(0xA0000, svga::MemoryAccess::write);
  for (int x = 0; x < 320; ++x) window[x] = uint8_t(x + 1);
  for (int x = 0; x < 320; ++x) window[320 * 10 + x] = uint8_t(x + 1);
  ASSERT_EQ(svga::SetSplitLine(100), svga::kSplitLineSet);
  svga::SetDisplayStartNow(10 * 320 + 2);  // row 10, two pixels in
  const vpc::Frame frame = pc_->renderFrame();
  EXPECT_EQ(shownIndex(frame, 0, 0), 3);    // panned by two pixels above the line
  EXPECT_EQ(shownIndex(frame, 0, 101), 1);  // not panned below it
  EXPECT_EQ(shownIndex(frame, 5, 101), 6);
}

}  // namespace
}  // namespace svga_test
