// Writes that must fault rather than land in unrelated memory: past the end of a window,
// into the ROM, through the read-only view of another bank, outside the base mapping.
#include <gtest/gtest.h>

#include "tests/machine/memory_fixture.h"

namespace vpc::testing {
namespace {

void Poke(uint8_t* address, uint8_t value) { *static_cast<volatile uint8_t*>(address) = value; }
uint8_t Peek(const uint8_t* address) { return *static_cast<const volatile uint8_t*>(address); }

class GuardDeathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    pc.showBanks(0, 0);  // A0000h-AFFFFh shows bank 0, B0000h-BFFFFh shows nothing
  }
  MemoryMachine pc;
};

TEST_F(GuardDeathTest, WritePastTheEndOfA64KbWindowFaults) {
  Poke(pc.writeView() + 0xFFFF, 1);  // the last byte is fine
  EXPECT_DEATH(Poke(pc.writeView() + 0x10000, 1), "");
}

TEST_F(GuardDeathTest, ReadPastTheEndOfTheReadViewFaults) {
  EXPECT_EQ(Peek(pc.readView() + 0xFFFF), 0);
  EXPECT_DEATH(Peek(pc.readView() + 0x10000), "");
  EXPECT_DEATH(Peek(pc.readView() + kWindowAreaSize), "");  // the guard above the view
  EXPECT_DEATH(Peek(pc.readView() - 1), "");
}

TEST_F(GuardDeathTest, WriteToTheRomFaults) {
  EXPECT_EQ(Peek(pc.memory.base() + kRomBase), 0x55);
  EXPECT_DEATH(Poke(pc.memory.base() + kRomBase + 0x10, 0), "");
  EXPECT_DEATH(Poke(pc.memory.base() + kSystemBiosBase, 0), "");
}

TEST_F(GuardDeathTest, WriteThroughTheReadViewOfAnotherBankFaults) {
  pc.showBanks(0, 1);
  EXPECT_DEATH(Poke(pc.readView() + 0x20, 1), "");
}

TEST_F(GuardDeathTest, AccessOutsideTheBaseMappingFaults) {
  EXPECT_DEATH(Poke(pc.memory.base() + kAddressSpaceSize, 1), "");
  EXPECT_DEATH(Poke(pc.memory.base() - 1, 1), "");
}

TEST_F(GuardDeathTest, EmptyWindowPagesFaultAfterAFramebufferHandOver) {
  // With the windows closed for the framebuffer, a touch of a shown page reopens them,
  // but an empty page must still fault.
  pc.memory.setFramebufferBase(0xE0000000);
  uint8_t* framebuffer =
      pc.memory.hostAddress(pc.memory.mapPhysical(0xE0000000, 0x1000), svga::MemoryAccess::write);
  Poke(framebuffer, 7);
  EXPECT_DEATH(Poke(pc.writeView() + 0x10000, 1), "");
  EXPECT_EQ(Peek(pc.readView()), 7);
}

TEST_F(GuardDeathTest, FramebufferApertureBeyondTheMemoryFittedFaults) {
  pc.memory.setFramebufferBase(0xE0000000);
  uint8_t* framebuffer =
      pc.memory.hostAddress(pc.memory.mapPhysical(0xE0000000, 0x400000), svga::MemoryAccess::write);
  ASSERT_NE(framebuffer, nullptr);
  Poke(framebuffer + pc.video_memory.size() - 1, 3);
  EXPECT_DEATH(Poke(framebuffer + pc.video_memory.size(), 1), "");
}

}  // namespace
}  // namespace vpc::testing
