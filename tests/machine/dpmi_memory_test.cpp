// DPMI DOS memory (0100h/0101h), page locks (0600h/0601h), physical mapping (0800h) and
// the real-mode interrupt of 0300h, with the failures tests can provoke.
#include <gtest/gtest.h>

#include <cstring>

#include "machine/cards/card.h"
#include "machine/cards/catalogue.h"
#include "machine/dos/dos_memory_arena.h"
#include "machine/dpmi/dpmi_host.h"
#include "machine/memory/video_memory.h"
#include "virtual_pc_test_support.h"

namespace vpc {
namespace {

using testing::AllocateDosBlock;
using testing::Carry;
using testing::Dpmi;
using testing::MakePc;
using testing::ProgramRegisters;

// Every request goes out as a register image and is judged by the image that comes back. gtest
// builds a new fixture for each TEST_F, so blocks, locks and limits left by one test do not reach
// the next.
class DpmiMemoryTest : public ::testing::Test {
 protected:
  // Overwrites all five registers, so an argument left out reaches the host as zero and not as the
  // value ProgramRegisters chose. Segment registers stay as ProgramRegisters set them; a test that
  // needs ES must build its own image.
  svga::CpuRegisters call(uint16_t function, uint32_t ebx = 0, uint32_t ecx = 0, uint32_t edx = 0,
                          uint32_t esi = 0, uint32_t edi = 0) {
    svga::CpuRegisters regs = ProgramRegisters(*pc, function);
    regs.ebx = ebx;
    regs.ecx = ecx;
    regs.edx = edx;
    regs.esi = esi;
    regs.edi = edi;
    return Dpmi(*pc, regs);
  }
  // DPMI reports failure by the carry flag with the code in AX, so the upper half of EAX is masked
  // off.
  void expectError(const svga::CpuRegisters& regs, uint16_t error) {
    EXPECT_TRUE(Carry(regs));
    EXPECT_EQ(regs.eax & 0xFFFF, error);
  }
  // Function 0006h takes the selector in BX and returns the base in CX:DX, high word first:
  // CX=0001h and DX=2340h make 12340h.
  uint32_t baseOf(uint16_t selector) {
    const svga::CpuRegisters regs = call(0x0006, selector);
    EXPECT_FALSE(Carry(regs));
    return (regs.ecx & 0xFFFF) << 16 | (regs.edx & 0xFFFF);
  }

  std::unique_ptr<VirtualPc> pc = MakePc();
};

TEST_F(DpmiMemoryTest, DosBlocksHaveASelectorAtTheirSegment) {
  const testing::DosBlock first = AllocateDosBlock(*pc, 256);
  const testing::DosBlock second = AllocateDosBlock(*pc, 1);
  EXPECT_GE(first.segment, DosMemoryArena::kFirstSegment);
  // Sizes are in paragraphs of 16 bytes and so are segment numbers, which lets the two be added
  // directly.
  EXPECT_GE(second.segment, first.segment + 256);  // no overlap
  EXPECT_EQ(baseOf(first.selector), first.segment * 16u);
  EXPECT_EQ(baseOf(second.selector), second.segment * 16u);
  // A limit is the last valid offset: 256 paragraphs are 4096 bytes, so 4095.
  EXPECT_EQ(pc->descriptors().find(first.selector)->limit, 4095u);
}

TEST_F(DpmiMemoryTest, BlocksOver64KbGetOneDescriptorPer64Kb) {
  const testing::DosBlock block = AllocateDosBlock(*pc, 0x1800);  // 96 KB
  // The first descriptor spans the whole block: 1800h paragraphs are 18000h bytes, limit 17FFFh.
  EXPECT_EQ(pc->descriptors().find(block.selector)->limit, 0x17FFFu);
  // The low three bits of a selector are not part of its index, so the neighbouring descriptor is
  // 8 further on.
  const auto next = static_cast<uint16_t>(block.selector + 8);
  EXPECT_EQ(baseOf(next), block.segment * 16u + 0x10000);
  // The second descriptor starts 64 KB in and covers the remaining 8000h bytes.
  EXPECT_EQ(pc->descriptors().find(next)->limit, 0x7FFFu);
  EXPECT_FALSE(Carry(call(0x0101, 0, 0, block.selector)));
  // Freeing through the first selector must take the block's other descriptors with it.
  EXPECT_EQ(pc->descriptors().find(next), nullptr);
}

TEST_F(DpmiMemoryTest, RunningOutOfDosMemoryReportsTheLargestBlock) {
  pc->dpmi().arena().setLimit(100);
  const testing::DosBlock block = AllocateDosBlock(*pc, 64);
  // Made with call() because the registers of the failure are examined: the second 64 paragraphs
  // do not fit, and BX reports the 100 - 64 = 36 that are left.
  const svga::CpuRegisters failed = call(0x0100, 64);
  expectError(failed, dpmi_error::kDosInsufficientMemory);
  EXPECT_EQ(failed.ebx & 0xFFFF, 36u);
  // Freed memory is found again, first fit from the bottom.
  EXPECT_FALSE(Carry(call(0x0101, 0, 0, block.selector)));
  // All 100 paragraphs fit only if the freed 64 have joined the 36 behind them.
  EXPECT_EQ(AllocateDosBlock(*pc, 100).segment, block.segment);
}

TEST_F(DpmiMemoryTest, FreeingWhatIsNoDosBlockFails) {
  // A valid selector is not enough; it must be one that 0100h handed out.
  expectError(call(0x0101, 0, 0, pc->programDataSelector()), dpmi_error::kDosInvalidBlock);
  const testing::DosBlock block = AllocateDosBlock(*pc, 16);
  EXPECT_FALSE(Carry(call(0x0101, 0, 0, block.selector)));
  // The second release of the same block must fail, as its selector no longer names one.
  expectError(call(0x0101, 0, 0, block.selector), dpmi_error::kDosInvalidBlock);
  // A request for zero paragraphs is refused as a bad value, not reported as lack of memory.
  expectError(call(0x0100, 0), dpmi_error::kInvalidValue);
}

TEST(DosMemoryArenaTest, FirstFitFillsTheLowestGapThatIsBigEnough) {
  DosMemoryArena arena;
  const uint16_t a = *arena.allocate(10);
  const uint16_t b = *arena.allocate(20);
  const uint16_t c = *arena.allocate(10);
  ASSERT_TRUE(arena.release(a));
  ASSERT_TRUE(arena.release(b));
  EXPECT_EQ(arena.allocate(25), a);      // the joined gap of a and b
  EXPECT_EQ(arena.allocate(5), a + 25);  // exactly what is left of it
  // The gap of 30 is used up by 25 and 5, so this block can only go above c.
  EXPECT_GT(*arena.allocate(10), c);
  // c and the block after it take 10 paragraphs each, so free space starts at c + 20.
  EXPECT_EQ(arena.largestFree(), DosMemoryArena::kEndSegment - (c + 20u));
  // Only the first segment of a block releases it; c + 1 lies inside one.
  EXPECT_FALSE(arena.release(c + 1));
}

// The linear address is passed in BX:CX and the size in SI:DI; 2000h bytes are two 4 KB pages.
TEST_F(DpmiMemoryTest, LocksSucceedForMappedMemoryAndFailOverBudget) {
  EXPECT_FALSE(Carry(call(0x0600, 0x0001, 0x0000, 0, 0x0000, 0x2000)));  // 10000h, 8 KB
  EXPECT_TRUE(pc->dpmi().locks().isLocked(0x11000));
  pc->dpmi().locks().setBudgetPages(1);
  // Both pages at 20000h are new, which is more than the budget of one.
  expectError(call(0x0600, 0x0002, 0x0000, 0, 0x0000, 0x2000),
              dpmi_error::kPhysicalMemoryUnavailable);
  EXPECT_FALSE(pc->dpmi().locks().isLocked(0x20000));  // nothing of a failed lock stays
  // Locking locked pages again needs no budget.
  EXPECT_FALSE(Carry(call(0x0600, 0x0001, 0x0000, 0, 0x0000, 0x1000)));
  // The page at 10000h has been locked twice by now, so this takes its count from 2 to 1.
  EXPECT_FALSE(Carry(call(0x0601, 0x0001, 0x0000, 0, 0x0000, 0x1000)));
  EXPECT_TRUE(pc->dpmi().locks().isLocked(0x10000));  // still locked once
  // Covers both pages of the first lock and brings each count to 0.
  EXPECT_FALSE(Carry(call(0x0601, 0x0001, 0x0000, 0, 0x0000, 0x2000)));
  EXPECT_FALSE(pc->dpmi().locks().isLocked(0x10000));
}

// The two errors differ: 30000h is mapped but was never locked, while nothing is mapped at
// 70000000h.
TEST_F(DpmiMemoryTest, UnlockingWhatIsNotLockedOrLockingUnmappedMemoryFails) {
  expectError(call(0x0601, 0x0003, 0x0000, 0, 0x0000, 0x1000), dpmi_error::kInvalidState);
  expectError(call(0x0600, 0x7000, 0x0000, 0, 0x0000, 0x1000), dpmi_error::kInvalidLinearAddress);
}

TEST_F(DpmiMemoryTest, PhysicalAddressesBelowOneMegabyteMapToThemselves) {
  // Asks for 64 KB (SI:DI = 0001:0000) at A0000h; the linear address comes back in BX:CX.
  const svga::CpuRegisters regs = call(0x0800, 0x000A, 0x0000, 0, 0x0001, 0x0000);
  EXPECT_FALSE(Carry(regs));
  EXPECT_EQ(regs.ebx & 0xFFFF, 0x000Au);
  EXPECT_EQ(regs.ecx & 0xFFFF, 0x0000u);
}

TEST_F(DpmiMemoryTest, PhysicalAddressesNoDeviceDecodesFail) {
  expectError(call(0x0800, 0xE000, 0x0000, 0, 0x003F, 0xFFFF), dpmi_error::kInvalidValue);
  // The address is the one accepted in the test above; here the size of zero is what fails.
  expectError(call(0x0800, 0x000A, 0x0000, 0, 0, 0), dpmi_error::kInvalidValue);
}

TEST(DpmiFramebufferTest, TheCardsFramebufferIsMappedOntoVideoMemory) {
  for (const CardEntry& entry : CardCatalogue()) {
    std::string error;
    MachineConfig config;
    config.card = std::string(entry.name);
    std::unique_ptr<VirtualPc> pc = VirtualPc::Create(config, error);
    ASSERT_NE(pc, nullptr) << error;
    const uint32_t physical = pc->card().linearFramebufferBase();
    // A base of zero means the card has no linear framebuffer, so there is nothing to map.
    if (physical == 0) continue;
    svga::CpuRegisters regs = ProgramRegisters(*pc, 0x0800);
    regs.ebx = physical >> 16;
    regs.ecx = physical & 0xFFFF;
    // The high word of the size in bytes: 1024 KB is 100000h, which gives 10h.
    regs.esi = (pc->videoMemoryKb() * 1024) >> 16;
    regs = Dpmi(*pc, regs);
    ASSERT_FALSE(Carry(regs)) << entry.name;
    const uint32_t linear = (regs.ebx & 0xFFFF) << 16 | (regs.ecx & 0xFFFF);
    uint8_t* host = pc->hostAddress(linear + 100, svga::MemoryAccess::write);
    ASSERT_NE(host, nullptr) << entry.name;
    *host = 0x5A;
    pc->memory().synchronize();
    // Read from video memory and not through the pointer, which shows that the mapping reaches the
    // card's own bytes.
    EXPECT_EQ(pc->memory().videoMemory().read(100), 0x5A) << entry.name;
  }
}

TEST_F(DpmiMemoryTest, SimulateRealModeInterruptWithTheStructureInDosMemory) {
  const testing::DosBlock block = AllocateDosBlock(*pc, 4);
  // This local hides the fixture's call(), so the requests below are built by hand, which they
  // need anyway to set ES.
  svga::RealModeCallStruct call{};
  call.eax = 0x1A00;
  std::memcpy(pc->memoryBase() + block.segment * 16u, &call, sizeof call);
  svga::CpuRegisters regs = ProgramRegisters(*pc, 0x0300);
  regs.ebx = 0x10;
  // ES:EDI must point to the structure. The selector's base is segment * 16, the same bytes the
  // memcpy calls use, and the results are written back there.
  regs.es = block.selector;
  regs.edi = 0;
  regs = Dpmi(*pc, regs);
  EXPECT_FALSE(Carry(regs));
  std::memcpy(&call, pc->memoryBase() + block.segment * 16u, sizeof call);
  EXPECT_EQ(call.eax & 0xFF, 0x1Au);
  EXPECT_EQ(call.ebx & 0xFFFF, 0x0008u);

  regs = ProgramRegisters(*pc, 0x0300);
  regs.ebx = 0x10;
  regs.ecx = 2;  // stack words cannot be passed
  regs.es = block.selector;
  regs = Dpmi(*pc, regs);
  expectError(regs, dpmi_error::kInvalidValue);
}

}  // namespace
}  // namespace vpc
