// DOS 25h/35h in both forms: real-mode vectors through a real-mode int 21h, and the
// extender's protected-mode vectors through int 21h in protected mode.
#include <gtest/gtest.h>

#include "machine/bios/bios_data_area.h"
#include "virtual_pc_test_support.h"

namespace vpc {
namespace {

using testing::Carry;
using testing::Dos;
using testing::MakePc;
using testing::ProgramRegisters;
using testing::RealModeInt;

int handler_calls = 0;
void CountingHandler(svga::CpuRegisters&) { ++handler_calls; }

TEST(DosVectorsTest, RealModeSetAndGet) {
  std::unique_ptr<VirtualPc> pc = MakePc();
  svga::RealModeCallStruct set{};
  set.eax = 0x2560;
  set.ds = 0x1234;
  set.edx = 0x5678;
  RealModeInt(*pc, 0x21, set);
  EXPECT_EQ(pc->memory().readDword(0x60 * 4), 0x12345678u);
  svga::RealModeCallStruct get{};
  get.eax = 0x3510;
  get = RealModeInt(*pc, 0x21, get);
  EXPECT_EQ(get.es, 0xF000);
  EXPECT_EQ(get.ebx & 0xFFFF, pc->memory().readWord(0x10 * 4));
}

TEST(DosVectorsTest, ProtectedModeSetAndGetTakeSelectorOffset) {
  std::unique_ptr<VirtualPc> pc = MakePc();
  const uint32_t real_vector = pc->memory().readDword(8 * 4);
  const svga::CpuRegisters old = Dos(*pc, ProgramRegisters(*pc, 0x3508));
  EXPECT_FALSE(Carry(old));

  const svga::FarAddress handler = pc->registerHostRoutine(CountingHandler);
  EXPECT_EQ(pc->registerHostRoutine(CountingHandler), handler);
  svga::CpuRegisters set = ProgramRegisters(*pc, 0x2508);
  set.ds = handler.selector;
  set.edx = handler.offset;
  EXPECT_FALSE(Carry(Dos(*pc, set)));

  const svga::CpuRegisters now = Dos(*pc, ProgramRegisters(*pc, 0x3508));
  EXPECT_EQ(now.es, handler.selector);
  EXPECT_EQ(now.ebx, handler.offset);
  EXPECT_EQ(pc->memory().readDword(8 * 4), real_vector);  // the real-mode vector is another

  // The timer now reaches the handler, and chaining to the old one keeps the BIOS clock.
  handler_calls = 0;
  pc->clock().advance(60000000);
  pc->interruptWindow();
  EXPECT_EQ(handler_calls, 1);
  EXPECT_EQ(pc->memory().readDword(bda::kTimerTicks), 0u);
  svga::CpuRegisters chained;
  pc->callFar(svga::FarAddress{old.es, old.ebx}, chained);
  EXPECT_EQ(pc->memory().readDword(bda::kTimerTicks), 1u);
}

TEST(DosVectorsTest, UnknownFunctionFailsWithInvalidFunction) {
  std::unique_ptr<VirtualPc> pc = MakePc();
  const svga::CpuRegisters regs = Dos(*pc, ProgramRegisters(*pc, 0x7700));
  EXPECT_TRUE(Carry(regs));
  EXPECT_EQ(regs.eax & 0xFFFF, 1u);
}

}  // namespace
}  // namespace vpc
