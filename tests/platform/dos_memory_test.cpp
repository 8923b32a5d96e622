/*
 * Checks how DOS memory blocks are asked for and freed, using the INT 31h requests that the fake
 * machine records. The tests compare the registers sent with the return code, selector and segment
 * that come back. The last test also writes through the returned selector, so it relies on the
 * descriptor the fake makes for the block.
 */
#include "svga/platform/dos_memory.h"

#include "platform/platform_fixture.h"
#include "svga/platform/far_memory.h"

namespace platform_test {
namespace {

using svga::AllocDosMemory;

class DosMemoryTest : public PlatformTest {};

struct ParagraphCase {
  uint32_t bytes;
  uint32_t paragraphs;
};

TEST_F(DosMemoryTest, AsksForWholeParagraphs) {
  // Sizes round up to 16-byte paragraphs: 17 bytes need 2, and 0xFFFF0 bytes are exactly 0xFFFF
  // paragraphs, the most BX can hold.
  const ParagraphCase cases[] = {{4096, 256}, {1, 1}, {16, 1}, {17, 2}, {0xFFFF0, 0xFFFF}};
  for (const ParagraphCase& c : cases) {
    machine.dpmi.clear();
    uint16_t selector = 0, segment = 0;
    // The fake runs out of room for the largest request; the request is what counts.
    AllocDosMemory(c.bytes, selector, segment);
    ASSERT_EQ(machine.dpmi.size(), 1u) << c.bytes;
    EXPECT_EQ(machine.dpmi[0].function, 0x0100);
    EXPECT_EQ(machine.dpmi[0].regs.ebx, c.paragraphs) << c.bytes;
  }
}

TEST_F(DosMemoryTest, ReturnsSelectorFromDxAndSegmentFromAx) {
  uint16_t selector = 0, segment = 0;
  ASSERT_EQ(AllocDosMemory(4096, selector, segment), 1);
  EXPECT_EQ(segment, FakeMachine::kDosFirstSegment);
  EXPECT_NE(selector, 0);
  EXPECT_EQ(machine.descriptors.at(selector).base, uint32_t{segment} * 16);
}

TEST_F(DosMemoryTest, RunningOutGivesZeroAndLeavesOutputsAlone) {
  uint16_t selector = 0x1111, segment = 0x2222;
  // The fake has 8000h paragraphs between its first segment and A000h.
  EXPECT_EQ(AllocDosMemory(0x8001 * 16, selector, segment), 0);
  EXPECT_EQ(selector, 0x1111);
  EXPECT_EQ(segment, 0x2222);
}

TEST_F(DosMemoryTest, SizesBxCannotCountAreRefusedWithoutAsking) {
  // 0xFFFF1 bytes would round up to 0x10000 paragraphs, which no longer fits in 16 bits.
  for (uint32_t bytes : {0u, 0xFFFF1u, 0xFFFFFFFFu}) {
    uint16_t selector = 0, segment = 0;
    EXPECT_EQ(AllocDosMemory(bytes, selector, segment), 0) << bytes;
  }
  EXPECT_TRUE(machine.dpmi.empty());
}

TEST_F(DosMemoryTest, BlockIsReachableUpToItsParagraphsAndNotAfterFree) {
  uint16_t selector = 0, segment = 0;
  ASSERT_EQ(AllocDosMemory(20, selector, segment), 1);  // two paragraphs
  const uint8_t byte = 0x5A;
  // Two paragraphs end at offset 31, so that byte is reachable although only 20 were asked for.
  EXPECT_EQ(svga::CopyToFar(selector, 31, &byte, 1), 0);
  EXPECT_EQ(machine.memory[segment * 16 + 31], 0x5A);
  EXPECT_EQ(svga::CopyToFar(selector, 32, &byte, 1), 1);

  svga::FreeDosMemory(selector);
  ASSERT_EQ(machine.dpmi.back().function, 0x0101);
  EXPECT_EQ(machine.dpmi.back().regs.edx, selector);
  // Freeing removed the descriptor, so even offset 0 is refused now.
  EXPECT_EQ(svga::CopyToFar(selector, 0, &byte, 1), 1);
}

}  // namespace
}  // namespace platform_test
