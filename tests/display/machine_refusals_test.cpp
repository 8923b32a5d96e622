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
class NoRealModeMachine final : public svga::Machine {
 public:
  explicit NoRealModeMachine(svga::Machine& inner) : inner_(inner) {}
  bool simulateRealModeInterrupt(uint8_t, svga::RealModeCallStruct& call) override {
    call.eax = 0xDEAD;  // what a failed call leaves there is not to be relied on
    return false;
  }
  uint8_t inByte(uint16_t port) override { return inner_.inByte(port); }
  uint16_t inWord(uint16_t port) override { return inner_.inWord(port); }
  uint32_t inDword(uint16_t port) override { return inner_.inDword(port); }
  void outByte(uint16_t port, uint8_t value) override { inner_.outByte(port, value); }
  void outWord(uint16_t port, uint16_t value) override { inner_.outWord(port, value); }
  void outDword(uint16_t port, uint32_t value) override { inner_.outDword(port, value); }
  void softwareInterrupt(uint8_t vector, svga::CpuRegisters& regs) override {
    inner_.softwareInterrupt(vector, regs);
  }
  void callFar(svga::FarAddress target, svga::CpuRegisters& regs) override {
    inner_.callFar(target, regs);
  }
  bool callHostCode(const uint8_t* code, svga::CpuRegisters& regs) override {
    return inner_.callHostCode(code, regs);
  }
  svga::FarAddress registerHostRoutine(HostRoutine routine) override {
    return inner_.registerHostRoutine(routine);
  }
  uint8_t* memoryBase() override { return inner_.memoryBase(); }
  uint8_t* hostAddress(uint32_t linear, svga::MemoryAccess access) override {
    return inner_.hostAddress(linear, access);
  }
  bool linearAddress(const void* host, uint32_t& linear) override {
    return inner_.linearAddress(host, linear);
  }
  bool interruptFlag() const override { return inner_.interruptFlag(); }
  void setInterruptFlag(bool enabled) override { inner_.setInterruptFlag(enabled); }
  void interruptWindow() override { inner_.interruptWindow(); }
  uint64_t clockTicks() override { return inner_.clockTicks(); }
  uint16_t programCodeSelector() const override { return inner_.programCodeSelector(); }
  uint16_t programDataSelector() const override { return inner_.programDataSelector(); }

 private:
  svga::Machine& inner_;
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
