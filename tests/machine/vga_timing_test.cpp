// Frame timing from the CRTC and clock select, and input status 1 over a frame on the
// virtual clock.
#include <gtest/gtest.h>

#include "tests/machine/vga_fixture.h"

namespace vpc::testing {
namespace {

struct ModeTimingCase {
  uint8_t mode;
  uint32_t dot_clock_hz;
  uint32_t line_dots;
  uint32_t display_dots;
};

class VgaModeTimingTest : public ::testing::TestWithParam<ModeTimingCase> {};

TEST_P(VgaModeTimingTest, StandardModesRunAtSeventyHertz) {
  const ModeTimingCase c = GetParam();
  VgaMachine pc;
  ASSERT_TRUE(pc.core.loadStandardMode(c.mode));
  const FrameTiming timing = pc.core.timing();
  EXPECT_EQ(timing.dot_clock_hz, c.dot_clock_hz);
  EXPECT_EQ(timing.line_dots, c.line_dots);
  EXPECT_EQ(timing.display_dots, c.display_dots);
  EXPECT_EQ(timing.frame_lines, 449u);
  EXPECT_EQ(timing.display_lines, 400u);
  EXPECT_EQ(timing.retrace_start_line, 412u);
  EXPECT_EQ(timing.retrace_lines, 2u);
  EXPECT_NEAR(timing.refreshHz(), 70.09, 0.01);
  EXPECT_NEAR(double(c.dot_clock_hz) / c.line_dots, 31469.0, 5.0);
  // 1193182 Hz / 70.086 Hz, and 38 PIT ticks per 31.78 us line.
  EXPECT_NEAR(double(timing.frame_ticks), 17024.0, 2.0);
  EXPECT_EQ(timing.line_ticks, 38u);
  EXPECT_NEAR(double(timing.vertical_retrace_ticks), 76.0, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Modes, VgaModeTimingTest,
                         ::testing::Values(ModeTimingCase{0x13, 25175000, 800, 640},
                                           ModeTimingCase{0x03, 28322000, 900, 720}));

TEST(VgaTiming, ClockSelectAndDivideByTwoChangeTheFrame) {
  VgaMachine pc;
  ASSERT_TRUE(pc.core.loadStandardMode(0x13));
  pc.out(0x3C2, 0x67);  // 28.322 MHz crystal
  EXPECT_NEAR(pc.core.timing().refreshHz(), 28322000.0 / (800 * 449), 0.01);
  pc.out(0x3C2, 0x63);
  pc.outIndexed(0x3C4, 0x01, 0x09);  // SR01 bit 3: dot clock / 2
  EXPECT_NEAR(pc.core.timing().refreshHz(), 25175000.0 / 2 / (800 * 449), 0.01);
}

TEST(VgaTiming, VerticalCountsUseTheOverflowBits) {
  VgaMachine pc;
  ASSERT_TRUE(pc.core.loadStandardMode(0x13));
  // 480-line timing: vertical total 20Bh (CR06 0Bh, CR07 bits 0 and 5), display end 1DFh,
  // retrace start 1EAh (CR07 bit 2) ending at line ...Ch.
  pc.outIndexed(0x3D4, 0x11, 0x0C);  // also lifts the CR0-7 protection
  pc.outIndexed(0x3D4, 0x06, 0x0B);
  pc.outIndexed(0x3D4, 0x07, 0x3E);
  pc.outIndexed(0x3D4, 0x10, 0xEA);
  pc.outIndexed(0x3D4, 0x12, 0xDF);
  const FrameTiming timing = pc.core.timing();
  EXPECT_EQ(timing.frame_lines, 0x20Bu + 2);
  EXPECT_EQ(timing.display_lines, 0x1E0u);
  EXPECT_EQ(timing.retrace_start_line, 0x1EAu);
  EXPECT_EQ(timing.retrace_lines, 2u);
  EXPECT_NEAR(timing.refreshHz(), 59.94, 0.01);
}

TEST(VgaTiming, CardDisplayExtensionsReachTheTiming) {
  ExtensionCard card;
  VgaMachine pc(&card);
  ASSERT_TRUE(pc.core.loadStandardMode(0x13));
  EXPECT_EQ(pc.core.timing().display_lines, 400u);
  // A card's internal setter widened the display end and said so.
  card.extensions.vertical_display_end_high = 0x20;
  pc.core.windowMapChanged();
  EXPECT_EQ(pc.core.timing().display_lines, 432u);
}

// Nanoseconds of machine time at the middle of dot `dot` of scan line `line` in mode 13h.
uint64_t Mode13hTime(uint64_t frame, uint64_t line, uint64_t dot) {
  const double dots = double(frame * 449 * 800 + line * 800 + dot) + 0.5;
  return uint64_t(dots * 1e9 / 25175000.0);
}

struct BeamCase {
  uint64_t line;
  uint64_t dot;
  uint8_t status;  // bits 0 and 3
};

class VgaInputStatusTest : public ::testing::TestWithParam<BeamCase> {};

TEST_P(VgaInputStatusTest, BitsFollowTheBeam) {
  const BeamCase c = GetParam();
  for (uint64_t frame : {0, 1, 1000}) {
    VgaMachine pc;
    ASSERT_TRUE(pc.core.loadStandardMode(0x13));
    pc.clock.advance(Mode13hTime(frame, c.line, c.dot));
    EXPECT_EQ(pc.in(0x3DA) & 0x09, c.status) << "frame " << frame;
  }
}

INSTANTIATE_TEST_SUITE_P(Mode13h, VgaInputStatusTest,
                         ::testing::Values(BeamCase{0, 0, 0x00}, BeamCase{0, 639, 0x00},
                                           BeamCase{0, 640, 0x01}, BeamCase{0, 799, 0x01},
                                           BeamCase{1, 0, 0x00}, BeamCase{399, 639, 0x00},
                                           BeamCase{400, 0, 0x01}, BeamCase{411, 799, 0x01},
                                           BeamCase{412, 0, 0x09}, BeamCase{413, 799, 0x09},
                                           BeamCase{414, 0, 0x01}, BeamCase{448, 799, 0x01}));

TEST(VgaInputStatus, OneRetraceOfTwoLinesPerFramePolledEveryMicrosecond) {
  VgaMachine pc;
  ASSERT_TRUE(pc.core.loadStandardMode(0x13));
  const uint64_t frame_ns = 449ull * 800 * 1000000000ull / 25175000ull;  // about 14.27 ms
  int retrace_starts = 0;
  int retrace_samples = 0;
  int disabled_samples = 0;
  bool in_retrace = (pc.in(0x3DA) & 0x08) != 0;
  const int samples = int(2 * frame_ns / 1000);
  for (int sample = 0; sample < samples; ++sample) {
    pc.clock.advance(1000);
    const uint8_t status = pc.in(0x3DA);
    const bool retrace = status & 0x08;
    if (retrace && !in_retrace) ++retrace_starts;
    in_retrace = retrace;
    retrace_samples += retrace;
    disabled_samples += status & 0x01;
  }
  EXPECT_EQ(retrace_starts, 2);
  // Two scan lines of 31.78 us in each of two frames.
  EXPECT_NEAR(retrace_samples, 2 * 63.6, 2.0);
  // Active display is 640 of 800 dots on 400 of 449 lines.
  EXPECT_NEAR(double(disabled_samples) / samples, 1.0 - 0.8 * 400.0 / 449.0, 0.002);
}

TEST(VgaInputStatus, RetraceProgrammedInsideTheDisplayStillDisablesIt) {
  VgaMachine pc;
  ASSERT_TRUE(pc.core.loadStandardMode(0x13));
  pc.outIndexed(0x3D4, 0x10, 100);  // bits 8 and 9 come from CR07: line 164h
  pc.clock.advance(Mode13hTime(0, 0x164, 10));
  EXPECT_EQ(pc.in(0x3DA) & 0x09, 0x09);
}

TEST(VgaInputStatus, MonochromeAddressingMovesTheStatusPort) {
  VgaMachine pc;
  ASSERT_TRUE(pc.core.loadStandardMode(0x13));
  pc.out(0x3C2, 0x62);
  pc.clock.advance(Mode13hTime(0, 412, 400));
  EXPECT_EQ(pc.in(0x3BA) & 0x09, 0x09);
  EXPECT_EQ(pc.in(0x3DA), 0xFF);
}

}  // namespace
}  // namespace vpc::testing
