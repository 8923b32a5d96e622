/*
 * Checks that page locking keeps two records in step: the list of address and length pairs in gs,
 * and the DPMI calls that lock (0600h) and unlock (0601h) the same regions. A test passes pointers
 * into the fake machine's memory to the library, then reads the recorded calls and the list. The
 * fixture resets the library state around each test, so a count of 1 or a capacity of 128 comes
 * from that test's own calls. Return value 0 means done or nothing to do, and 1 means that DPMI
 * refused.
 */
#include "svga/platform/page_locking.h"

#include <memory>
#include <vector>

#include "platform/platform_fixture.h"

namespace platform_test {
namespace {

using svga::gs;

class PageLockingTest : public PlatformTest {
 protected:
  // Memory the machine handed out, so that locking it reaches DPMI.
  uint8_t* pc(uint32_t linear) { return machine.memory.data() + linear; }
  // Each comparison adds 0 or 1, so a test can check one function number and ignore the others
  // recorded.
  size_t count(uint16_t function) const {
    size_t n = 0;
    for (uint16_t f : machine.dpmiFunctions()) n += f == function;
    return n;
  }
};

TEST_F(PageLockingTest, LockCodeTwiceLocksOnce) {
  EXPECT_EQ(svga::LockCode(pc(0x3000), pc(0x3400)), 0);
  EXPECT_EQ(svga::LockCode(pc(0x3000), pc(0x3400)), 0);
  ASSERT_EQ(machine.dpmiFunctions(), (std::vector<uint16_t>{0x0600}));
  const CpuRegisters& lock = machine.dpmi[0].regs;
  // DPMI takes 32-bit values as 16-bit halves, the address in BX:CX and the size in SI:DI. The
  // size is end minus start, 3400h - 3000h = 400h.
  EXPECT_EQ(Pair(lock.ebx, lock.ecx), 0x3000u);
  EXPECT_EQ(Pair(lock.esi, lock.edi), 0x400u);
  EXPECT_EQ(gs.locked_count, 1);
  EXPECT_EQ(gs.locked_cap, 128);
}

TEST_F(PageLockingTest, UnlockCodeRemovesThePairAndUnlocksIt) {
  svga::LockCode(pc(0x3000), pc(0x3400));
  EXPECT_EQ(svga::UnlockCode(pc(0x3000), pc(0x3400)), 0);
  EXPECT_EQ(gs.locked_count, 0);
  ASSERT_EQ(count(0x0601), 1u);
  const CpuRegisters& unlock = machine.dpmi.back().regs;
  EXPECT_EQ(Pair(unlock.ebx, unlock.ecx), 0x3000u);
  EXPECT_EQ(Pair(unlock.esi, unlock.edi), 0x400u);
  // Locked again from scratch, since the pair is gone.
  svga::LockCode(pc(0x3000), pc(0x3400));
  EXPECT_EQ(count(0x0600), 2u);
}

TEST_F(PageLockingTest, CodeRangeMayComeEitherWayRound) {
  // The higher address comes first here. The pair is stored as the lower address with a positive
  // length, so the second call finds it and sends no second 0600h.
  svga::LockCode(pc(0x3400), pc(0x3000));
  EXPECT_EQ(svga::LockCode(pc(0x3000), pc(0x3400)), 0);
  EXPECT_EQ(count(0x0600), 1u);
  EXPECT_EQ(gs.locked_list[0].address, reinterpret_cast<uintptr_t>(pc(0x3000)));
  EXPECT_EQ(gs.locked_list[0].length, 0x400u);
}

TEST_F(PageLockingTest, UnlockOfAnUnregisteredRegionDoesNothing) {
  EXPECT_EQ(svga::UnlockBlock(pc(0x3000), 16), 0);
  EXPECT_TRUE(machine.dpmi.empty());
}

TEST_F(PageLockingTest, ListDoublesWhenFull) {
  for (uint32_t i = 0; i < 129; ++i) {
    // Address and length together identify an entry, so one address with 129 different lengths
    // makes 129 entries. The last one, at i = 128, finds 128 places taken and doubles the capacity
    // to 256.
    ASSERT_EQ(svga::LockBlock(pc(0x1000), i + 1), 0);
    EXPECT_EQ(gs.locked_cap, i < 128 ? 128 : 256) << i;
  }
  EXPECT_EQ(gs.locked_count, 129);
  EXPECT_EQ(gs.locked_list[0].length, 1u);
  EXPECT_EQ(gs.locked_list[127].length, 128u);
  EXPECT_EQ(gs.locked_list[128].length, 129u);
}

TEST_F(PageLockingTest, RemovalMovesTheLastEntryIntoTheGap) {
  svga::LockBlock(pc(0x1000), 1);
  svga::LockBlock(pc(0x2000), 2);
  svga::LockBlock(pc(0x3000), 3);
  svga::UnlockBlock(pc(0x1000), 1);
  ASSERT_EQ(gs.locked_count, 2);
  // Removal does not keep the order: lengths 1, 2, 3 become 3, 2. Code that walks the list while
  // removing from it must allow for this.
  EXPECT_EQ(gs.locked_list[0].length, 3u);
  EXPECT_EQ(gs.locked_list[1].length, 2u);
}

TEST_F(PageLockingTest, UnlockAllUnlocksEveryRegionAndFreesTheList) {
  svga::LockBlock(pc(0x1000), 1);
  svga::LockBlock(pc(0x2000), 2);
  svga::LockCode(pc(0x3000), pc(0x3003));
  // Drops the three lock calls so that the list compared below holds unlocks only.
  machine.dpmi.clear();
  svga::UnlockAll();
  ASSERT_EQ(machine.dpmiFunctions(), (std::vector<uint16_t>(3, 0x0601)));
  EXPECT_EQ(Pair(machine.dpmi[0].regs.ebx, machine.dpmi[0].regs.ecx), 0x1000u);
  EXPECT_EQ(gs.locked_list, nullptr);
  EXPECT_EQ(gs.locked_count, 0);
  EXPECT_EQ(gs.locked_cap, 0);
}

TEST_F(PageLockingTest, NoPageLockingOptionMakesAllFourDoNothing) {
  // Registered before the option is set, so the UnlockBlock below has a matching entry to leave
  // alone; the final count of 1 proves that it did.
  svga::LockBlock(pc(0x1000), 16);
  machine.dpmi.clear();
  gs.lib_flags |= svga::kLibNoPageLocking;
  EXPECT_EQ(svga::LockBlock(pc(0x2000), 16), 0);
  EXPECT_EQ(svga::LockCode(pc(0x2000), pc(0x2010)), 0);
  EXPECT_EQ(svga::UnlockBlock(pc(0x1000), 16), 0);
  EXPECT_EQ(svga::UnlockCode(pc(0x1000), pc(0x1010)), 0);
  EXPECT_TRUE(machine.dpmi.empty());
  EXPECT_EQ(gs.locked_count, 1);
}

TEST_F(PageLockingTest, FailedLockSetsTheFlagAndIsNotKept) {
  // A known starting value shows that the failed lock adds its own bit and leaves the others as
  // they were.
  gs.lib_flags = svga::kLibInitialised;
  machine.failing = {0x0600};
  EXPECT_EQ(svga::LockBlock(pc(0x1000), 16), 1);
  EXPECT_EQ(gs.lib_flags, svga::kLibInitialised | svga::kLibPageLockFailed);
  EXPECT_EQ(gs.locked_count, 0);
  EXPECT_EQ(svga::LockCode(pc(0x1000), pc(0x1010)), 1);
  // A region never locked is never unlocked.
  svga::UnlockAll();
  EXPECT_EQ(count(0x0601), 0u);
}

TEST_F(PageLockingTest, FailedUnlockIsReportedAndThePairStillRemoved) {
  svga::LockBlock(pc(0x1000), 16);
  machine.failing = {0x0601};
  EXPECT_EQ(svga::UnlockBlock(pc(0x1000), 16), 1);
  EXPECT_EQ(gs.locked_count, 0);
}

TEST_F(PageLockingTest, HostMemoryIsRegisteredWithoutADpmiCall) {
  // This block lies outside machine.memory. It still gets a list entry, which is how the repeated
  // lock is recognised, but neither locking nor unlocking it reaches DPMI.
  auto block = std::make_unique<uint8_t[]>(64);
  EXPECT_EQ(svga::LockBlock(block.get(), 64), 0);
  EXPECT_EQ(gs.locked_count, 1);
  EXPECT_EQ(svga::LockBlock(block.get(), 64), 0);
  EXPECT_EQ(gs.locked_count, 1);
  svga::UnlockAll();
  EXPECT_TRUE(machine.dpmi.empty());
  EXPECT_EQ(gs.locked_count, 0);
}

}  // namespace
}  // namespace platform_test
