// The real-mode processor of the machine: just enough of an 8086 to run the code the
// machine and the library place in memory - BIOS and DOS stubs, the library's far-call
// thunk, handlers chained through vectors.
//
// Instructions: the callback instruction (see callbacks.h), NOP, CLI, STI, PUSHF, POPF,
// INT n, IRET, RETF, RETF n, JMP FAR ptr16:16, and CS: CALL FAR / JMP FAR through a pointer
// at a 16-bit displacement (2Eh FFh 1Eh/2Eh disp16). Anything else stops the run and
// fails the call, and so does a run longer than the step limit; nothing ever loops.
//
// A run starts with a return address on the stack that points at a stop location in
// segment F000h; it ends when control arrives there. Runs nest: a callback may start
// another one (a hardware interrupt delivered inside a DOS call, a chained handler).
#pragma once

#include <cstdint>
#include <vector>

#include "machine/cpu/callbacks.h"
#include "machine/cpu/cpu_context.h"
#include "machine/cpu/stub_area.h"
#include "machine/memory/address_space.h"

namespace vpc {

enum class RunResult { returned, unknown_opcode, unknown_callback, step_limit, no_stack };

class RealModeCpu {
 public:
  // The stack the host supplies when a caller gives SS:SP = 0:0.
  static constexpr uint16_t kHostStackSegment = 0x0080;
  static constexpr uint16_t kHostStackTop = 0x1000;
  static constexpr uint32_t kDefaultStepLimit = 100000;

  RealModeCpu(AddressSpace& memory, const CallbackRegistry& callbacks);

  // Places the stop location; once, at power-on.
  void install(StubArea& stubs);

  // INT vector: FLAGS, CS and IP pushed, IF and TF cleared, CS:IP from the interrupt
  // vector table; runs until the handler returns. SS:SP = 0:0 in `cpu` selects the host
  // stack. False when the code could not be run (see `lastResult`).
  bool interrupt(uint8_t vector, CpuContext& cpu);
  // PUSHF; CALL FAR segment:offset - how one handler calls another it chains to.
  bool callInterruptHandler(uint16_t segment, uint16_t offset, CpuContext& cpu);
  // CALL FAR segment:offset, for code ending with RETF.
  bool callFar(uint16_t segment, uint16_t offset, CpuContext& cpu);

  RunResult lastResult() const { return last_result_; }
  void setStepLimit(uint32_t steps) { step_limit_ = steps; }

  uint16_t stopSegment() const { return kBiosSegment; }
  uint16_t stopOffset() const { return stop_offset_; }

 private:
  enum class Frame { interrupt, far_call };

  bool enter(Frame frame, uint16_t segment, uint16_t offset, CpuContext& cpu);
  bool chooseStack(CpuContext& cpu) const;
  RunResult run(CpuContext& cpu);
  RunResult step(CpuContext& cpu);
  RunResult runCallback(CpuContext& cpu, uint16_t number);
  void push(CpuContext& cpu, uint16_t value);
  uint16_t pop(CpuContext& cpu);
  uint8_t fetch(const CpuContext& cpu, uint16_t displacement) const;
  uint16_t fetchWord(const CpuContext& cpu, uint16_t displacement) const;

  AddressSpace& memory_;
  const CallbackRegistry& callbacks_;
  uint16_t stop_offset_ = 0;
  uint32_t step_limit_ = kDefaultStepLimit;
  RunResult last_result_ = RunResult::returned;
  // The runs in progress, innermost last; nested runs on the host stack go below them.
  std::vector<const CpuContext*> active_;
};

}  // namespace vpc
