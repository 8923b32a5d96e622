// The system BIOS: the timer tick at 18.2 Hz on the virtual clock, the midnight flag,
// int 1Ch; int 15h and int 33h without extensions; int 16h.
#include <gtest/gtest.h>

#include "machine/bios/bios_data_area.h"
#include "machine/cpu/callbacks.h"
#include "machine/cpu/stub_area.h"
#include "machine/input/mouse_services.h"
#include "machine/timer/pic.h"
#include "virtual_pc_test_support.h"

namespace vpc {
namespace {

using testing::MakePc;
using testing::RealModeInt;
using testing::ScriptedHost;

class BiosTest : public ::testing::Test {
 protected:
  // Lets virtual time pass in 1 ms steps with an interrupt window after each, as a
  // program that keeps touching ports would.
  void run(uint64_t milliseconds) {
    for (uint64_t step = 0; step < milliseconds; ++step) {
      pc->clock().advance(1000000);
      pc->interruptWindow();
    }
  }
  uint32_t biosTicks() { return pc->memory().readDword(bda::kTimerTicks); }

  std::unique_ptr<VirtualPc> pc = MakePc();
};

TEST_F(BiosTest, TimerCountsEighteenPointTwoTicksPerSecond) {
  run(10000);
  // 10 s * 1 193 182 Hz / 65536 = 182.06 ticks.
  EXPECT_EQ(biosTicks(), 182u);
  EXPECT_EQ(pc->pic().inService(), 0);  // every tick was acknowledged
}

TEST_F(BiosTest, NoTicksWhileInterruptsAreDisabled) {
  pc->setInterruptFlag(false);
  run(1000);
  EXPECT_EQ(biosTicks(), 0u);
  pc->setInterruptFlag(true);  // the waiting request, once
  EXPECT_EQ(biosTicks(), 1u);
}

TEST_F(BiosTest, MidnightStartsTheCountOverAndSetsTheFlag) {
  pc->memory().writeDword(bda::kTimerTicks, bda::kTicksPerDay - 1);
  run(60);
  EXPECT_EQ(biosTicks(), 0u);
  EXPECT_EQ(pc->memory().readByte(bda::kTimerRollover), 1);
}

TEST_F(BiosTest, TimerCallsTheUserTickBeforeAcknowledging) {
  int calls = 0;
  uint8_t in_service = 0;
  const uint16_t callback = pc->callbacks().add(
      [&](CpuContext&) {
        ++calls;
        in_service = pc->pic().inService();
      },
      CallbackReturn::registers);
  const uint16_t handler = pc->biosStubs().placeInterruptService(callback);
  pc->memory().writeWord(0x1C * 4, handler);
  pc->memory().writeWord(0x1C * 4 + 2, 0xF000);
  run(200);
  EXPECT_EQ(calls, 3);  // 200 ms hold three ticks
  EXPECT_EQ(in_service, 0x01);
}

TEST_F(BiosTest, SystemBiosAnswersUnsupported) {
  for (uint32_t ax : {0xC000u, 0xC400u, 0x8800u}) {
    svga::RealModeCallStruct call{};
    call.eax = ax;
    call.edx = 0xFFFF;
    call = RealModeInt(*pc, 0x15, call);
    EXPECT_NE(call.flags & svga::kCarryFlag, 0u) << std::hex << ax;
    EXPECT_EQ((call.eax >> 8) & 0xFF, 0x86u);
    EXPECT_EQ(call.edx, 0xFFFFu);
  }
}

TEST_F(BiosTest, WithoutAMouseDriverResetAnswersNoDriver) {
  pc->mouseServices().setDriver(nullptr);
  svga::RealModeCallStruct call{};
  call.ebx = 0x1234;
  call = RealModeInt(*pc, 0x33, call);
  EXPECT_EQ(call.eax, 0u);
  EXPECT_EQ(call.ebx, 0x1234u);  // no button count
  // The protected-mode program reaches it through the extender's reflection.
  svga::CpuRegisters regs = testing::ProgramRegisters(*pc, 0x0000);
  regs.eax = 0;
  pc->softwareInterrupt(0x33, regs);
  EXPECT_EQ(regs.eax, 0u);
}

TEST_F(BiosTest, TheMouseDriverAnswersResetWithTwoButtons) {
  svga::RealModeCallStruct call{};
  call = RealModeInt(*pc, 0x33, call);
  EXPECT_EQ(call.eax & 0xFFFF, 0xFFFFu);
  EXPECT_EQ(call.ebx & 0xFFFF, 2u);
  // Position (function 3) after the reset: the middle of the default 640 x 200 range.
  call = {};
  call.eax = 3;
  call = RealModeInt(*pc, 0x33, call);
  EXPECT_EQ(call.ecx & 0xFFFF, 320u);
  EXPECT_EQ(call.edx & 0xFFFF, 100u);
}

TEST_F(BiosTest, KeyboardBiosReadsAndPeeks) {
  svga::RealModeCallStruct call{};
  call.eax = 0x0100;
  call = RealModeInt(*pc, 0x16, call);
  EXPECT_NE(call.flags & svga::kZeroFlag, 0u);  // nothing there
  pc->pushKey({'x', 0x2D});
  call.eax = 0x0100;
  call = RealModeInt(*pc, 0x16, call);
  EXPECT_EQ(call.flags & svga::kZeroFlag, 0u);
  EXPECT_EQ(call.eax & 0xFFFF, 0x2D78u);
  call.eax = 0x0000;
  call = RealModeInt(*pc, 0x16, call);
  EXPECT_EQ(call.eax & 0xFFFF, 0x2D78u);
  ScriptedHost host({{'y', 0x15}});
  pc->setHost(&host);
  call.eax = 0x1000;
  call = RealModeInt(*pc, 0x16, call);
  EXPECT_EQ(call.eax & 0xFFFF, 0x1579u);
  EXPECT_EQ(host.waits, 1);
  pc->setHost(nullptr);
}

}  // namespace
}  // namespace vpc
