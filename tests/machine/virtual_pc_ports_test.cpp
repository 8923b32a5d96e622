// Port accesses of the VirtualPc: word and dword splitting, undecoded ports, the clock,
// and the keyboard data port.
#include <gtest/gtest.h>

#include "machine/vga/vga_core.h"
#include "virtual_pc_test_support.h"

namespace vpc {
namespace {

using testing::MakePc;

TEST(VirtualPcPortsTest, WordWriteToAnIndexPortWritesIndexThenData) {
  std::unique_ptr<VirtualPc> pc = MakePc();
  pc->outWord(0x3C4, 0x0A02);  // SR02 (map mask) = 0Ah
  EXPECT_EQ(pc->vga().reg(VgaUnit::sequencer, 0x02), 0x0A);
  EXPECT_EQ(pc->inByte(0x3C4), 0x02);  // the index stayed
  EXPECT_EQ(pc->inWord(0x3C4), 0x0A02);
}

TEST(VirtualPcPortsTest, DwordIsFourBytesLowFirst) {
  std::unique_ptr<VirtualPc> pc = MakePc();
  // 3C4h = 02h, 3C5h = 01h, 3C6h (DAC mask) = 03h, 3C7h (DAC read index) = 05h.
  pc->outDword(0x3C4, 0x05030102);
  EXPECT_EQ(pc->vga().reg(VgaUnit::sequencer, 0x02), 0x01);
  EXPECT_EQ(pc->vga().dac().readMask(), 0x03);
}

TEST(VirtualPcPortsTest, UndecodedPortFloats) {
  std::unique_ptr<VirtualPc> pc = MakePc();
  pc->outByte(0x2E0, 0x55);
  EXPECT_EQ(pc->inByte(0x2E0), 0xFF);
  EXPECT_EQ(pc->inWord(0x2E0), 0xFFFF);
}

TEST(VirtualPcPortsTest, EveryByteAccessIsOneBusCycleOfVirtualTime) {
  std::unique_ptr<VirtualPc> pc = MakePc();
  const uint64_t start = pc->clock().nanoseconds();
  pc->inByte(0x3DA);
  pc->outWord(0x3C4, 0x0102);
  pc->inDword(0x3C4);
  EXPECT_EQ(pc->clock().nanoseconds() - start, 7 * Clock::kPortAccessNs);
}

TEST(VirtualPcPortsTest, KeyboardDataPortShowsTheLastKeysScanCode) {
  std::unique_ptr<VirtualPc> pc = MakePc();
  pc->pushKey({'a', 0});
  EXPECT_EQ(pc->inByte(0x60), 0x1E);
  pc->pushKey({0, 0x48});  // cursor up
  EXPECT_EQ(pc->inByte(0x60), 0x48);
}

}  // namespace
}  // namespace vpc
