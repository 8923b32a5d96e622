/*
 * Tests calls from protected mode into real mode: plain interrupts, interrupts with segments,
 * interrupt vectors and far procedures. The fake machine records each call structure as it was
 * passed, and its on_real_mode handler plays the real-mode side by changing the structure before
 * it is copied back. Procedure calls also touch machine memory, since they borrow the interrupt
 * 2Fh vector for the length of one call and must then put it back.
 */
#include "svga/platform/real_mode.h"

#include <array>
#include <cstring>

#include "platform/platform_fixture.h"

namespace platform_test {
namespace {

using svga::RealModeRegs;
using svga::SegmentRegs;

// Fields of the packed call structure, read by value (gtest would bind a reference).
template <typename T>
T Value(T field) {
  return field;
}

class RealModeTest : public PlatformTest {
 protected:
  uint16_t word(uint32_t linear) const {
    // Real-mode memory is little-endian: the low byte comes first.
    return static_cast<uint16_t>(machine.memory[linear] | machine.memory[linear + 1] << 8);
  }
  void setWord(uint32_t linear, uint16_t value) {
    machine.memory[linear] = static_cast<uint8_t>(value);
    machine.memory[linear + 1] = static_cast<uint8_t>(value >> 8);
  }
};

TEST_F(RealModeTest, CallStructureHoldsOnlyTheSixRegisters) {
  // The last two values, for carry and flags, are not zero on purpose: they are results only and
  // must not leak into the call structure.
  RealModeRegs in{0x4F01, 0x0102, 0x0103, 0x0104, 0x0105, 0x0106, 1, 0xFFFF};
  RealModeRegs out;
  svga::RealModeInt(0x10, in, out);
  ASSERT_EQ(machine.real_mode.size(), 1u);
  const RealModeRequest& request = machine.real_mode[0];
  EXPECT_EQ(request.vector, 0x10);
  RealModeCallStruct expected;
  expected.eax = 0x4F01;
  expected.ebx = 0x0102;
  expected.ecx = 0x0103;
  expected.edx = 0x0104;
  expected.esi = 0x0105;
  expected.edi = 0x0106;
  // Comparing all the bytes also catches a stray value in a field that the test does not name.
  EXPECT_EQ(std::memcmp(&request.call, &expected, sizeof expected), 0)
      << "flags, segment registers, SS:SP and the upper halves must be zero";
}

TEST_F(RealModeTest, ResultsComeBackAsSixteenBitValuesWithCarryFromFlags) {
  struct Case {
    uint16_t flags;
    uint16_t carry;
  };
  // Only bit 0 counts as carry: 0001h gives 1, while FFFEh, with the other fifteen bits set, gives
  // 0.
  for (const Case& c : {Case{0x0203, 1}, Case{0x0202, 0}, Case{0x0001, 1}, Case{0xFFFE, 0}}) {
    machine.on_real_mode = [&c](uint8_t, RealModeCallStruct& call) {
      // The upper halves hold junk that must be cut off: 1234004Fh comes back as 004Fh.
      call.eax = 0x1234004F;
      call.ebx = 0xFFFF0001;
      call.ecx = 0x00010002;
      call.edx = 3;
      call.esi = 4;
      call.edi = 0xABCD0005;
      call.flags = c.flags;
    };
    RealModeRegs regs{0x4F00};
    // The same record for input and output.
    EXPECT_EQ(svga::RealModeInt(0x10, regs, regs), 0x004F);
    EXPECT_EQ(regs.ax, 0x004F);
    EXPECT_EQ(regs.bx, 1);
    EXPECT_EQ(regs.cx, 2);
    EXPECT_EQ(regs.dx, 3);
    EXPECT_EQ(regs.si, 4);
    EXPECT_EQ(regs.di, 5);
    EXPECT_EQ(regs.flags, c.flags);
    EXPECT_EQ(regs.carry, c.carry) << std::hex << c.flags;
  }
}

TEST_F(RealModeTest, SegmentVariantPassesEsDsAndReturnsFourSegments) {
  machine.on_real_mode = [](uint8_t, RealModeCallStruct& call) {
    call.es = 0x1111;
    call.cs = 0x2222;
    call.ss = 0x3333;
    call.ds = 0x4444;
  };
  // AAAAh and BBBBh stand in CS and SS and must not be passed on. With SS:SP zero, the DPMI host
  // supplies a stack of its own.
  SegmentRegs sregs{0x0500, 0xAAAA, 0xBBBB, 0x0600};
  RealModeRegs out;
  svga::RealModeIntSeg(0x10, RealModeRegs{0x4F00}, out, sregs);
  const RealModeCallStruct& passed = machine.real_mode[0].call;
  EXPECT_EQ(Value(passed.es), 0x0500);
  EXPECT_EQ(Value(passed.ds), 0x0600);
  EXPECT_EQ(Value(passed.cs), 0);
  EXPECT_EQ(Value(passed.ss), 0);
  EXPECT_EQ(Value(passed.sp), 0);
  EXPECT_EQ(sregs.es, 0x1111);
  EXPECT_EQ(sregs.cs, 0x2222);
  EXPECT_EQ(sregs.ss, 0x3333);
  EXPECT_EQ(sregs.ds, 0x4444);
}

TEST_F(RealModeTest, VectorsGoThroughDosAsRealModeInt21) {
  machine.on_real_mode = [](uint8_t, RealModeCallStruct& call) {
    // DOS function 35h returns a vector in ES:BX, which the library joins as segment in the upper
    // half and offset in the lower.
    if ((call.eax >> 8) == 0x35) {
      call.es = 0xC000;
      call.ebx = 0x1234;
    }
  };
  EXPECT_EQ(svga::GetRealModeVector(0x10), 0xC0001234u);
  svga::SetRealModeVector(0x1C, 0xF000FEA5);
  ASSERT_EQ(machine.real_mode.size(), 2u);
  EXPECT_EQ(machine.real_mode[0].vector, 0x21);
  // AH holds the DOS function and AL the vector number, so reading vector 10h gives 3510h and
  // setting 1Ch gives 251Ch. The new vector travels in DS:DX.
  EXPECT_EQ(Value(machine.real_mode[0].call.eax), 0x3510u);
  const RealModeCallStruct& set = machine.real_mode[1].call;
  EXPECT_EQ(machine.real_mode[1].vector, 0x21);
  EXPECT_EQ(Value(set.eax), 0x251Cu);
  EXPECT_EQ(Value(set.ds), 0xF000);
  EXPECT_EQ(Value(set.edx), 0xFEA5u);
}

TEST_F(RealModeTest, CallRealModeProcRunsTheThunkThroughInterrupt2F) {
  // A vector takes four bytes, offset first, so the one for 2Fh lies at BCh with its segment at
  // BEh.
  constexpr uint32_t kVector2F = 0x2F * 4;
  // A recognisable old vector, 1111:2222, so that its return after the call can be checked.
  setWord(kVector2F, 0x2222);
  setWord(kVector2F + 2, 0x1111);

  uint16_t vector_offset = 0, vector_segment = 0;
  std::array<uint8_t, 11> thunk{};
  machine.on_real_mode = [&](uint8_t vector, RealModeCallStruct& call) {
    ASSERT_EQ(vector, 0x2F);
    // The vector has to be read inside the handler, because the old one is back by the time
    // CallRealModeProc returns.
    vector_offset = word(kVector2F);
    vector_segment = word(kVector2F + 2);
    std::memcpy(thunk.data(), &machine.memory[vector_segment * 16], thunk.size());
    call.eax = 0xBEEF;
    call.es = 0x7777;
  };
  RealModeRegs regs{0x0001, 0x0002};
  SegmentRegs sregs{0x0300, 0, 0, 0x0400};
  svga::CallRealModeProc(0xC000, 0x1234, regs, sregs);

  ASSERT_EQ(machine.real_mode.size(), 1u);
  // The thunk's first four bytes are the pointer slot, here 34 12 00 C0 for C000:1234, so its
  // entry point is at offset 4.
  EXPECT_EQ(vector_offset, 0x0004);
  const std::array<uint8_t, 11> expected = {0x34, 0x12, 0x00, 0xC0, 0xFB, 0x2E,
                                            0xFF, 0x1E, 0x00, 0x00, 0xCF};
  EXPECT_EQ(thunk, expected);
  const RealModeCallStruct& passed = machine.real_mode[0].call;
  EXPECT_EQ(Value(passed.eax), 0x0001u);
  EXPECT_EQ(Value(passed.ebx), 0x0002u);
  EXPECT_EQ(Value(passed.es), 0x0300);
  EXPECT_EQ(Value(passed.ds), 0x0400);
  EXPECT_EQ(regs.ax, 0xBEEF);
  EXPECT_EQ(sregs.es, 0x7777);
  EXPECT_EQ(word(kVector2F), 0x2222);
  EXPECT_EQ(word(kVector2F + 2), 0x1111);

  // The thunk is made once; a later call only changes its pointer slot.
  machine.dpmi.clear();
  svga::CallRealModeProc(0xD000, 0x0010, regs, sregs);
  // Function 0100h allocates DOS memory; its absence shows that the first thunk is used again.
  for (uint16_t function : machine.dpmiFunctions()) EXPECT_NE(function, 0x0100);
  // The handler has copied the thunk anew: D000:0010 is stored as 10 00 00 D0.
  EXPECT_EQ(thunk[0], 0x10);
  EXPECT_EQ(thunk[3], 0xD0);
}

TEST_F(RealModeTest, CallRealModeProcWithoutDosMemoryReportsCarry) {
  // Without DOS memory there is no place for the thunk, so the call must give up before it touches
  // the vector or enters real mode.
  machine.failing = {0x0100};
  // BCh is 2Fh * 4, the low byte of the interrupt 2Fh vector.
  const uint32_t vector = machine.memory[0xBC];
  RealModeRegs regs{0x0001};
  SegmentRegs sregs;
  svga::CallRealModeProc(0xC000, 0x1234, regs, sregs);
  EXPECT_EQ(regs.carry, 1);
  EXPECT_TRUE(machine.real_mode.empty());
  EXPECT_EQ(machine.memory[0xBC], vector);
}

}  // namespace
}  // namespace platform_test
