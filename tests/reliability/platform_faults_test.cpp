// Faults the platform reports, each with its clear result and nothing left half-done:
// DOS memory exhausted, DOS memory refused by DPMI, page locks refused, physical mapping
// refused. After each the library closes graphics (text mode back, every lock released, no
// DOS memory held) and starts again once the fault is gone.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "fuzz/forwarding_machine.h"
#include "machine/bios/bios_data_area.h"
#include "machine/dos/dos_memory_arena.h"
#include "machine/dpmi/dpmi_host.h"
#include "machine/memory/address_space.h"
#include "machine/memory/video_memory.h"
#include "machine/virtual_pc.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/lines.h"
#include "svga/modes/close_graphics.h"
#include "svga/modes/init_graphics.h"
#include "svga/modes/library_state.h"
#include "svga/modes/set_s8_mode.h"
#include "svga/view/view.h"

namespace reliability_test {
namespace {

using svga::gs;

// DPMI functions chosen by the test fail as a host out of resources fails them: carry
// set, the error code in AX. With `program_in_linear_memory` the program's own code and
// data get linear addresses, as under a DOS extender (the virtual PC keeps them outside
// its memory and needs no locks for them), and their locks are answered and counted here.
class FailingDpmi final : public fuzzing::ForwardingMachine {
 public:
  using ForwardingMachine::ForwardingMachine;
  static constexpr uint32_t kProgramLinearBase = 0x40000000;

  std::set<uint16_t> failing;
  bool program_in_linear_memory = false;
  int refused = 0;
  std::map<std::pair<uint32_t, uint32_t>, int> program_locks;  // (linear, size) -> count

  bool linearAddress(const void* host, uint32_t& linear) override {
    if (ForwardingMachine::linearAddress(host, linear)) return true;
    if (!program_in_linear_memory) return false;
    linear = kProgramLinearBase | (uint32_t(reinterpret_cast<uintptr_t>(host)) & 0x3FFFFFFF);
    return true;
  }

  void softwareInterrupt(uint8_t vector, svga::CpuRegisters& regs) override {
    const uint16_t function = uint16_t(regs.eax);
    if (vector == 0x31 && failing.count(function)) {
      ++refused;
      return Fail(regs, vpc::dpmi_error::kPhysicalMemoryUnavailable);
    }
    const uint32_t linear = (regs.ebx & 0xFFFF) << 16 | (regs.ecx & 0xFFFF);
    const uint32_t size = (regs.esi & 0xFFFF) << 16 | (regs.edi & 0xFFFF);
    if (vector == 0x31 && (function == 0x0600 || function == 0x0601) &&
        linear >= kProgramLinearBase) {
      regs.flags &= ~svga::kCarryFlag;
      if (function == 0x0600) {
        ++program_locks[{linear, size}];
      } else if (program_locks[{linear, size}]-- == 0) {
        Fail(regs, vpc::dpmi_error::kInvalidState);  // unlocked more often than locked
      }
      return;
    }
    ForwardingMachine::softwareInterrupt(vector, regs);
  }

  int heldLocks() const {
    int held = 0;
    for (const auto& [region, count] : program_locks) held += count;
    return held;
  }

 private:
  static void Fail(svga::CpuRegisters& regs, uint16_t code) {
    regs.eax = (regs.eax & 0xFFFF0000u) | code;
    regs.flags |= svga::kCarryFlag;
  }
};

struct Fault {
  const char* name;
  std::string card;
  std::function<void(vpc::VirtualPc&, FailingDpmi&)> inject;
  int32_t init_result;
  int32_t mode_result;
  uint32_t lib_flags = 0;  // options asked for before InitGraphics
  uint32_t flags_set = 0;  // library flags the fault must leave set after SetS8Mode
  uint32_t flags_clear = 0;
};

class PlatformFaultTest : public testing::TestWithParam<Fault> {
 protected:
  void SetUp() override {
    svga::ResetLibraryState();
    std::string error;
    vpc::MachineConfig config;
    config.card = GetParam().card;
    pc_ = vpc::VirtualPc::Create(config, error);
    ASSERT_NE(pc_, nullptr) << error;
    machine_ = std::make_unique<FailingDpmi>(*pc_);
    svga::AttachMachine(machine_.get());
  }
  void TearDown() override {
    svga::ResetLibraryState();
    svga::AttachMachine(nullptr);
  }
  uint8_t biosMode() { return pc_->memory().readByte(vpc::bda::kVideoMode); }

  std::unique_ptr<vpc::VirtualPc> pc_;
  std::unique_ptr<FailingDpmi> machine_;
};

TEST_P(PlatformFaultTest, GivesItsResultAndClosesCleanly) {
  const Fault& fault = GetParam();
  const uint32_t free_paragraphs = pc_->dpmi().arena().largestFree();
  fault.inject(*pc_, *machine_);
  gs.lib_flags |= svga::kLibSkipBenchmark | fault.lib_flags;
  const int32_t init = svga::InitGraphics();
  EXPECT_EQ(init, fault.init_result);
  if (init != svga::kInitDone) {
    EXPECT_EQ(gs.lib_flags & svga::kLibInitialised, 0u);
  }
  const int32_t mode = svga::SetS8Mode(257, 0);
  EXPECT_EQ(mode, fault.mode_result);
  EXPECT_EQ(gs.lib_flags & fault.flags_set, fault.flags_set);
  EXPECT_EQ(gs.lib_flags & fault.flags_clear, 0u);
  if (!machine_->failing.empty()) {
    EXPECT_GT(machine_->refused, 0) << "the fault never came";
  }
  if (machine_->program_in_linear_memory && machine_->failing.empty()) {
    EXPECT_GT(machine_->program_locks.size(), 0u) << "nothing was locked";
  }
  if (mode == svga::kSetModeDone) {
    // The mode works: a line lands in video memory.
    svga::ClearView(0);
    svga::DrawLine(0, 0, gs.physx - 1, 0, 9, 0);
    pc_->memory().synchronize();
    const auto& vram = static_cast<const vpc::VideoMemory&>(pc_->memory().videoMemory());
    EXPECT_EQ(vram.data()[gs.physx - 1], 9);
  }
  svga::CloseGraphics();
  EXPECT_EQ(biosMode(), 0x03) << "text mode after CloseGraphics";
  EXPECT_EQ(gs.locked_count, 0);
  EXPECT_EQ(pc_->dpmi().locks().lockedPages(), 0u);
  EXPECT_EQ(machine_->heldLocks(), 0) << "program memory still locked";

  // With the fault gone the library starts as on a sound machine.
  pc_->dpmi().arena().clearLimit();
  pc_->dpmi().locks().setBudgetPages(UINT64_MAX);
  machine_->failing.clear();
  EXPECT_EQ(pc_->dpmi().arena().largestFree(), free_paragraphs) << "DOS memory still held";
  svga::ResetLibraryState();
  svga::AttachMachine(machine_.get());
  gs.lib_flags |= svga::kLibSkipBenchmark;
  EXPECT_EQ(svga::InitGraphics(), svga::kInitDone);
  EXPECT_EQ(svga::SetS8Mode(257, 0), svga::kSetModeDone);
  svga::CloseGraphics();
  EXPECT_EQ(biosMode(), 0x03);
}

const Fault kFaults[] = {
    {"DosMemoryExhausted", "cirrus-gd5434",
     [](vpc::VirtualPc& pc, FailingDpmi&) { pc.dpmi().arena().setLimit(0); },
     svga::kInitNoDosMemory, svga::kSetModeNotInitialised},
    {"DosAllocateFails", "cirrus-gd5434",
     [](vpc::VirtualPc&, FailingDpmi& dpmi) { dpmi.failing = {0x0100}; }, svga::kInitNoDosMemory,
     svga::kSetModeNotInitialised},
    {"PageLocksRefused", "cirrus-gd5434",
     [](vpc::VirtualPc&, FailingDpmi& dpmi) {
       dpmi.program_in_linear_memory = true;
       dpmi.failing = {0x0600};
     },
     svga::kInitDone, svga::kSetModeDone, 0, svga::kLibPageLockFailed},
    {"PageLocksRefusedWithProtectedModeBanking", "vesa",
     [](vpc::VirtualPc&, FailingDpmi& dpmi) {
       dpmi.program_in_linear_memory = true;
       dpmi.failing = {0x0600};
     },
     svga::kInitDone, svga::kSetModeDone, 0, svga::kLibPageLockFailed},
    {"PageLocksGranted", "vesa",
     [](vpc::VirtualPc&, FailingDpmi& dpmi) { dpmi.program_in_linear_memory = true; },
     svga::kInitDone, svga::kSetModeDone, 0, 0, svga::kLibPageLockFailed},
    {"PhysicalMappingFails", "vesa",
     [](vpc::VirtualPc&, FailingDpmi& dpmi) { dpmi.failing = {0x0800}; }, svga::kInitDone,
     svga::kSetModeDone, svga::kLibUseLinearFramebuffer, 0,
     svga::kLibLinearFramebuffer},  // the windows instead
};

INSTANTIATE_TEST_SUITE_P(Faults, PlatformFaultTest, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<Fault>& fault) {
                           return fault.param.name;
                         });

}  // namespace
}  // namespace reliability_test
