// PIT channel 0: counts derived from the clock, the latch command, byte access orders,
// reloads, and the IRQ0 requests it raises.
#include <gtest/gtest.h>

#include "machine/clock.h"
#include "machine/timer/pic.h"
#include "machine/timer/pit.h"

namespace vpc {
namespace {

class PitTest : public ::testing::Test {
 protected:
  void advanceToTick(uint64_t tick) {
    clock.advance(TicksToNanoseconds(tick) - clock.nanoseconds());
  }
  void control(uint8_t value) { pit.writePort(0x43, value); }
  void writeCount(uint16_t count) {
    pit.writePort(0x40, static_cast<uint8_t>(count));
    pit.writePort(0x40, static_cast<uint8_t>(count >> 8));
  }
  uint16_t readCount() {
    const uint8_t low = pit.readPort(0x40);
    return static_cast<uint16_t>(low | (pit.readPort(0x40) << 8));
  }

  Clock clock{ClockMode::virtual_time};
  Pic pic;
  Pit pit{clock, pic};
};

struct CountCase {
  uint8_t control;  // channel 0, low then high byte
  uint16_t reload;
  uint64_t elapsed_ticks;
  uint16_t expected;
};

class PitCountTest : public PitTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(PitCountTest, CountFollowsTheClock) {
  const CountCase& c = GetParam();
  control(c.control);
  writeCount(c.reload);
  advanceToTick(c.elapsed_ticks);
  EXPECT_EQ(readCount(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, PitCountTest,
                         ::testing::Values(
                             // Mode 2 counts reload .. 1 and starts over.
                             CountCase{0x34, 1000, 0, 1000}, CountCase{0x34, 1000, 1, 999},
                             CountCase{0x34, 1000, 999, 1}, CountCase{0x34, 1000, 1000, 1000},
                             CountCase{0x34, 1000, 2500, 500},
                             // Reload 0 is 65536, which reads as 0.
                             CountCase{0x34, 0, 0, 0}, CountCase{0x34, 0, 1, 65535},
                             CountCase{0x34, 0, 65536 + 6, 65530},
                             // Mode 3 counts down by two through each half of the period.
                             CountCase{0x36, 10, 0, 10}, CountCase{0x36, 10, 1, 8},
                             CountCase{0x36, 10, 4, 2}, CountCase{0x36, 10, 5, 10},
                             CountCase{0x36, 10, 9, 2}, CountCase{0x36, 10, 10, 10},
                             // An odd reload spends one tick longer in the high half.
                             CountCase{0x36, 5, 0, 4}, CountCase{0x36, 5, 2, 0},
                             CountCase{0x36, 5, 3, 4}, CountCase{0x36, 5, 4, 2},
                             CountCase{0x36, 0, 1, 65534},
                             // Modes 6 and 7 are modes 2 and 3.
                             CountCase{0x3C, 1000, 1, 999}, CountCase{0x3E, 10, 1, 8}));

TEST_F(PitTest, LatchHoldsTheCountUntilBothBytesAreRead) {
  control(0x34);
  writeCount(5000);
  advanceToTick(100);
  control(0x00);  // latch channel 0
  advanceToTick(300);
  const uint8_t low = pit.readPort(0x40);
  advanceToTick(400);
  const uint8_t high = pit.readPort(0x40);
  EXPECT_EQ(low | (high << 8), 4900);
  // The latch is gone: the next read is live.
  EXPECT_EQ(readCount(), 4600);
}

TEST_F(PitTest, SecondLatchBeforeReadingKeepsTheFirst) {
  control(0x34);
  writeCount(5000);
  advanceToTick(10);
  control(0x00);
  advanceToTick(20);
  control(0x00);
  EXPECT_EQ(readCount(), 4990);
}

TEST_F(PitTest, SingleByteAccessModes) {
  control(0x14);  // low byte only, mode 2
  pit.writePort(0x40, 200);
  EXPECT_EQ(pit.reload(0), 200u);
  advanceToTick(50);
  EXPECT_EQ(pit.readPort(0x40), 150);
  EXPECT_EQ(pit.readPort(0x40), 150);  // no flip-flop in low-byte mode

  control(0x24);  // high byte only, mode 2
  pit.writePort(0x40, 0x02);
  EXPECT_EQ(pit.reload(0), 0x200u);
  advanceToTick(50 + 0x100);
  EXPECT_EQ(pit.readPort(0x40), 0x01);
}

TEST_F(PitTest, NewCountWithoutControlWordTakesOverAtTheTerminalCount) {
  control(0x34);
  writeCount(1000);
  advanceToTick(300);
  writeCount(100);
  EXPECT_EQ(readCount(), 700);  // the running period goes on
  advanceToTick(1000);
  EXPECT_EQ(pit.reload(0), 100u);
  EXPECT_EQ(readCount(), 100);
  advanceToTick(1030);
  EXPECT_EQ(readCount(), 70);
}

TEST_F(PitTest, ControlWordRestartsWithTheNewCount) {
  control(0x34);
  writeCount(1000);
  advanceToTick(300);
  control(0x34);
  writeCount(100);
  advanceToTick(310);
  EXPECT_EQ(readCount(), 90);
}

TEST_F(PitTest, ReadBackLatchesStatusThenCount) {
  control(0x34);
  writeCount(1000);
  advanceToTick(10);
  control(0xC2);  // read-back: count and status of channel 0
  advanceToTick(20);
  // Output high, count loaded, low/high access, mode 2, binary.
  EXPECT_EQ(pit.readPort(0x40), 0xB4);
  EXPECT_EQ(readCount(), 990);
}

TEST_F(PitTest, BcdCounting) {
  control(0x35);  // mode 2, BCD
  writeCount(0x0100);
  EXPECT_EQ(pit.reload(0), 100u);
  advanceToTick(1);
  EXPECT_EQ(readCount(), 0x0099);
}

TEST_F(PitTest, TerminalCountsRaiseIrq0OnceUntilAcknowledged) {
  control(0x34);
  writeCount(1000);
  advanceToTick(999);
  pit.update();
  EXPECT_EQ(pic.requests() & 1, 0);
  advanceToTick(1000);
  pit.update();
  EXPECT_EQ(pic.requests() & 1, 1);
  // Five more terminal counts while the request waits: still one request.
  advanceToTick(6000);
  pit.update();
  EXPECT_EQ(pic.acknowledge(), 8);
  EXPECT_EQ(pic.requests() & 1, 0);
  pit.update();
  EXPECT_EQ(pic.requests() & 1, 0);  // nothing new since
  advanceToTick(7000);
  pit.update();
  EXPECT_EQ(pic.requests() & 1, 1);
}

TEST_F(PitTest, TerminalCountAtAPendingReloadIsNotLost) {
  control(0x34);
  writeCount(1000);
  advanceToTick(500);
  writeCount(300);
  advanceToTick(1100);
  (void)readCount();  // notices the reload before any interrupt window
  pit.update();
  EXPECT_EQ(pic.requests() & 1, 1);
  EXPECT_EQ(pic.acknowledge(), 8);
  advanceToTick(1300);
  pit.update();
  EXPECT_EQ(pic.requests() & 1, 1);
}

TEST_F(PitTest, ModeZeroInterruptsOnceAndWraps) {
  control(0x30);  // mode 0
  writeCount(100);
  advanceToTick(100);
  pit.update();
  EXPECT_EQ(pic.acknowledge(), 8);
  pic.endOfInterrupt();
  EXPECT_EQ(readCount(), 0);
  advanceToTick(101);
  EXPECT_EQ(readCount(), 0xFFFF);
  advanceToTick(100000);
  pit.update();
  EXPECT_EQ(pic.requests() & 1, 0);
}

TEST_F(PitTest, PowerOnIsModeThreeAtEighteenPointTwoHertz) {
  EXPECT_EQ(pit.mode(0), 3);
  EXPECT_EQ(pit.reload(0), 65536u);
}

}  // namespace
}  // namespace vpc
