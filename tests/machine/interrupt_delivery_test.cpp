// Delivery of IRQ0 to the program's protected-mode handler: only at interrupt windows,
// only with the flag set, not again before the end of interrupt, with the flag clear and
// the machine's segment registers inside the handler.
#include <gtest/gtest.h>

#include "machine/timer/pic.h"
#include "virtual_pc_test_support.h"

namespace vpc {
namespace {

using testing::Dos;
using testing::MakePc;
using testing::ProgramRegisters;

// Host routines are plain functions; the test's machine and what the handler saw.
struct HandlerLog {
  VirtualPc* pc = nullptr;
  int calls = 0;
  bool acknowledge = true;
  bool flag_inside = true;
  uint16_t ds_inside = 0;
};
HandlerLog log_;

void TimerHandler(svga::CpuRegisters& regs) {
  ++log_.calls;
  log_.flag_inside = log_.pc->interruptFlag();
  log_.ds_inside = regs.ds;
  if (log_.acknowledge) log_.pc->outByte(0x20, 0x20);
}

class InterruptDeliveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log_ = HandlerLog{};
    log_.pc = pc.get();
    const svga::FarAddress handler = pc->registerHostRoutine(TimerHandler);
    svga::CpuRegisters regs = ProgramRegisters(*pc, 0x2508);
    regs.ds = handler.selector;
    regs.edx = handler.offset;
    Dos(*pc, regs);
    // A fast timer: a terminal count every 1000 PIT ticks.
    pc->outByte(0x43, 0x34);
    pc->outByte(0x40, 0xE8);
    pc->outByte(0x40, 0x03);
    log_.calls = 0;
  }
  void pastTerminalCount() { pc->clock().advance(TicksToNanoseconds(1000) + 1000); }

  std::unique_ptr<VirtualPc> pc = MakePc();
};

TEST_F(InterruptDeliveryTest, OnlyAtInterruptWindows) {
  pastTerminalCount();
  EXPECT_EQ(log_.calls, 0);  // time alone delivers nothing
  pc->inByte(0x61);
  EXPECT_EQ(log_.calls, 1);
  pastTerminalCount();
  pc->interruptWindow();
  EXPECT_EQ(log_.calls, 2);
}

TEST_F(InterruptDeliveryTest, OnlyWithTheFlagSet) {
  pc->setInterruptFlag(false);
  pastTerminalCount();
  pc->inByte(0x61);
  pc->interruptWindow();
  EXPECT_EQ(log_.calls, 0);
  pc->setInterruptFlag(true);  // setting the flag is a window
  EXPECT_EQ(log_.calls, 1);
}

TEST_F(InterruptDeliveryTest, NotAgainBeforeTheEndOfInterrupt) {
  log_.acknowledge = false;
  pastTerminalCount();
  pc->interruptWindow();
  EXPECT_EQ(log_.calls, 1);
  pastTerminalCount();
  pc->interruptWindow();
  EXPECT_EQ(log_.calls, 1);
  EXPECT_EQ(pc->pic().requests() & 1, 1);  // it waits
  pc->outByte(0x20, 0x20);                 // the EOI is a port access and so a window
  EXPECT_EQ(log_.calls, 2);
}

TEST_F(InterruptDeliveryTest, SeveralTerminalCountsBeforeAWindowAreOneInterrupt) {
  for (int period = 0; period < 5; ++period) pastTerminalCount();
  pc->interruptWindow();
  EXPECT_EQ(log_.calls, 1);
  pc->interruptWindow();
  EXPECT_EQ(log_.calls, 1);
}

TEST_F(InterruptDeliveryTest, HandlerRunsWithTheFlagClearAndTheMachinesSegments) {
  pastTerminalCount();
  pc->interruptWindow();
  ASSERT_EQ(log_.calls, 1);
  EXPECT_FALSE(log_.flag_inside);
  EXPECT_NE(log_.ds_inside, pc->programDataSelector());
  EXPECT_TRUE(pc->interruptFlag());
}

TEST_F(InterruptDeliveryTest, MaskedIrq0IsNotDelivered) {
  pc->outByte(0x21, 0xFF);
  pastTerminalCount();
  pc->interruptWindow();
  EXPECT_EQ(log_.calls, 0);
  pc->outByte(0x21, 0xFE);
  EXPECT_EQ(log_.calls, 1);
}

}  // namespace
}  // namespace vpc
