// What the library does with the other results the Machine contract lets fail: a host
// routine that gets no address, windows with nothing mapped, a DPMI host that cannot run a
// real-mode interrupt. Each has a failure result; none is a silent no-op.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "display/forwarding_machine.h"
#include "display/set_mode_fixture.h"
#include "display/temp_directory.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/modes/init_graphics.h"
#include "svga/modes/library_state.h"
#include "svga/modes/set_s8_mode.h"
#include "svga/platform/real_mode.h"
#include "svga/platform/registers.h"
#include "svga/timer/retrace_timer.h"

namespace svga_test {
namespace {

using svga::gs;

// A DPMI host that fails every real-mode interrupt (0300h answers carry).
class NoRealModeMachine final : public fuzzing::ForwardingMachine {
 public:
  using fuzzing::ForwardingMachine::ForwardingMachine;

  bool simulateRealModeInterrupt(uint8_t, svga::RealModeCallStruct& call) override {
    call.eax = 0xDEAD;  // what a failed call leaves there is not to be relied on
    return false;
  }
};

class MachineRefusalTest : public testing::Test {
 protected:
  void SetUp() override {
    svga::ResetLibraryState();
    std::string error;
    vpc::MachineConfig config;
    config.card = "vesa-2windows";
    pc_ = vpc::VirtualPc::Create(config, error);
    ASSERT_NE(pc_, nullptr) << error;
    machine_ = std::make_unique<ForwardingMachine>(*pc_);
    svga::AttachMachine(machine_.get());
    gs.lib_flags |= svga::kLibSkipBenchmark;
    ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  }
  void TearDown() override {
    svga::StopRetraceTimer();
    svga::ResetLibraryState();
    svga::AttachMachine(nullptr);
  }
  uint32_t TimerVector() { return pc_->memory().readDword(0x08 * 4); }

  TempDirectory directory_;
  std::unique_ptr<vpc::VirtualPc> pc_;
  std::unique_ptr<ForwardingMachine> machine_;
};

TEST_F(MachineRefusalTest, RetraceTimerWithoutAnEntryAddressIsNotInstalled) {
  ASSERT_EQ(svga::SetS8Mode(255, 0), svga::kSetModeDone);
  machine_->refuseHostRoutines();
  svga::CpuRegisters before;
  before.eax = 0x3508;
  pc_->softwareInterrupt(0x21, before);
  EXPECT_EQ(svga::StartRetraceTimer(), svga::kTimerNoStackMemory);
  EXPECT_EQ(gs.lib_flags & svga::kLibRetraceTimer, 0u);
  EXPECT_EQ(gs.timer_stack, nullptr);
  svga::CpuRegisters after;
  after.eax = 0x3508;
  pc_->softwareInterrupt(0x21, after);
  EXPECT_EQ(after.es, before.es);
  EXPECT_EQ(after.ebx, before.ebx);
}

TEST_F(MachineRefusalTest, WindowsWithNothingMappedAreNotDrawnThrough) {
  machine_->unmapWindows();
  EXPECT_EQ(svga::SetS8Mode(0x101, 0), svga::kSetModeNoWindows);
  EXPECT_EQ(svga::SetS8Mode(255, 0), svga::kSetModeFailed);
  EXPECT_NE(gs.graph_on, 1);
}

TEST_F(MachineRefusalTest, RealModeInterruptTheHostCannotRunComesBackAsAskedWithCarry) {
  NoRealModeMachine no_real_mode(*pc_);
  svga::AttachMachine(&no_real_mode);
  svga::RealModeRegs in;
  in.ax = 0x4F02;
  in.bx = 0x4101;
  svga::RealModeRegs out;
  EXPECT_EQ(svga::RealModeInt(0x10, in, out), 0x4F02);
  EXPECT_EQ(out.ax, 0x4F02);
  EXPECT_EQ(out.bx, 0x4101);
  EXPECT_EQ(out.carry, 1);
  EXPECT_NE(out.flags & svga::kCarryFlag, 0);
  // The BIOS mode 13h set has nothing but the carry to fail by.
  EXPECT_EQ(svga::SetS8Mode(255, 0), svga::kSetModeFailed);
  svga::AttachMachine(machine_.get());
}

}  // namespace
}  // namespace svga_test
