// Function 4F0Ah: the protected-mode table, copied into program memory as a program copies
// it, and its entries called there with callHostCode.
#include <gtest/gtest.h>

#include <vector>

#include "machine/cpu/callbacks.h"
#include "vesa_fixture.h"

namespace vpc {
namespace {

using testing::kVbeOk;
using testing::VesaMachine;

// Runs the BIOS's protected-mode entries from a private copy of their table, so they must work at
// an address other than their own. SetUp fetches the table before each test, and the helpers find
// an entry through the offset words at its start: three for the entries and a fourth for the port
// list. A test sets a mode, loads registers, calls an entry by index and then checks the effect
// through the interrupt interface or the hardware state. Entry addresses point into the vector, so
// it must not grow after SetUp.
class ProtectedModeTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const testing::Vbe table = machine.call(0x4F0A, 0x0000);
    ASSERT_EQ(table.ax, kVbeOk);
    // ES:DI is a real-mode pointer and CX the length in bytes; the copy takes exactly that many.
    const uint32_t linear = uint32_t(table.es) * 16 + table.di;
    for (uint32_t at = 0; at < table.cx; ++at) copy.push_back(machine.byte(linear + at));
    // The four offset words take 8 bytes; a failure here stops the test before its body reads
    // them.
    ASSERT_GE(copy.size(), 8u);
  }

  uint16_t word(size_t at) const { return uint16_t(copy.at(at) | copy.at(at + 1) << 8); }
  // The offset is not checked against the size of the copy here; the layout test does that for the
  // three entries.
  const uint8_t* entry(int index) const { return copy.data() + word(size_t(index) * 2); }
  bool call(int index, svga::CpuRegisters& regs) {
    return machine.pc->callHostCode(entry(index), regs);
  }
  svga::CpuRegisters registers(uint32_t eax, uint32_t ebx, uint32_t ecx, uint32_t edx) {
    svga::CpuRegisters regs = testing::ProgramRegisters(*machine.pc, eax);
    regs.ebx = ebx;
    regs.ecx = ecx;
    regs.edx = edx;
    return regs;
  }

  VesaMachine machine{"vesa", 1024};
  std::vector<uint8_t> copy;
};

TEST_F(ProtectedModeTableTest, LayoutAsVbeDefinesIt) {
  for (int index = 0; index < 3; ++index) {
    const size_t at = word(size_t(index) * 2);
    // The extra byte is the RET read below, which must lie inside the copy as well.
    ASSERT_LE(at + kCallbackSize + 1, copy.size());
    EXPECT_TRUE(DecodeCallback(&copy[at]).has_value()) << index;
    EXPECT_EQ(copy[at + kCallbackSize], 0xC3) << "near RET after entry " << index;
  }
  // The ports the code touches, then the empty memory list.
  std::vector<uint16_t> ports;
  for (size_t at = word(6); word(at) != 0xFFFF; at += 2) ports.push_back(word(at));
  EXPECT_EQ(ports, (std::vector<uint16_t>{0x2D0, 0x2D1, 0x3D4, 0x3D5}));
  // The memory list follows the port list and its terminator: four ports take 8 bytes and the
  // FFFFh two more.
  const size_t memory_list = word(6) + ports.size() * 2 + 2;
  EXPECT_EQ(word(memory_list), 0xFFFF);
  EXPECT_EQ(memory_list + 2, copy.size());
  // The port list is no entry point.
  svga::CpuRegisters regs = registers(0, 0, 0, 0);
  EXPECT_FALSE(machine.pc->callHostCode(copy.data() + word(6), regs));
}

TEST_F(ProtectedModeTableTest, SetWindowActsLike4F05) {
  ASSERT_EQ(machine.setMode(0x101), kVbeOk);
  // EAX is 0 because the entry called selects the function, not AX. BX and DX are as for 4F05h:
  // set window A to bank 3.
  svga::CpuRegisters regs = registers(0, 0x0000, 0, 3);
  ASSERT_TRUE(call(0, regs));
  EXPECT_EQ(regs.eax & 0xFFFF, kVbeOk);
  EXPECT_EQ(machine.call(0x4F05, 0x0100).dx, 3);
  machine.writeWindow(0xA0000 + 2, 0x66);
  EXPECT_EQ(machine.videoByte(3 * 0x10000 + 2), 0x66);
}

TEST_F(ProtectedModeTableTest, SetDisplayStartTakesTheAddressInFourByteUnits) {
  ASSERT_EQ(machine.setMode(0x101), kVbeOk);
  // 200 * 640 + 16 = 128,016 is a multiple of four, as the unit requires. Divided by 4 it is
  // 32,004, so CX is 7D04h and DX is 0.
  const uint32_t offset = 200 * 640 + 16;
  machine.setVideoByte(offset, 0x71);
  svga::CpuRegisters regs = registers(0x4F07, 0x0000, (offset / 4) & 0xFFFF, (offset / 4) >> 16);
  ASSERT_TRUE(call(1, regs));
  EXPECT_EQ(regs.eax & 0xFFFF, kVbeOk);
  const testing::Vbe get = machine.call(0x4F07, 0x01);
  EXPECT_EQ(get.cx, 16);
  EXPECT_EQ(get.dx, 200);
  EXPECT_EQ(machine.pc->renderFrame().pixel(0, 0), machine.colourOf(0x71));
}

TEST_F(ProtectedModeTableTest, SetPaletteReadsEsEdi) {
  ASSERT_EQ(machine.setMode(0x101), kVbeOk);
  testing::WriteBytes(*machine.pc, VesaMachine::kBuffer, {0x0A, 0x0B, 0x0C, 0x00});
  svga::CpuRegisters regs = registers(0x4F09, 0x0000, 1, 7);
  regs.edi = VesaMachine::kBuffer;  // ES is the flat data selector
  ASSERT_TRUE(call(2, regs));
  EXPECT_EQ(regs.eax & 0xFFFF, kVbeOk);
  // The table stores blue, green, red and a padding byte, while the DAC entry reads red first, so
  // the order is reversed.
  EXPECT_EQ(machine.pc->vga().dac().entry(7), (std::array<uint8_t, 3>{0x0C, 0x0B, 0x0A}));
  // A table the machine's memory does not hold is refused.
  regs = registers(0x4F09, 0x0000, 1, 8);
  regs.edi = 0x20000000;
  // The call still returns true because the entry was found and run; the refusal is in AX.
  ASSERT_TRUE(call(2, regs));
  EXPECT_EQ(regs.eax & 0xFFFF, testing::kVbeFailed);
}

TEST(VesaProtectedMode, OnlyVbe2BiosesHaveTheTable) {
  for (const char* card : {"vesa-1window-4k", "vesa-separate-rw", "vesa-a-rw-b-ro"}) {
    VesaMachine machine(card);
    EXPECT_EQ(machine.call(0x4F0A, 0x0000).ax, 0x4F0A) << card;
  }
  VesaMachine machine("vesa-reversed-rw");
  EXPECT_EQ(machine.call(0x4F0A, 0x0000).ax, kVbeOk);
  // A BIOS that has 4F0Ah answers an unknown subfunction with a failure code, not with AX
  // unchanged.
  EXPECT_EQ(machine.call(0x4F0A, 0x0001).ax, testing::kVbeFailed);
}

}  // namespace
}  // namespace vpc
