// Video memory on its own: sizes, wrapping machine-side access.
#include <gtest/gtest.h>

#include <stdexcept>

#include "machine/memory/video_memory.h"

namespace vpc {
namespace {

class VideoMemorySizeTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(VideoMemorySizeTest, ImpossibleSizesAreRefused) {
  EXPECT_THROW(VideoMemory{GetParam()}, std::invalid_argument);
}

// FFFFF000h is itself a multiple of 4 KB, so only its size can get it refused.
INSTANTIATE_TEST_SUITE_P(NotAPositiveMultipleOf4Kb, VideoMemorySizeTest,
                         ::testing::Values(0u, 1u, 4095u, 4097u, 256u * 1024 + 512,
                                           kVideoMemoryMaxSize + 4096u, 0xFFFFF000u));

TEST(VideoMemory, StartsZeroedAndReportsItsSize) {
  VideoMemory memory(64 * 1024);
  EXPECT_EQ(memory.size(), 64u * 1024);
  EXPECT_EQ(memory.pages(), 16u);
  const VideoMemory& canonical = memory;
  // The step is 3 less than a page, so each sample falls 3 bytes earlier within its page than the
  // one before.
  for (uint32_t offset = 0; offset < memory.size(); offset += 4093)
    EXPECT_EQ(canonical.data()[offset], 0);
}

TEST(VideoMemory, OffsetsWrapAtTheEnd) {
  VideoMemory memory(8 * 1024);
  // 8197 wraps to 5 in a memory of 8192 bytes, and so does 3 * 8192 + 5 below.
  memory.write(8 * 1024 + 5, 0x42);
  EXPECT_EQ(memory.read(5), 0x42);
  EXPECT_EQ(memory.read(3 * 8 * 1024 + 5), 0x42);
}

TEST(VideoMemory, FillWrapsAndCoversAtMostTheWholeMemoryOnce) {
  VideoMemory memory(8 * 1024);
  // Four bytes from offset 8190 cover 8190, 8191, 0 and 1. The neighbours at 8189 and 2 are
  // checked to be untouched.
  memory.fill(8 * 1024 - 2, 4, 0x77);
  EXPECT_EQ(memory.read(8 * 1024 - 3), 0x00);
  EXPECT_EQ(memory.read(8 * 1024 - 2), 0x77);
  EXPECT_EQ(memory.read(8 * 1024 - 1), 0x77);
  EXPECT_EQ(memory.read(0), 0x77);
  EXPECT_EQ(memory.read(1), 0x77);
  EXPECT_EQ(memory.read(2), 0x00);
  // The length is far beyond the memory size, and start plus length would overflow 32 bits (100 +
  // FFFFFFFFh gives 99), yet the whole memory must still be filled.
  memory.fill(100, 0xFFFFFFFFu, 0x55);
  for (uint32_t offset = 0; offset < memory.size(); offset += 511)
    EXPECT_EQ(memory.read(offset), 0x55);
}

}  // namespace
}  // namespace vpc
