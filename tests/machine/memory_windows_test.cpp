// What the program sees through the windows: separate read and write banks, bank changes,
// 4 KB-granular and overlapping windows, wrap at the end of video memory, and the
// machine's own access through the window area.
#include <gtest/gtest.h>

#include "tests/machine/memory_fixture.h"

namespace vpc::testing {
namespace {

TEST(Windows, SeparateReadAndWriteBanksAtOneAddress) {
  MemoryMachine pc;
  pc.showBanks(/*read_bank=*/0, /*write_bank=*/1);
  pc.writeView()[0x1234] = 0xAB;
  EXPECT_EQ(pc.readView()[0x1234], 0x00) << "the read view shows bank 0";
  pc.showBanks(1, 1);
  EXPECT_EQ(pc.readView()[0x1234], 0xAB);
  EXPECT_EQ(pc.canonical(kBank + 0x1234), 0xAB);
  EXPECT_EQ(pc.canonical(0x1234), 0x00);
}

TEST(Windows, OneBankInBothViewsIsOneMemoryAtOnce) {
  MemoryMachine pc;
  pc.showBanks(2, 2);
  pc.writeView()[0xFFFF] = 0x5A;
  EXPECT_EQ(pc.readView()[0xFFFF], 0x5A);
  pc.readView()[0x10] = 0x66;  // the hardware routes this write to the same bank
  EXPECT_EQ(pc.writeView()[0x10], 0x66);
}

TEST(Windows, BankChangesKeepWhatEachBankHolds) {
  MemoryMachine pc;
  for (int bank = 0; bank < 4; ++bank) {
    pc.showBanks(bank, bank);
    for (uint32_t offset = 0; offset < kBank; offset += 0x1001)
      pc.writeView()[offset] = uint8_t(0x10 + bank);
  }
  for (int bank = 3; bank >= 0; --bank) {
    pc.showBanks(bank, bank);
    for (uint32_t offset = 0; offset < kBank; offset += 0x1001) {
      ASSERT_EQ(pc.readView()[offset], 0x10 + bank) << "bank " << bank << " offset " << offset;
      ASSERT_EQ(pc.canonical(bank * kBank + offset), 0x10 + bank);
    }
  }
}

TEST(Windows, SlidingAWindowBy4KbCarriesPagesStillUnwritten) {
  // Each step moves the window by one page, so every page entering a slot is the newest
  // copy in the neighbouring slot, not yet in video memory.
  MemoryMachine pc;
  const uint32_t size = pc.video_memory.size();
  for (uint32_t step = 0; step < 8; ++step) {
    pc.memory.setWindowMap(
        WindowAt(kWindowAreaBase, kBank, step * kWindowPageSize, step * kWindowPageSize, size));
    pc.memory.synchronize();
    pc.writeView()[kBank - kWindowPageSize + 7] = uint8_t(0xC0 + step);  // last page of the window
    if (step > 0) {
      EXPECT_EQ(pc.readView()[kBank - 2 * kWindowPageSize + 7], 0xC0 + step - 1);
    }
  }
  for (uint32_t step = 0; step < 8; ++step)
    EXPECT_EQ(pc.canonical(kBank - kWindowPageSize + step * kWindowPageSize + 7), 0xC0 + step);
}

TEST(Windows, OverlappingWindowsAgreeAfterSynchronize) {
  // Window A (A0000h, 32 KB) shows 10000h-17FFFh, window B (A8000h, 32 KB) shows
  // 14000h-1BFFFh: A's upper half and B's lower half are the same video memory.
  MemoryMachine pc;
  const uint32_t size = pc.video_memory.size();
  WindowMap map = WindowAt(0xA0000, 0x8000, 0x10000, 0x10000, size);
  map.map(0xA8000, 0x8000, 0x14000, size, true, true);
  pc.memory.setWindowMap(map);
  pc.memory.synchronize();
  pc.writeView(0xA4000)[0x123] = 0x3C;
  pc.writeView(0xA8000)[0x456] = 0x4D;
  pc.memory.synchronize();
  EXPECT_EQ(pc.readView(0xA8000)[0x123], 0x3C);
  EXPECT_EQ(pc.readView(0xA4000)[0x456], 0x4D);
  EXPECT_EQ(pc.canonical(0x14123), 0x3C);
  EXPECT_EQ(pc.canonical(0x14456), 0x4D);
}

TEST(Windows, BankOffsetsWrapAtTheEndOfVideoMemory) {
  MemoryMachine pc(192 * 1024);
  // A 64 KB window starting 32 KB before the end: its upper half is the start of memory.
  pc.memory.setWindowMap(
      WindowAt(kWindowAreaBase, kBank, 0x28000, 0x28000, pc.video_memory.size()));
  pc.memory.synchronize();
  pc.writeView()[0x7FFF] = 0x01;
  pc.writeView()[0x8000] = 0x02;
  pc.memory.synchronize();
  EXPECT_EQ(pc.canonical(0x2FFFF), 0x01);
  EXPECT_EQ(pc.canonical(0x00000), 0x02);
}

TEST(Windows, MachineWritesShowInTheWindowsAtOnce) {
  MemoryMachine pc;
  pc.showBanks(1, 1);
  pc.video_memory.write(kBank + 0x20, 0x99);
  pc.video_memory.fill(kBank + 0x100, 0x2000, 0x44);
  EXPECT_EQ(pc.readView()[0x20], 0x99);
  EXPECT_EQ(pc.readView()[0x100], 0x44);
  EXPECT_EQ(pc.readView()[0x20FF], 0x44);
  EXPECT_EQ(pc.readView()[0x2100], 0x00);
}

TEST(Windows, MachineAccessToTheWindowAreaFollowsTheMap) {
  MemoryMachine pc;
  pc.showBanks(0, 1);
  pc.memory.writeByte(0xA0010, 0x21);
  EXPECT_EQ(pc.video_memory.read(kBank + 0x10), 0x21);
  pc.video_memory.write(0x10, 0x12);
  EXPECT_EQ(pc.memory.readByte(0xA0010), 0x12);
  EXPECT_EQ(pc.memory.readByte(0xB0000), 0xFF) << "an empty page floats";
  pc.memory.writeByte(0xB0000, 0x01);  // ignored
  for (uint32_t offset = 0; offset < pc.video_memory.size(); offset += 0x1000)
    EXPECT_NE(pc.video_memory.read(offset), 0x01);
}

TEST(Windows, SettingTheSameMapAgainChangesNothing) {
  MemoryMachine pc;
  pc.showBanks(0, 0);
  pc.writeView()[5] = 0x77;
  pc.showBanks(0, 0);
  EXPECT_EQ(pc.readView()[5], 0x77);
  EXPECT_EQ(pc.canonical(5), 0x77);
}

}  // namespace
}  // namespace vpc::testing
