// The real-mode processor: the library's far-call thunk, INT n, flags returned through
// the interrupt frame, the caller's stack, and runs that must stop.
#include <gtest/gtest.h>

#include "machine/cpu/callbacks.h"
#include "machine/cpu/real_mode_cpu.h"
#include "machine/cpu/stub_area.h"
#include "virtual_pc_test_support.h"

namespace vpc {
namespace {

using testing::AllocateDosBlock;
using testing::MakePc;
using testing::WriteBytes;

class RealModeTest : public ::testing::Test {
 protected:
  // An interrupt vector takes four bytes from linear address 0, the offset word first and then the
  // segment. Vector 2Fh has its offset at BCh and its segment at BEh.
  void setVector(uint8_t vector, uint16_t segment, uint16_t offset) {
    pc->memory().writeWord(vector * 4u, offset);
    pc->memory().writeWord(vector * 4u + 2, segment);
  }

  // Each test gets a machine of its own, so the vectors, callbacks and DOS blocks it sets up
  // cannot reach another test.
  std::unique_ptr<VirtualPc> pc = MakePc();
};

TEST_F(RealModeTest, RunsTheFarCallThunkIntoARetfRoutine) {
  // The routine: a callback, then RETF. It records the interrupt flag the thunk's STI set.
  bool interrupts_enabled = false;
  const uint16_t callback = pc->callbacks().add(
      [&interrupts_enabled](CpuContext& cpu) {
        // The flag has to be sampled while the routine runs, because the IRET that follows
        // restores the old flags and would hide the effect of STI.
        interrupts_enabled = (cpu.regs.flags & svga::kInterruptFlag) != 0;
        cpu.regs.eax = 0x1234;
        cpu.regs.ebx += 1;
      },
      CallbackReturn::registers);
  // The stub's offset is relative to segment F000h, which is why the thunk's far pointer below
  // ends in 00h, F0h.
  const uint16_t routine = pc->biosStubs().placeFarRoutine(callback);

  // The thunk as the platform writes it: far pointer slot, STI, CALL FAR CS:[0], IRET.
  const testing::DosBlock thunk = AllocateDosBlock(*pc, 1);
  const uint32_t at = thunk.segment * 16u;
  // Bytes 0 to 3 are the far pointer, offset before segment. STI is at 4, the five-byte CALL FAR
  // CS:[0] at 5 and IRET at 10.
  WriteBytes(*pc, at,
             {static_cast<uint8_t>(routine), static_cast<uint8_t>(routine >> 8), 0x00, 0xF0, 0xFB,
              0x2E, 0xFF, 0x1E, 0x00, 0x00, 0xCF});
  // Entry is at offset 4, past the pointer. The segment must be the block's own, so that CS:[0]
  // finds the pointer at the block's start.
  setVector(0x2F, thunk.segment, 4);

  // Interrupts start disabled, so a set flag inside the routine can only come from the thunk's
  // STI, and a clear one afterwards shows that IRET restored it.
  pc->setInterruptFlag(false);
  svga::RealModeCallStruct call{};
  call.ebx = 41;
  ASSERT_TRUE(pc->simulateRealModeInterrupt(0x2F, call));
  EXPECT_EQ(call.eax, 0x1234u);
  EXPECT_EQ(call.ebx, 42u);
  EXPECT_TRUE(interrupts_enabled);
  // The thunk's IRET gives back the caller's flags: interrupts stay disabled.
  EXPECT_EQ(call.flags & svga::kInterruptFlag, 0u);
  EXPECT_FALSE(pc->interruptFlag());
}

TEST_F(RealModeTest, ServiceFlagsReachTheCallerThroughTheInterruptFrame) {
  svga::RealModeCallStruct call{};
  // AH = C0h comes back as AH = 86h with carry set. Since IRET pops FLAGS from the stack, the
  // carry has to be placed in the saved flags image to survive the return.
  call.eax = 0xC000;  // int 15h: no such function here
  ASSERT_TRUE(pc->simulateRealModeInterrupt(0x15, call));
  EXPECT_NE(call.flags & svga::kCarryFlag, 0u);
  EXPECT_EQ((call.eax >> 8) & 0xFF, 0x86u);
}

TEST_F(RealModeTest, IntInstructionCallsThroughTheVectorTable) {
  const testing::DosBlock block = AllocateDosBlock(*pc, 1);
  // AL goes in as 00h and comes back as 1Ah. This shows that the nested INT 10h reached its
  // service and returned to the block's own IRET.
  WriteBytes(*pc, block.segment * 16u, {0xCD, 0x10, 0xCF});  // INT 10h; IRET
  setVector(0x61, block.segment, 0);
  svga::RealModeCallStruct call{};
  call.eax = 0x1A00;
  ASSERT_TRUE(pc->simulateRealModeInterrupt(0x61, call));
  EXPECT_EQ(call.eax & 0xFF, 0x1Au);
}

TEST_F(RealModeTest, UsesTheCallersStackWhenOneIsGiven) {
  const testing::DosBlock stack = AllocateDosBlock(*pc, 16);
  svga::RealModeCallStruct call{};
  call.eax = 0x1A00;
  call.ss = stack.segment;
  // 16 paragraphs are 100h bytes, so SP starts just past the end of the block and the first push
  // lands in its last word.
  call.sp = 0x100;
  ASSERT_TRUE(pc->simulateRealModeInterrupt(0x10, call));
  // The frame the call pushed lies just below SS:SP: IP, CS of the stop location, FLAGS.
  const uint32_t top = stack.segment * 16u + 0x100;
  // An interrupt pushes FLAGS at top - 2, CS at top - 4 and IP at top - 6. Popping the frame does
  // not erase it, so the words can still be read after the call.
  EXPECT_EQ(pc->memory().readWord(top - 6), pc->realModeCpu().stopOffset());
  EXPECT_EQ(pc->memory().readWord(top - 4), pc->realModeCpu().stopSegment());
}

struct BadCodeCase {
  const char* what;
  std::vector<uint8_t> code;
};

class RealModeBadCodeTest : public RealModeTest,
                            public ::testing::WithParamInterface<BadCodeCase> {};

TEST_P(RealModeBadCodeTest, StopsAndFailsTheCall) {
  const testing::DosBlock block = AllocateDosBlock(*pc, 1);
  uint32_t at = block.segment * 16u;
  std::vector<uint8_t> code = GetParam().code;
  // A far jump to itself stands for a loop: its target is patched in here.
  if (code.size() == 5 && code[0] == 0xEA) {
    // EAh is followed by the offset and then the segment, both low byte first. The segment is
    // known only once the block is allocated, so the parameter table holds zeros in its place.
    code[1] = 0;
    code[2] = 0;
    code[3] = static_cast<uint8_t>(block.segment);
    code[4] = static_cast<uint8_t>(block.segment >> 8);
  }
  for (uint8_t byte : code) pc->memory().writeByte(at++, byte);
  setVector(0x62, block.segment, 0);
  svga::RealModeCallStruct call{};
  // The marker shows that a failed run leaves the caller's structure as it was instead of copying
  // back partial results.
  call.eax = 0x7777;
  EXPECT_FALSE(pc->simulateRealModeInterrupt(0x62, call)) << GetParam().what;
  EXPECT_EQ(call.eax, 0x7777u);  // nothing came back
}

// The callback case carries the number FFFFh after 0Fh 0Bh, and no callback is registered under
// that number.
INSTANTIATE_TEST_SUITE_P(Code, RealModeBadCodeTest,
                         ::testing::Values(BadCodeCase{"unknown opcode", {0x90, 0x66, 0xCF}},
                                           BadCodeCase{"unregistered callback",
                                                       {0x0F, 0x0B, 0xFF, 0xFF, 0xCF}},
                                           BadCodeCase{"endless loop", {0xEA, 0, 0, 0, 0}},
                                           BadCodeCase{"halt", {0xF4}}));

// The call structures leave SS:SP at zero, so both runs use the host stack. The nested run has to
// start below the outer one's stack pointer, or its pushes would overwrite the frame the outer run
// still needs to return.
TEST_F(RealModeTest, NestedRunsOnTheHostStackDoNotOverlap) {
  // A service that itself issues a real-mode interrupt, as a handler chaining to the BIOS.
  uint16_t inner_sp = 0;
  uint16_t outer_sp = 0;
  const uint16_t callback = pc->callbacks().add(
      [&](CpuContext& cpu) {
        outer_sp = cpu.sp;
        svga::RealModeCallStruct call{};
        call.eax = 0x1A00;
        // This registers a callback while another one is executing, so the test also relies on the
        // registry accepting additions in the middle of a run.
        const uint16_t inner = pc->callbacks().add(
            [&inner_sp](CpuContext& nested) { inner_sp = nested.sp; }, CallbackReturn::registers);
        const testing::DosBlock block = AllocateDosBlock(*pc, 1);
        const auto encoded = EncodeCallback(inner);
        // The inner handler is the four-byte callback instruction followed by IRET.
        WriteBytes(*pc, block.segment * 16u,
                   {encoded[0], encoded[1], encoded[2], encoded[3], 0xCF});
        setVector(0x64, block.segment, 0);
        EXPECT_TRUE(pc->simulateRealModeInterrupt(0x64, call));
        // Set after the nested call, this value reaches the caller only if the outer handler ran
        // to its end and its registers were copied back.
        cpu.regs.eax = 1;
      },
      CallbackReturn::registers);
  setVector(0x63, 0xF000, pc->biosStubs().placeInterruptService(callback));
  svga::RealModeCallStruct call{};
  ASSERT_TRUE(pc->simulateRealModeInterrupt(0x63, call));
  EXPECT_EQ(call.eax, 1u);
  // The variable starts at zero, so a nonzero value proves that the inner callback ran. Without
  // this check the comparison below would pass on a callback that was never reached.
  EXPECT_NE(inner_sp, 0);
  EXPECT_LT(inner_sp, outer_sp);
}

TEST_F(RealModeTest, CallHostCodeRunsACallbackInProtectedMode) {
  // Starting from the opposite mode means the final check can only pass if the callback ran and
  // saw protected mode.
  CpuMode seen = CpuMode::real;
  const uint16_t callback = pc->callbacks().add(
      [&seen](CpuContext& cpu) {
        seen = cpu.mode;
        cpu.regs.eax = 0x004F;
      },
      CallbackReturn::registers);
  const auto code = EncodeCallback(callback);
  svga::CpuRegisters regs;
  regs.eax = 0x4F05;
  EXPECT_TRUE(pc->callHostCode(code.data(), regs));
  EXPECT_EQ(regs.eax, 0x004Fu);
  EXPECT_EQ(seen, CpuMode::protected_mode);

  // These bytes are not a callback instruction, so the call has to report failure and leave EAX at
  // 4F05h. The unregistered number below is a well-formed instruction and must fail in the same
  // way.
  const uint8_t not_code[4] = {0x90, 0x90, 0xC3, 0x00};
  regs.eax = 0x4F05;
  EXPECT_FALSE(pc->callHostCode(not_code, regs));
  const auto unregistered = EncodeCallback(0xFFFF);
  EXPECT_FALSE(pc->callHostCode(unregistered.data(), regs));
  EXPECT_EQ(regs.eax, 0x4F05u);
}

TEST_F(RealModeTest, CallFarToAnUnknownAddressLeavesTheRegisters) {
  svga::CpuRegisters regs;
  regs.eax = 0x1111;
  regs.flags = 0;
  // The first address has an arbitrary selector, while the second pairs the program's real code
  // selector with an offset where no routine was placed. Both calls must return without touching
  // EAX or the flags.
  pc->callFar(svga::FarAddress{0x1234, 0x5678}, regs);
  pc->callFar(svga::FarAddress{pc->programCodeSelector(), 0x00200000}, regs);
  EXPECT_EQ(regs.eax, 0x1111u);
  EXPECT_EQ(regs.flags, 0u);
}

}  // namespace
}  // namespace vpc
