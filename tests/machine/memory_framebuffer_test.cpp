// The linear framebuffer, the renderer's view of video memory and the machine's bulk
// writes, against the windows.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "tests/machine/memory_fixture.h"

namespace vpc::testing {
namespace {

// Serves as physical and linear address alike, since mapPhysical() returns the address it was
// given.
constexpr uint32_t kFramebufferBase = 0xE0000000;

// Adds a mapped framebuffer to the fixture. The order matters: the base must be set before
// mapPhysical() accepts the range, and the range must be mapped before hostAddress() returns a
// pointer to it.
struct FramebufferMachine : MemoryMachine {
  FramebufferMachine() {
    memory.setFramebufferBase(kFramebufferBase);
    framebuffer = memory.hostAddress(memory.mapPhysical(kFramebufferBase, video_memory.size()),
                                     svga::MemoryAccess::write);
  }
  uint8_t* framebuffer = nullptr;
};

// One mapPhysical() request; expected is the linear address, or 0 where the range is refused.
struct MapCase {
  uint32_t framebuffer_base;
  uint32_t physical;
  uint32_t size;
  uint32_t expected;
};

class MapPhysicalTest : public ::testing::TestWithParam<MapCase> {};

TEST_P(MapPhysicalTest, OnlyRangesInsideTheFramebufferMap) {
  const MapCase c = GetParam();
  MemoryMachine pc;  // 256 KB
  pc.memory.setFramebufferBase(c.framebuffer_base);
  EXPECT_EQ(pc.memory.mapPhysical(c.physical, c.size), c.expected);
}

// The limit is the 4 MB aperture: 400000h bytes map although 256 KB are fitted, and one byte more
// does not. A range that starts below the base or has no length is refused. FFFFF000h + 2000h
// wraps to 1000h in 32 bits and must not pass as a small end address. With base 0 there is no
// framebuffer at all.
INSTANTIATE_TEST_SUITE_P(
    Ranges, MapPhysicalTest,
    ::testing::Values(MapCase{kFramebufferBase, kFramebufferBase, 0x40000, kFramebufferBase},
                      MapCase{kFramebufferBase, kFramebufferBase + 0x1000, 0x1000,
                              kFramebufferBase + 0x1000},
                      // The aperture is 4 MB whatever memory is fitted.
                      MapCase{kFramebufferBase, kFramebufferBase, 0x400000, kFramebufferBase},
                      MapCase{kFramebufferBase, kFramebufferBase, 0x400001, 0},
                      MapCase{kFramebufferBase, kFramebufferBase - 0x1000, 0x2000, 0},
                      MapCase{kFramebufferBase, kFramebufferBase, 0, 0},
                      MapCase{kFramebufferBase, 0xFFFFF000, 0x2000, 0}, MapCase{0, 0, 0x40000, 0}));

TEST(Framebuffer, ImpossibleBasesAreRefused) {
  MemoryMachine pc;
  // E0000800h is not on a page boundary, A0000h and 100000h lie inside the address space itself,
  // and 4 MB from FFFF0000h would run past 4 GB.
  for (uint32_t base : {0xE0000800u, 0x000A0000u, 0x00100000u, 0xFFFF0000u})
    EXPECT_THROW(pc.memory.setFramebufferBase(base), std::invalid_argument) << std::hex << base;
}

TEST(Framebuffer, HostAndLinearAddressesCorrespond) {
  FramebufferMachine pc;
  ASSERT_NE(pc.framebuffer, nullptr);
  EXPECT_EQ(pc.memory.hostAddress(kFramebufferBase + 0x3FFFF, svga::MemoryAccess::read),
            pc.framebuffer + 0x3FFFF);
  // The fixture maps only the 256 KB fitted, so 40000h is the first offset without an address.
  EXPECT_EQ(pc.memory.hostAddress(kFramebufferBase + 0x40000, svga::MemoryAccess::read), nullptr);
  uint32_t linear = 0;
  ASSERT_TRUE(pc.memory.linearAddress(pc.framebuffer + 0x1234, linear));
  EXPECT_EQ(linear, kFramebufferBase + 0x1234);
  EXPECT_FALSE(pc.memory.linearAddress(pc.framebuffer - 1, linear));
}

// Setting the base only says where the framebuffer is; a program must still map it before it can
// touch it.
TEST(Framebuffer, IsNotReachableBeforeItIsMapped) {
  MemoryMachine pc;
  pc.memory.setFramebufferBase(kFramebufferBase);
  EXPECT_EQ(pc.memory.hostAddress(kFramebufferBase, svga::MemoryAccess::write), nullptr);
}

TEST(Framebuffer, WindowWritesShowInTheFramebufferAfterSynchronize) {
  FramebufferMachine pc;
  pc.showBanks(1, 1);
  pc.writeView()[0x42] = 0x81;
  pc.memory.synchronize();
  // Offset 42h in a window on bank 1 is offset 10042h in video memory.
  EXPECT_EQ(pc.framebuffer[kBank + 0x42], 0x81);
}

TEST(Framebuffer, FramebufferWritesShowInTheWindowsAfterSynchronize) {
  FramebufferMachine pc;
  pc.showBanks(1, 1);
  pc.writeView()[0x10] = 0x01;  // the windows hold bytes first
  // No synchronize() separates this from the window write above, so the change of writer itself
  // must preserve the window's bytes.
  pc.framebuffer[kBank + 0x42] = 0x82;
  pc.memory.synchronize();
  EXPECT_EQ(pc.readView()[0x42], 0x82);
  EXPECT_EQ(pc.readView()[0x10], 0x01);
}

// Window and framebuffer write in turn to different offsets, 1 to 4 and 101h to 104h. The checks
// wait until all rounds are over, so a handover that restored stale bytes over an earlier round
// would show.
TEST(Framebuffer, TakingTurnsLosesNoWrites) {
  FramebufferMachine pc;
  pc.showBanks(0, 0);
  for (uint8_t round = 1; round <= 4; ++round) {
    pc.writeView()[round] = round;
    pc.memory.synchronize();
    pc.framebuffer[0x100 + round] = uint8_t(round + 0x40);
    pc.memory.synchronize();
  }
  for (uint8_t round = 1; round <= 4; ++round) {
    EXPECT_EQ(pc.canonical(round), round);
    EXPECT_EQ(pc.canonical(0x100 + round), round + 0x40);
    EXPECT_EQ(pc.readView()[0x100 + round], round + 0x40);
  }
}

TEST(Framebuffer, ANewBaseDropsTheOldMapping) {
  FramebufferMachine pc;
  pc.memory.setFramebufferBase(0xD0000000);
  // After a change of base, the old address is neither reachable nor mappable, and the new one has
  // to be mapped afresh.
  EXPECT_EQ(pc.memory.hostAddress(kFramebufferBase, svga::MemoryAccess::write), nullptr);
  EXPECT_EQ(pc.memory.mapPhysical(kFramebufferBase, 0x1000), 0u);
  EXPECT_EQ(pc.memory.mapPhysical(0xD0000000, 0x1000), 0xD0000000u);
}

TEST(RendererView, HoldsEveryWindowWriteAfterSynchronize) {
  MemoryMachine pc;
  // Reads show bank 0 and writes go to bank 3, so the write can reach the renderer only through
  // the write view. Offset FFFFh there is 3FFFFh, the last of the 256 KB.
  pc.showBanks(0, 3);
  pc.writeView()[0xFFFF] = 0xEE;
  pc.memory.synchronize();
  EXPECT_EQ(pc.canonical(3 * kBank + 0xFFFF), 0xEE);
  pc.writeView()[0xFFFE] = 0xDD;  // after a read of the canonical bytes, a further write
  pc.memory.synchronize();
  EXPECT_EQ(pc.canonical(3 * kBank + 0xFFFE), 0xDD);
}

TEST(MachineBulkWrite, ReachesTheWindowsAndKeepsLaterWindowWrites) {
  MemoryMachine pc;
  pc.showBanks(0, 0);
  pc.writeView()[1] = 0x01;
  pc.memory.synchronize();
  // Overwrites the whole memory through the pointer from data(), including the 01h the program has
  // just written.
  std::memset(pc.video_memory.data(), 0x33, pc.video_memory.size());
  // The program writes before any further port access.
  pc.writeView()[2] = 0x02;
  // The fill must be visible in the window before any synchronize().
  EXPECT_EQ(pc.readView()[3], 0x33);
  pc.memory.synchronize();
  // The later writer wins for each byte: the fill replaces the program's earlier byte 1, while
  // byte 2, written after the fill, survives.
  EXPECT_EQ(pc.canonical(1), 0x33);
  EXPECT_EQ(pc.canonical(2), 0x02);
  EXPECT_EQ(pc.readView()[4], 0x33);
}

TEST(MachineBulkWrite, WindowsReopenAtTheNextSynchronize) {
  MemoryMachine pc;
  pc.showBanks(1, 1);
  // Fills exactly bank 1, the one the window shows, so offset 8000h of the window must read 5Ch.
  std::memset(pc.video_memory.data() + kBank, 0x5C, kBank);
  pc.memory.synchronize();
  EXPECT_EQ(pc.readView()[0x8000], 0x5C);
}

}  // namespace
}  // namespace vpc::testing
