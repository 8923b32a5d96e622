// The platform layer on the virtual PC: the real DPMI host, DOS and BIOS of the machine.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "machine/virtual_pc.h"
#include "svga/platform/dos_memory.h"
#include "svga/platform/far_memory.h"
#include "svga/platform/keyboard.h"
#include "svga/platform/real_mode.h"
#include "svga/platform/selectors.h"

namespace platform_test {
namespace {

// The fixture owns the virtual PC and the library only borrows it. TearDown detaches it first,
// since the pc member is destroyed afterwards.
class VirtualPcPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    pc = vpc::VirtualPc::Create(vpc::MachineConfig{}, error);
    // A fatal check, so that a machine that could not be created is never attached.
    ASSERT_NE(pc, nullptr) << error;
    svga::AttachMachine(pc.get());
  }
  void TearDown() override { svga::AttachMachine(nullptr); }

  std::unique_ptr<vpc::VirtualPc> pc;
};

TEST_F(VirtualPcPlatformTest, DosMemoryIsHandedOutUntilItRunsOut) {
  std::vector<uint16_t> selectors;
  uint16_t selector = 0, segment = 0;
  uint16_t previous_segment = 0;
  // The limit of 200 ends the loop even if allocation never fails; the size check below would then
  // report it.
  while (selectors.size() < 200 && svga::AllocDosMemory(4096, selector, segment) == 1) {
    EXPECT_GT(segment, previous_segment);
    // A segment counts 16-byte units, and conventional memory ends at A0000h, so the whole block
    // must lie below that.
    EXPECT_LE(uint32_t{segment} * 16 + 4096, 0xA0000u);
    previous_segment = segment;
    selectors.push_back(selector);
  }
  // 640 KB hold fewer than 160 blocks of 4 KB.
  EXPECT_LT(selectors.size(), 160u);
  EXPECT_GT(selectors.size(), 0u);
  ASSERT_EQ(svga::AllocDosMemory(4096, selector, segment), 0);
  // Frees the block allocated last. previous_segment still holds its segment, because the failed
  // call did not enter the loop body, so the next allocation should land there again.
  svga::FreeDosMemory(selectors.back());
  EXPECT_EQ(svga::AllocDosMemory(4096, selector, segment), 1);
  EXPECT_EQ(segment, previous_segment);
}

TEST_F(VirtualPcPlatformTest, DosBlockIsReachableBySelectorAndBySegment) {
  uint16_t selector = 0, segment = 0;
  ASSERT_EQ(svga::AllocDosMemory(64, selector, segment), 1);
  const uint8_t bytes[3] = {0x12, 0x34, 0x56};
  // Offset 61 plus 3 bytes reaches exactly 64, the end of the block.
  ASSERT_EQ(svga::CopyToFar(selector, 61, bytes, 3), 0);
  // The far address carries the segment in its upper half and offset 0 in the lower; the result
  // can be read directly as a host pointer.
  const auto* host = reinterpret_cast<const uint8_t*>(svga::FarToLinear(uint32_t{segment} << 16));
  EXPECT_EQ(host[61], 0x12);
  EXPECT_EQ(host[63], 0x56);
}

TEST_F(VirtualPcPlatformTest, VideoModeQueryThroughRealModeInt10) {
  svga::RealModeRegs regs;
  // AH = 0Fh asks the video BIOS for its state: the mode comes back in AL, the columns in AH and
  // the active page in BH.
  regs.ax = 0x0F00;
  svga::RealModeInt(0x10, regs, regs);
  EXPECT_EQ(regs.ax & 0xFF, 0x03) << "text mode 03h after power-on";
  EXPECT_EQ(regs.ax >> 8, 80) << "columns";
  EXPECT_EQ(regs.bx >> 8, 0) << "active page";
  uint8_t bios_mode = 0;
  // The same mode read from the BIOS data area, as a second witness that does not depend on the
  // interrupt.
  ASSERT_EQ(svga::CopyFromFar(&bios_mode, svga::BiosDataSelector(), 0x49, 1), 0);
  EXPECT_EQ(bios_mode, 0x03);
  EXPECT_EQ(svga::TextMemorySelector(), svga::ColourTextSelector());
}

TEST_F(VirtualPcPlatformTest, CallRealModeProcRunsARealModeProcedure) {
  uint16_t selector = 0, segment = 0;
  ASSERT_EQ(svga::AllocDosMemory(16, selector, segment), 1);
  // INT 10h; RETF - the procedure asks the video BIOS for the mode with the registers
  // it was called with, so its answer shows that it ran.
  const uint8_t procedure[] = {0xCD, 0x10, 0xCB};
  ASSERT_EQ(svga::CopyToFar(selector, 0, procedure, sizeof procedure), 0);
  const uint32_t vector_before = svga::GetRealModeVector(0x2F);

  svga::RealModeRegs regs;
  regs.ax = 0x0F00;
  svga::SegmentRegs sregs;
  // Offset 0, because the procedure was copied to the start of the DOS block.
  svga::CallRealModeProc(segment, 0, regs, sregs);
  // AH = 50h is 80 columns and AL = 03h is the mode.
  EXPECT_EQ(regs.ax, 0x5003) << "80 columns, mode 03h";
  // The call goes through interrupt 2Fh, so its vector must be the old one again afterwards.
  EXPECT_EQ(svga::GetRealModeVector(0x2F), vector_before);
}

TEST_F(VirtualPcPlatformTest, WaitKeyTakesAPushedKey) {
  // A keystroke pairs a character with its scan code; WaitKey hands back the character and takes
  // the key out of the buffer.
  pc->pushKey(vpc::KeyStroke{'k', 0x25});
  EXPECT_TRUE(svga::KeyPressed());
  EXPECT_EQ(svga::WaitKey(), 'k');
  EXPECT_FALSE(svga::KeyPressed());
}

TEST_F(VirtualPcPlatformTest, FlushKeyboardDropsPendingKeys) {
  pc->pushKey(vpc::KeyStroke{'a', 0x1E});
  // With two keys waiting, a flush that removed just one would leave KeyPressed true.
  pc->pushKey(vpc::KeyStroke{'b', 0x30});
  svga::FlushKeyboard();
  EXPECT_FALSE(svga::KeyPressed());
}

}  // namespace
}  // namespace platform_test
