/*
 * Interprets guest code one instruction at a time until control comes back to the stop location.
 * The three ways to start a run meet in `enter`, which settles the stack, pushes a return address
 * aimed at the stop location and hands over to `run`; `run` repeats `step`, and a callback
 * instruction reaches a host routine through `runCallback`. That routine may start another run on
 * the same object, so `active_` holds the contexts in progress and `chooseStack` uses them to keep
 * stacks apart. `install` has to come first, since it sets the stop offset.
 */
#include "machine/cpu/real_mode_cpu.h"

#include <array>

namespace vpc {
namespace {

constexpr uint8_t kNop = 0x90;
constexpr uint8_t kCli = 0xFA;
constexpr uint8_t kSti = 0xFB;
constexpr uint8_t kPushf = 0x9C;
constexpr uint8_t kPopf = 0x9D;
constexpr uint8_t kInt = 0xCD;
constexpr uint8_t kIret = 0xCF;
constexpr uint8_t kRetf = 0xCB;
constexpr uint8_t kRetfImmediate = 0xCA;
constexpr uint8_t kJmpFar = 0xEA;
constexpr uint8_t kCsPrefix = 0x2E;
constexpr uint8_t kGroup5 = 0xFF;
// ModR/M with mod 00, r/m 110 (a 16-bit displacement): reg 3 is CALL FAR, reg 5 JMP FAR.
constexpr uint8_t kModRmCallFarDisp16 = 0x1E;
constexpr uint8_t kModRmJmpFarDisp16 = 0x2E;
constexpr uint8_t kHlt = 0xF4;

// Room kept between a run on the host stack and a nested one started below it.
constexpr uint16_t kNestedStackGap = 64;
constexpr uint16_t kLowestStackTop = 0x100;

}  // namespace

RealModeCpu::RealModeCpu(AddressSpace& memory, const CallbackRegistry& callbacks)
    : memory_(memory), callbacks_(callbacks) {}

void RealModeCpu::install(StubArea& stubs) {
  // The stop location holds HLT, so that a stray jump there would not run on either.
  const std::array<uint8_t, 1> halt = {kHlt};
  stop_offset_ = stubs.place(halt);
}

bool RealModeCpu::interrupt(uint8_t vector, CpuContext& cpu) {
  // Each vector takes four bytes, offset in the low word and segment in the high one: vector 21h
  // is read from address 84h.
  const uint32_t entry = memory_.readDword(uint32_t{vector} * 4);
  return enter(Frame::interrupt, static_cast<uint16_t>(entry >> 16), static_cast<uint16_t>(entry),
               cpu);
}

bool RealModeCpu::callInterruptHandler(uint16_t segment, uint16_t offset, CpuContext& cpu) {
  return enter(Frame::interrupt, segment, offset, cpu);
}

bool RealModeCpu::callFar(uint16_t segment, uint16_t offset, CpuContext& cpu) {
  return enter(Frame::far_call, segment, offset, cpu);
}

// Leaves a caller's own SS:SP alone. For 0:0 it starts below the lowest SP that the active runs
// have reached on the host stack: an outer SP of 0FF0h gives 0FB0h. An outer SP of 40h or less
// counts as 0 instead of wrapping around, and the check against the lowest top then fails.
bool RealModeCpu::chooseStack(CpuContext& cpu) const {
  if (cpu.regs.ss != 0 || cpu.sp != 0) return true;
  uint32_t top = kHostStackTop;
  for (const CpuContext* outer : active_) {
    if (outer->regs.ss != kHostStackSegment) continue;
    const uint32_t below = outer->sp > kNestedStackGap ? (outer->sp - kNestedStackGap) & ~1u : 0;
    if (below < top) top = below;
  }
  if (top < kLowestStackTop) return false;
  cpu.regs.ss = kHostStackSegment;
  cpu.sp = static_cast<uint16_t>(top);
  return true;
}

bool RealModeCpu::enter(Frame frame, uint16_t segment, uint16_t offset, CpuContext& cpu) {
  cpu.mode = CpuMode::real;
  cpu.regs.flags = (cpu.regs.flags & 0xFFFF) | kReservedFlag;
  if (!chooseStack(cpu)) {
    last_result_ = RunResult::no_stack;
    return false;
  }
  // Pushed in the order FLAGS, CS, IP, so that IRET finds IP on top; a far call leaves FLAGS out
  // because RETF pops only IP and CS.
  if (frame == Frame::interrupt) push(cpu, static_cast<uint16_t>(cpu.regs.flags));
  push(cpu, stopSegment());
  push(cpu, stop_offset_);
  // Cleared only after the push: the saved image keeps the caller's IF and TF, and IRET brings
  // them back.
  if (frame == Frame::interrupt) cpu.regs.flags &= ~(svga::kInterruptFlag | kTrapFlag);
  cpu.regs.cs = segment;
  cpu.ip = offset;
  // A pointer, not a copy: a nested run has to see the SP this run has reached by then.
  active_.push_back(&cpu);
  // A host failure inside a callback ends the run by an exception; the run is no longer
  // active then either.
  struct ActiveRun {
    std::vector<const CpuContext*>& runs;
    ~ActiveRun() { runs.pop_back(); }
  } active{active_};
  // Stored after any nested runs have stored theirs, so `lastResult` finally reports the outcome
  // of the outermost run.
  last_result_ = run(cpu);
  return last_result_ == RunResult::returned;
}

RunResult RealModeCpu::run(CpuContext& cpu) {
  for (uint32_t steps = 0;; ++steps) {
    // Tested before the limit, so code that arrives here after exactly `step_limit_` instructions
    // still counts as returned.
    if (cpu.regs.cs == stopSegment() && cpu.ip == stop_offset_) return RunResult::returned;
    if (steps >= step_limit_) return RunResult::step_limit;
    const RunResult result = step(cpu);
    if (result != RunResult::returned) return result;
  }
}

// Executes one instruction. `returned` here means only that it was carried out and `run` may go
// on; any other value ends the run.
RunResult RealModeCpu::step(CpuContext& cpu) {
  const uint8_t opcode = fetch(cpu, 0);
  switch (opcode) {
    case kNop: cpu.ip += 1; return RunResult::returned;
    case kCli:
      cpu.regs.flags &= ~svga::kInterruptFlag;
      cpu.ip += 1;
      return RunResult::returned;
    case kSti:
      cpu.regs.flags |= svga::kInterruptFlag;
      cpu.ip += 1;
      return RunResult::returned;
    case kPushf:
      cpu.ip += 1;
      push(cpu, static_cast<uint16_t>(cpu.regs.flags));
      return RunResult::returned;
    case kPopf:
      cpu.ip += 1;
      cpu.regs.flags = pop(cpu) | kReservedFlag;
      return RunResult::returned;
    case kInt: {
      const uint8_t vector = fetch(cpu, 1);
      // IP moves past the two bytes before it is pushed, so that IRET resumes after the INT.
      cpu.ip += 2;
      push(cpu, static_cast<uint16_t>(cpu.regs.flags));
      push(cpu, cpu.regs.cs);
      push(cpu, cpu.ip);
      cpu.regs.flags &= ~(svga::kInterruptFlag | kTrapFlag);
      const uint32_t entry = memory_.readDword(uint32_t{vector} * 4);
      cpu.ip = static_cast<uint16_t>(entry);
      cpu.regs.cs = static_cast<uint16_t>(entry >> 16);
      return RunResult::returned;
    }
    case kIret:
      cpu.ip = pop(cpu);
      cpu.regs.cs = pop(cpu);
      cpu.regs.flags = pop(cpu) | kReservedFlag;
      return RunResult::returned;
    case kRetf:
    case kRetfImmediate: {
      const uint16_t release = opcode == kRetfImmediate ? fetchWord(cpu, 1) : 0;
      cpu.ip = pop(cpu);
      cpu.regs.cs = pop(cpu);
      cpu.sp = static_cast<uint16_t>(cpu.sp + release);
      return RunResult::returned;
    }
    case kJmpFar: {
      // Both words are fetched while IP still points at this instruction; setting IP first would
      // make the segment come from the wrong place.
      const uint16_t offset = fetchWord(cpu, 1);
      cpu.regs.cs = fetchWord(cpu, 3);
      cpu.ip = offset;
      return RunResult::returned;
    }
    case kCsPrefix: {
      const uint8_t modrm = fetch(cpu, 2);
      if (fetch(cpu, 1) != kGroup5 ||
          (modrm != kModRmCallFarDisp16 && modrm != kModRmJmpFarDisp16)) {
        return RunResult::unknown_opcode;
      }
      const uint16_t pointer = fetchWord(cpu, 3);
      const uint16_t offset = memory_.readWord(RealModeLinear(cpu.regs.cs, pointer));
      const uint16_t segment = memory_.readWord(RealModeLinear(cpu.regs.cs, pointer + 2u));
      // The instruction is five bytes long: prefix, opcode, ModR/M and the displacement word. A
      // call pushes the address behind them.
      cpu.ip += 5;
      if (modrm == kModRmCallFarDisp16) {
        push(cpu, cpu.regs.cs);
        push(cpu, cpu.ip);
      }
      cpu.regs.cs = segment;
      cpu.ip = offset;
      return RunResult::returned;
    }
    case kCallbackPrefix:
      if (fetch(cpu, 1) != kCallbackOpcode) return RunResult::unknown_opcode;
      return runCallback(cpu, fetchWord(cpu, 2));
    default: return RunResult::unknown_opcode;
  }
}

RunResult RealModeCpu::runCallback(CpuContext& cpu, uint16_t number) {
  const CallbackRegistry::Entry* entry = callbacks_.find(number);
  if (entry == nullptr) return RunResult::unknown_callback;
  // Advanced before the routine runs, so the routine finds CS:IP behind the callback, and a jump
  // it makes by changing them stands.
  cpu.ip = static_cast<uint16_t>(cpu.ip + kCallbackSize);
  entry->routine(cpu);
  cpu.mode = CpuMode::real;
  if (entry->returns == CallbackReturn::interrupt_frame) {
    // The frame is IP, CS, FLAGS from the top of the stack.
    const uint32_t flags_at = RealModeLinear(cpu.regs.ss, cpu.sp + 4u);
    // An IRET after the callback restores FLAGS from the frame and would lose what the routine
    // reported. The bits in `kStatusFlags` are therefore merged into the saved image, while the
    // others stay as the caller had them.
    const uint16_t image = memory_.readWord(flags_at);
    memory_.writeWord(
        flags_at, static_cast<uint16_t>((image & ~kStatusFlags) | (cpu.regs.flags & kStatusFlags)));
  }
  return RunResult::returned;
}

void RealModeCpu::push(CpuContext& cpu, uint16_t value) {
  cpu.sp = static_cast<uint16_t>(cpu.sp - 2);
  memory_.writeWord(RealModeLinear(cpu.regs.ss, cpu.sp), value);
}

uint16_t RealModeCpu::pop(CpuContext& cpu) {
  const uint16_t value = memory_.readWord(RealModeLinear(cpu.regs.ss, cpu.sp));
  cpu.sp = static_cast<uint16_t>(cpu.sp + 2);
  return value;
}

uint8_t RealModeCpu::fetch(const CpuContext& cpu, uint16_t displacement) const {
  return memory_.readByte(RealModeLinear(cpu.regs.cs, uint32_t{cpu.ip} + displacement));
}

uint16_t RealModeCpu::fetchWord(const CpuContext& cpu, uint16_t displacement) const {
  return static_cast<uint16_t>(fetch(cpu, displacement) | (fetch(cpu, displacement + 1) << 8));
}

}  // namespace vpc
