// DPMI descriptor functions 0000h, 0001h, 0006h-0009h and the vector functions.
#include <gtest/gtest.h>

#include "machine/dpmi/descriptor_table.h"
#include "machine/dpmi/dpmi_host.h"
#include "virtual_pc_test_support.h"

namespace vpc {
namespace {

using testing::Carry;
using testing::Dpmi;
using testing::MakePc;
using testing::ProgramRegisters;

// Calls the DPMI descriptor and vector functions as the program would, and checks the results by
// reading them back through DPMI, the descriptor table or guest memory. call builds the program's
// registers and sets EBX, ECX and EDX; allocate supplies a fresh selector, and expectError asks
// for both the carry flag and the error code in AX. A fixture makes a new machine for each test,
// so changes to descriptors and vectors stay within it.
class DpmiDescriptorTest : public ::testing::Test {
 protected:
  svga::CpuRegisters call(uint16_t function, uint32_t ebx = 0, uint32_t ecx = 0, uint32_t edx = 0) {
    svga::CpuRegisters regs = ProgramRegisters(*pc, function);
    regs.ebx = ebx;
    regs.ecx = ecx;
    regs.edx = edx;
    return Dpmi(*pc, regs);
  }
  uint16_t allocate() {
    const svga::CpuRegisters regs = call(0x0000, 0, 1);
    EXPECT_FALSE(Carry(regs));
    return static_cast<uint16_t>(regs.eax);
  }
  void expectError(const svga::CpuRegisters& regs, uint16_t error) {
    EXPECT_TRUE(Carry(regs));
    EXPECT_EQ(regs.eax & 0xFFFF, error);
  }

  std::unique_ptr<VirtualPc> pc = MakePc();
};

TEST_F(DpmiDescriptorTest, BaseLimitAndRightsOfAnAllocatedDescriptor) {
  const uint16_t selector = allocate();
  // Base and limit travel as two 16-bit halves, the high one in CX and the low one in DX: 000Ah
  // and 0000h make A0000h.
  EXPECT_FALSE(Carry(call(0x0007, selector, 0x000A, 0x0000)));  // base A0000h
  EXPECT_FALSE(Carry(call(0x0008, selector, 0x0000, 0xFFFF)));
  EXPECT_FALSE(Carry(call(0x0009, selector, 0x8092)));
  const svga::CpuRegisters base = call(0x0006, selector);
  EXPECT_FALSE(Carry(base));
  EXPECT_EQ(base.ecx & 0xFFFF, 0x000Au);
  EXPECT_EQ(base.edx & 0xFFFF, 0x0000u);
  const Descriptor* descriptor = pc->descriptors().find(selector);
  ASSERT_NE(descriptor, nullptr);
  EXPECT_EQ(descriptor->limit, 0xFFFFu);
  // 8092h holds the access byte 92h in its low half; the flags in the high half are kept out of
  // this field.
  EXPECT_EQ(descriptor->access, 0x92);
}

TEST_F(DpmiDescriptorTest, AllocationsAreConsecutiveAndDistinct) {
  const svga::CpuRegisters regs = call(0x0000, 0, 3);
  ASSERT_FALSE(Carry(regs));
  const auto first = static_cast<uint16_t>(regs.eax);
  // Selectors of one allocation lie 8 apart, so three of them span 24.
  for (uint16_t selector = first; selector < first + 24; selector += 8) {
    EXPECT_NE(pc->descriptors().find(selector), nullptr);
  }
  EXPECT_NE(allocate(), first);
}

// cx is the value for function 0009h: access byte in the low half, size and granularity flags in
// the high half.
struct RightsCase {
  uint16_t cx;
  bool accepted;
};

class DpmiAccessRightsTest : public DpmiDescriptorTest,
                             public ::testing::WithParamInterface<RightsCase> {};

TEST_P(DpmiAccessRightsTest, OnlyCodeAndDataAtTheProgramsPrivilege) {
  const uint16_t selector = allocate();
  const svga::CpuRegisters regs = call(0x0009, selector, GetParam().cx);
  if (GetParam().accepted) {
    EXPECT_FALSE(Carry(regs));
  } else {
    expectError(regs, dpmi_error::kInvalidValue);
  }
}

// 92h is writable data and 9Ah readable code, both at ring 0. 82h lacks bit 4, which marks code
// and data; F2h has 3 in the privilege bits 5-6; 2092h sets bit 13.
INSTANTIATE_TEST_SUITE_P(Rights, DpmiAccessRightsTest,
                         ::testing::Values(RightsCase{0x8092, true}, RightsCase{0x409A, true},
                                           RightsCase{0x0092, true},
                                           RightsCase{0x0082, false},    // system
                                           RightsCase{0x00F2, false},    // ring 3
                                           RightsCase{0x2092, false}));  // reserved bit

// A limit has 20 bits, so above FFFFFh it counts 4 KB pages and its low 12 bits must all be ones.
// 3FFFFFh meets that; 100000h does not.
TEST_F(DpmiDescriptorTest, LimitsAboveOneMegabyteMustEndAPage) {
  const uint16_t selector = allocate();
  EXPECT_FALSE(Carry(call(0x0008, selector, 0x000F, 0xFFFF)));
  EXPECT_FALSE(Carry(call(0x0008, selector, 0x003F, 0xFFFF)));
  expectError(call(0x0008, selector, 0x0010, 0x0000), dpmi_error::kInvalidValue);
}

TEST_F(DpmiDescriptorTest, FreeingTwiceFails) {
  const uint16_t selector = allocate();
  EXPECT_FALSE(Carry(call(0x0001, selector)));
  expectError(call(0x0001, selector), dpmi_error::kInvalidSelector);
  // A freed selector is invalid for the other functions as well, not just for a second free.
  expectError(call(0x0006, selector), dpmi_error::kInvalidSelector);
}

TEST_F(DpmiDescriptorTest, TheProgramsOwnSelectorsCannotBeFreedOrChanged) {
  for (uint16_t selector : {pc->programCodeSelector(), pc->programDataSelector()}) {
    expectError(call(0x0001, selector), dpmi_error::kInvalidSelector);
    expectError(call(0x0007, selector, 0x0001, 0), dpmi_error::kInvalidSelector);
    expectError(call(0x0008, selector, 0, 0xFFFF), dpmi_error::kInvalidSelector);
  }
}

TEST_F(DpmiDescriptorTest, AllocationErrors) {
  expectError(call(0x0000, 0, 0), dpmi_error::kInvalidValue);
  // Asks for as many descriptors as the table has entries, a run that cannot be had.
  expectError(call(0x0000, 0, DescriptorTable::kEntries), dpmi_error::kDescriptorUnavailable);
  expectError(call(0x0007, 0x1234, 0, 0), dpmi_error::kInvalidSelector);
}

TEST_F(DpmiDescriptorTest, UnsupportedFunction) {
  expectError(call(0x0400), dpmi_error::kUnsupportedFunction);
}

TEST_F(DpmiDescriptorTest, RealModeVectors) {
  const svga::CpuRegisters video = call(0x0200, 0x10);
  EXPECT_FALSE(Carry(video));
  EXPECT_EQ(video.ecx & 0xFFFF, 0xF000u);
  // The vector for 10h lies at 10h * 4 = 40h, offset in the low word and segment in the high one.
  // That is why 1234h:5678h reads back below as 12345678h.
  EXPECT_EQ(pc->memory().readWord(0x10 * 4), video.edx & 0xFFFF);
  EXPECT_FALSE(Carry(call(0x0201, 0x60, 0x1234, 0x5678)));
  EXPECT_EQ(pc->memory().readDword(0x60 * 4), 0x12345678u);
}

TEST_F(DpmiDescriptorTest, ProtectedModeVectors) {
  // Kept so that the last call can put the timer's vector back, which also shows that a vector
  // from 0204h is accepted by 0205h.
  const svga::CpuRegisters timer = call(0x0204, 0x08);
  EXPECT_FALSE(Carry(timer));
  const uint16_t code = pc->programCodeSelector();
  EXPECT_FALSE(Carry(call(0x0205, 0x08, code, 0x4000)));
  const svga::CpuRegisters changed = call(0x0204, 0x08);
  EXPECT_EQ(changed.ecx & 0xFFFF, code);
  EXPECT_EQ(changed.edx, 0x4000u);
  // 1234h names no descriptor, so it is refused as a handler's selector.
  expectError(call(0x0205, 0x08, 0x1234, 0), dpmi_error::kInvalidSelector);
  EXPECT_FALSE(Carry(call(0x0205, 0x08, timer.ecx, timer.edx)));
}

}  // namespace
}  // namespace vpc
