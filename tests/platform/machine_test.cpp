/*
 * Tests the calls that pass from the library to the attached machine: ports, interrupt flag,
 * address conversion, and mapping and locking through DPMI. The attached machine is global state,
 * so the two MachineAttachTest cases set it themselves, while the others use the fixture's
 * machine. Expected values come from the fake's fixed answers and its record of requests.
 */
#include <memory>

#include "platform/platform_fixture.h"
#include "svga/platform/addresses.h"
#include "svga/platform/interrupts.h"
#include "svga/platform/linear_memory.h"
#include "svga/platform/ports.h"
#include "svga/platform/selectors.h"

namespace platform_test {
namespace {

using svga::gs;

TEST(MachineAttachTest, CallingWithoutAMachineAbortsWithAMessage) {
  // Detaches first, so the result does not depend on an earlier test. EXPECT_DEATH runs its
  // statement in a child process, so the abort does not end the test run.
  svga::AttachMachine(nullptr);
  EXPECT_FALSE(svga::MachineAttached());
  EXPECT_DEATH(svga::InByte(0x3DA), "no machine attached");
}

TEST(MachineAttachTest, AttachingSetsTheMemoryBaseAndForgetsOldSelectors) {
  FakeMachine first, second;
  svga::AttachMachine(&first);
  EXPECT_TRUE(svga::MachineAttached());
  EXPECT_EQ(gs.xfer_buf_base, reinterpret_cast<uintptr_t>(first.memory.data()));
  // Has to be nonzero here, or the later check for 0 would prove nothing.
  ASSERT_NE(svga::GraphicsSelector(), 0);
  svga::AttachMachine(&second);
  EXPECT_EQ(gs.xfer_buf_base, reinterpret_cast<uintptr_t>(second.memory.data()));
  EXPECT_EQ(gs.graphics_sel, 0);
  svga::GraphicsSelector();
  EXPECT_EQ(second.dpmi.size(), 3u) << "the selector is made anew on the second machine";
  // Both machines are locals, so the global pointer must be dropped before they are destroyed.
  svga::AttachMachine(nullptr);
}

class MachineServicesTest : public PlatformTest {};

TEST_F(MachineServicesTest, PortsPassStraightThrough) {
  svga::OutByte(0x3C4, 0x02);
  svga::OutWord(0x3C4, 0x0F02);
  svga::OutDword(0xCF8, 0x80000000);
  EXPECT_EQ(machine.ports_written, (std::vector<std::pair<uint16_t, uint32_t>>{
                                       {0x3C4, 0x02}, {0x3C4, 0x0F02}, {0xCF8, 0x80000000}}));
  EXPECT_EQ(svga::InByte(0x3DA), 0xDA);
  EXPECT_EQ(svga::InWord(0x3C4), 0x3C4);
  EXPECT_EQ(svga::InDword(0x40), 0x10040u);
  EXPECT_EQ(machine.ports_read, (std::vector<uint16_t>{0x3DA, 0x3C4, 0x40}));
}

TEST_F(MachineServicesTest, InterruptFlagIsTheMachines) {
  svga::DisableInterrupts();
  EXPECT_FALSE(machine.interruptFlag());
  EXPECT_FALSE(svga::InterruptsEnabled());
  // Read after disabling, so the difference below counts the enabling alone.
  const int windows = machine.interrupt_windows;
  svga::EnableInterrupts();
  EXPECT_TRUE(machine.interruptFlag());
  EXPECT_TRUE(svga::InterruptsEnabled());
  EXPECT_EQ(machine.interrupt_windows, windows + 1);
}

TEST_F(MachineServicesTest, AddressesCrossBetweenPcAndHost) {
  EXPECT_EQ(svga::HostAddress(0xA0000, svga::MemoryAccess::read), machine.memory.data() + 0xA0000);
  // 0x200000 lies above the 0x110000 bytes of memory and below the mapped range, so nothing backs
  // it.
  EXPECT_EQ(svga::HostAddress(0x200000, svga::MemoryAccess::write), nullptr);
  EXPECT_EQ(svga::PcLinearAddress(machine.memory.data() + 0xB8000), 0xB8000u);
  EXPECT_EQ(svga::PcLinearAddress(machine.mapped.data() + 4), FakeMachine::kMappedLinear + 4);
  // A heap address is in neither of the fake's arrays; the result is then the host address cut to
  // 32 bits.
  auto heap = std::make_unique<uint8_t>();
  EXPECT_EQ(svga::PcLinearAddress(heap.get()),
            static_cast<uint32_t>(reinterpret_cast<uintptr_t>(heap.get())));
}

TEST_F(MachineServicesTest, MapPhysicalGivesTheHostAddressOfTheMapping) {
  EXPECT_EQ(svga::MapPhysical(0xE0000000, 0x400000),
            reinterpret_cast<uintptr_t>(machine.mapped.data()));
  // Refers into the dpmi vector, so it must be read before another request can make the vector
  // grow. It holds the registers as sent, not the mapping's address that the fake returns in the
  // same BX:CX.
  const CpuRegisters& map = machine.dpmi.back().regs;
  EXPECT_EQ(map.eax, 0x0800u);
  EXPECT_EQ(Pair(map.ebx, map.ecx), 0xE0000000u);
  EXPECT_EQ(Pair(map.esi, map.edi), 0x400000u);
  machine.failing = {0x0800};
  EXPECT_EQ(svga::MapPhysical(0xE0000000, 0x400000), 0u);
}

TEST_F(MachineServicesTest, LockLinearTakesHostAddressesOfPcMemory) {
  // Takes a host pointer, but the request must carry the PC linear address, here 0x80000100.
  EXPECT_EQ(svga::LockLinear(reinterpret_cast<uintptr_t>(machine.mapped.data() + 0x100), 0x200), 0);
  const CpuRegisters& lock = machine.dpmi.back().regs;
  EXPECT_EQ(lock.eax, 0x0600u);
  EXPECT_EQ(Pair(lock.ebx, lock.ecx), FakeMachine::kMappedLinear + 0x100);
  EXPECT_EQ(Pair(lock.esi, lock.edi), 0x200u);
  // Makes only the unlock function fail, which must come back as 1.
  machine.failing = {0x0601};
  EXPECT_EQ(svga::UnlockLinear(reinterpret_cast<uintptr_t>(machine.memory.data()), 16), 1);
}

}  // namespace
}  // namespace platform_test
