/*
 * Tests protected-mode software interrupts issued with a caller's registers and segments. The fake
 * machine's handler copies what it was given and then changes some registers, so each test can
 * check both directions of the transfer. One variant takes ES, DS, FS and GS from the caller, the
 * other uses the program's current segments.
 */
#include "svga/platform/prot_mode.h"

#include "platform/platform_fixture.h"

namespace platform_test {
namespace {

using svga::ProtModeRegs;

class ProtModeTest : public PlatformTest {};

TEST_F(ProtModeTest, PassesRegistersAndSegmentsAndReturnsThem) {
  CpuRegisters seen;
  machine.on_software_interrupt = [&seen](uint8_t, CpuRegisters& regs) {
    // The copy must come first, because the lines below overwrite the same registers with results.
    seen = regs;
    regs.eax = 0xFFFF0000;
    regs.edi = 0x12345678;
    regs.flags = 0x0203;
    regs.es = 0x0050;
    regs.fs = 0x0060;
    regs.gs = 0x0070;
  };
  const ProtModeRegs in{0x00000003, 0x11111111, 0x22222222, 0x33333333, 0x44444444, 0x55555555};
  // The two 9999h values sit in CS and SS. They must not be loaded: the handler has to see the
  // program's own code and data selectors.
  svga::ExtendedSegmentRegs sregs{0x0010, 0x9999, 0x9999, 0x0018, 0x0020, 0x0028};
  ProtModeRegs out;
  svga::ProtModeInt(0x33, in, out, sregs);

  ASSERT_EQ(machine.software_vectors, (std::vector<uint8_t>{0x33}));
  EXPECT_EQ(seen.eax, 3u);
  EXPECT_EQ(seen.ebx, 0x11111111u);
  EXPECT_EQ(seen.edi, 0x55555555u);
  EXPECT_EQ(seen.es, 0x0010);
  EXPECT_EQ(seen.ds, 0x0018);
  EXPECT_EQ(seen.fs, 0x0020);
  EXPECT_EQ(seen.gs, 0x0028);
  EXPECT_EQ(seen.cs, FakeMachine::kCodeSelector);
  EXPECT_EQ(seen.ss, FakeMachine::kDataSelector);

  EXPECT_EQ(out.eax, 0xFFFF0000u);
  EXPECT_EQ(out.ebx, 0x11111111u);
  EXPECT_EQ(out.edi, 0x12345678u);
  EXPECT_EQ(out.flags, 0x0203u);
  // Carry is bit 0 of the flags, so 0203h gives 1; the next test returns 0202h and expects 0.
  EXPECT_EQ(out.carry, 1u);
  EXPECT_EQ(sregs.es, 0x0050);
  EXPECT_EQ(sregs.ds, 0x0018);
  EXPECT_EQ(sregs.fs, 0x0060);
  EXPECT_EQ(sregs.gs, 0x0070);
}

TEST_F(ProtModeTest, CurrentSegmentsAreTheProgramsOwn) {
  CpuRegisters seen;
  machine.on_software_interrupt = [&seen](uint8_t, CpuRegisters& regs) {
    seen = regs;
    regs.flags = 0x0202;
  };
  ProtModeRegs regs{0x0021};
  // One record serves as input and output, so the inputs must be read before results are stored.
  svga::ProtModeIntCur(0x33, regs, regs);
  EXPECT_EQ(seen.es, FakeMachine::kDataSelector);
  EXPECT_EQ(seen.ds, FakeMachine::kDataSelector);
  EXPECT_EQ(seen.fs, 0);
  EXPECT_EQ(seen.gs, 0);
  EXPECT_EQ(regs.carry, 0u);

  svga::SegmentRegs sregs;
  svga::ReadSegmentRegs(sregs);
  EXPECT_EQ(sregs.cs, FakeMachine::kCodeSelector);
  EXPECT_EQ(sregs.es, FakeMachine::kDataSelector);
  EXPECT_EQ(sregs.ss, FakeMachine::kDataSelector);
  EXPECT_EQ(sregs.ds, FakeMachine::kDataSelector);
}

}  // namespace
}  // namespace platform_test
