/*
 * Tests copies between host buffers and selector:offset addresses by looking at the fake machine's
 * bytes. The fixture maps a 256-byte window at linear 0x5000 for each test. A copy returns 0 on
 * success and 1 on refusal, and a refused copy must move nothing at all. Other tests reach memory
 * through the program's data selector and a mapped range, or convert real-mode far addresses.
 */
#include "svga/platform/far_memory.h"

#include <array>
#include <numeric>

#include "platform/platform_fixture.h"
#include "svga/platform/selectors.h"

namespace platform_test {
namespace {

using svga::CopyFromFar;
using svga::CopyToFar;

class FarMemoryTest : public PlatformTest {
 protected:
  static constexpr uint32_t kBase = 0x5000;
  static constexpr uint32_t kLimit = 0xFF;
  // The limit is the last valid offset, so 0xFF makes a window of 256 bytes.
  void SetUp() override { selector = svga::MapPhysicalToSelector(kBase, kLimit); }
  uint16_t selector = 0;
};

TEST_F(FarMemoryTest, CopiesEvenAndOddLengthsBothWays) {
  for (uint32_t bytes : {1u, 2u, 3u, 7u, 256u}) {
    std::array<uint8_t, 257> source{}, back{};
    std::iota(source.begin(), source.end(), static_cast<uint8_t>(bytes));
    // Ends every copy on the last byte of the window. The arrays hold 257 bytes, so an overrun
    // shows even after the 256-byte copy.
    const uint32_t offset = 256 - bytes;
    ASSERT_EQ(CopyToFar(selector, offset, source.data(), bytes), 0) << bytes;
    EXPECT_EQ(machine.memory[kBase + offset], source[0]);
    EXPECT_EQ(machine.memory[kBase + offset + bytes - 1], source[bytes - 1]);
    ASSERT_EQ(CopyFromFar(back.data(), selector, offset, bytes), 0);
    EXPECT_TRUE(std::equal(source.begin(), source.begin() + bytes, back.begin())) << bytes;
    EXPECT_EQ(back[bytes], 0) << "copied past the end, " << bytes;
  }
}

TEST_F(FarMemoryTest, RangesPastTheLimitMoveNothing) {
  struct Case {
    uint32_t offset, bytes;
    int result;
  };
  // Offset 0xFFFFFFFF plus 2 wraps to 1 in 32 bits, so a check of the plain sum would let it
  // through. Zero bytes count as success.
  const Case cases[] = {{0xFF, 1, 0},  {0, 0x100, 0},      {0xFF, 2, 1},
                        {0x100, 1, 1}, {0xFFFFFFFF, 2, 1}, {0, 0, 0}};
  const std::array<uint8_t, 0x100> ones = [] {
    std::array<uint8_t, 0x100> a{};
    a.fill(1);
    return a;
  }();
  for (const Case& c : cases) {
    // Clears twice the window, so bytes written past the limit are counted too.
    std::fill(machine.memory.begin() + kBase, machine.memory.begin() + kBase + 0x200, 0);
    EXPECT_EQ(CopyToFar(selector, c.offset, ones.data(), c.bytes), c.result)
        << std::hex << c.offset << " " << c.bytes;
    if (c.result != 0) {
      EXPECT_EQ(
          std::count(machine.memory.begin() + kBase, machine.memory.begin() + kBase + 0x200, 1), 0);
    }
  }
}

TEST_F(FarMemoryTest, UnknownSelectorIsRefused) {
  uint8_t byte = 0;
  EXPECT_EQ(CopyFromFar(&byte, 0x4448, 0, 1), 1);
  EXPECT_EQ(svga::PokeDword(0x4448, 0, 1), 1);
}

TEST_F(FarMemoryTest, ProgramDataSelectorReachesLinearAddresses) {
  // The data selector has base 0 and the full 4 GB limit, so the offset is the linear address
  // itself.
  machine.memory[0xC0002] = 0x77;
  uint8_t byte = 0;
  EXPECT_EQ(CopyFromFar(&byte, FakeMachine::kDataSelector, 0xC0002, 1), 0);
  EXPECT_EQ(byte, 0x77);
}

TEST_F(FarMemoryTest, UnmappedPartMovesNothing) {
  // The limit allows 128 KB but only 64 KB has memory behind it, so the refusal below comes from
  // the missing memory, not the limit.
  const uint16_t mapped = svga::MapPhysicalToSelector(0xE0000000, 0x1FFFF);
  const uint8_t bytes[4] = {9, 9, 9, 9};
  // The fake maps only 64 KB at kMappedLinear.
  EXPECT_EQ(CopyToFar(mapped, FakeMachine::kMappedSize - 2, bytes, 4), 1);
  EXPECT_EQ(machine.mapped[FakeMachine::kMappedSize - 2], 0);
  EXPECT_EQ(CopyToFar(mapped, FakeMachine::kMappedSize - 2, bytes, 2), 0);
  EXPECT_EQ(machine.mapped[FakeMachine::kMappedSize - 1], 9);
}

TEST_F(FarMemoryTest, PokeDwordStoresLittleEndian) {
  ASSERT_EQ(svga::PokeDword(selector, 0x10, 0x11223344), 0);
  EXPECT_EQ(machine.memory[kBase + 0x10], 0x44);
  EXPECT_EQ(machine.memory[kBase + 0x11], 0x33);
  EXPECT_EQ(machine.memory[kBase + 0x12], 0x22);
  EXPECT_EQ(machine.memory[kBase + 0x13], 0x11);
  // Four bytes from 0xFD would end at 0x100, one past the limit.
  EXPECT_EQ(svga::PokeDword(selector, 0xFD, 0), 1);
}

TEST_F(FarMemoryTest, FarToLinearIsSegmentTimesSixteenPlusOffset) {
  const auto base = reinterpret_cast<uintptr_t>(machine.memory.data());
  EXPECT_EQ(svga::FarToLinear(0xC0000010), base + 0xC0010);
  // 0x1234 * 16 = 0x12340, plus 0x5678 gives 0x179B8. The next case passes 1 MB without wrapping
  // to 0.
  EXPECT_EQ(svga::FarToLinear(0x12345678), base + 0x179B8);
  EXPECT_EQ(svga::FarToLinear(0xFFFFFFFF), base + 0x10FFEF);
}

}  // namespace
}  // namespace platform_test
