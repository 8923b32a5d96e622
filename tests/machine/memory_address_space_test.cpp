// The first megabyte at one host base: layout, ROM, machine-side access and addresses.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "tests/machine/memory_fixture.h"

namespace vpc::testing {
namespace {

// The fixture's ROM has seven bytes, so index 6 is its last and FFh must fill everything from
// index 7 to the end of the area.
TEST(AddressSpace, RomImageIsPaddedWithErasedBytes) {
  MemoryMachine pc;
  const uint8_t* rom = pc.memory.base() + kRomBase;
  EXPECT_EQ(rom[0], 0x55);
  EXPECT_EQ(rom[1], 0xAA);
  EXPECT_EQ(rom[6], 'T');
  EXPECT_EQ(rom[7], 0xFF);
  EXPECT_EQ(rom[kRomMaxSize - 1], 0xFF);
  EXPECT_EQ(pc.memory.readByte(kRomBase + 3), 'T');
}

TEST(AddressSpace, RomImageLargerThan32KbIsRefused) {
  VideoMemory video_memory(64 * 1024);
  // One byte over the maximum, the smallest image that must be refused.
  const std::vector<uint8_t> rom(kRomMaxSize + 1, 0);
  EXPECT_THROW(AddressSpace(video_memory, rom), std::invalid_argument);
}

// The machine's write functions reach the BIOS area at FFFF0h, although a program's write to ROM
// faults. Values are stored low byte first, so 12345678h puts 78h at the lowest address and 12h at
// the highest.
TEST(AddressSpace, MachineWritesReachReadOnlyAreasAndRam) {
  MemoryMachine pc;
  pc.memory.writeDword(0xFFFF0, 0x12345678);
  EXPECT_EQ(pc.memory.base()[0xFFFF0], 0x78);
  EXPECT_EQ(pc.memory.base()[0xFFFF3], 0x12);
  pc.memory.writeWord(0x46C, 0xBEEF);
  EXPECT_EQ(pc.memory.base()[0x46C], 0xEF);
  pc.memory.base()[0x10FFFF] = 0x9A;  // the 64 KB above 1 MB is ordinary RAM
  EXPECT_EQ(pc.memory.readByte(0x10FFFF), 0x9A);
  EXPECT_EQ(pc.memory.readWord(0x46C), 0xBEEF);
  EXPECT_EQ(pc.memory.readDword(0xFFFF0), 0x12345678u);
}

// An access must fit as a whole: a word at the last byte or a dword three bytes before the end
// would reach one byte too far, while a dword four bytes before the end just fits.
TEST(AddressSpace, MachineAccessBeyondTheLastByteThrows) {
  MemoryMachine pc;
  EXPECT_THROW(pc.memory.readByte(kAddressSpaceSize), std::out_of_range);
  EXPECT_THROW(pc.memory.readWord(kAddressSpaceSize - 1), std::out_of_range);
  EXPECT_THROW(pc.memory.writeDword(kAddressSpaceSize - 3, 0), std::out_of_range);
  // Address plus length wraps to 0 in 32 bits here, so a bounds check written as that sum would
  // let it through.
  EXPECT_THROW(pc.memory.writeByte(0xFFFFFFFF, 0), std::out_of_range);
  EXPECT_NO_THROW(pc.memory.writeDword(kAddressSpaceSize - 4, 0));
}

// read_view marks the cases whose host address must differ from base + linear.
struct AddressCase {
  uint32_t linear;
  svga::MemoryAccess access;
  bool read_view;
};

class HostAddressTest : public ::testing::TestWithParam<AddressCase> {};

// Checks the round trip: whichever view hostAddress() picks, linearAddress() must lead back to the
// address it started from.
TEST_P(HostAddressTest, MapsBackToTheSameLinearAddress) {
  const AddressCase c = GetParam();
  MemoryMachine pc;
  uint8_t* host = pc.memory.hostAddress(c.linear, c.access);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host == pc.memory.base() + c.linear, !c.read_view);
  uint32_t linear = 0;
  ASSERT_TRUE(pc.memory.linearAddress(host, linear));
  EXPECT_EQ(linear, c.linear);
}

// Only reads from A0000h to BFFFFh use the separate read view; a write at A0000h goes to the base
// mapping. 9FFFFh and C0000h check the neighbours on both sides, and 10FFFFh is the last byte of
// the space.
INSTANTIATE_TEST_SUITE_P(Areas, HostAddressTest,
                         ::testing::Values(AddressCase{0x00000, svga::MemoryAccess::read, false},
                                           AddressCase{0x9FFFF, svga::MemoryAccess::read, false},
                                           AddressCase{0xA0000, svga::MemoryAccess::write, false},
                                           AddressCase{0xA0000, svga::MemoryAccess::read, true},
                                           AddressCase{0xBFFFF, svga::MemoryAccess::read, true},
                                           AddressCase{0xC0000, svga::MemoryAccess::read, false},
                                           AddressCase{0x10FFFF, svga::MemoryAccess::write,
                                                       false}));

TEST(AddressSpace, AddressesOutsideAreNotMapped) {
  MemoryMachine pc;
  EXPECT_EQ(pc.memory.hostAddress(kAddressSpaceSize, svga::MemoryAccess::read), nullptr);
  uint32_t linear = 0;
  EXPECT_FALSE(pc.memory.linearAddress(pc.memory.base() - 1, linear));
  EXPECT_FALSE(pc.memory.linearAddress(pc.memory.base() + kAddressSpaceSize, linear));
  // The address of a local variable stands in for host memory that has nothing to do with the
  // machine.
  EXPECT_FALSE(pc.memory.linearAddress(&linear, linear));
}

// The fixture already has an address space over this video memory, and a video memory accepts only
// one.
TEST(AddressSpace, SecondAddressSpaceOnOneVideoMemoryIsRefused) {
  MemoryMachine pc;
  EXPECT_THROW(AddressSpace(pc.video_memory, {}), std::logic_error);
}

}  // namespace
}  // namespace vpc::testing
