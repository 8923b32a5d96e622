// A Machine that forwards every call to a virtual PC, except that it can refuse
// callHostCode, as a machine does that does not recognise the code it is given: another
// emulator, or a BIOS whose protected-mode code the machine cannot run.
#pragma once

#include <cstdint>
#include <limits>

#include "machine/virtual_pc.h"
#include "svga/platform/machine.h"

namespace svga_test {

class ForwardingMachine final : public svga::Machine {
 public:
  explicit ForwardingMachine(vpc::VirtualPc& pc) : pc_(pc) {}

  // callHostCode calls from number `first` on (counting from 0) are refused.
  void refuseHostCodeFrom(uint64_t first) { refuse_from_ = first; }
  uint64_t hostCodeCalls() const { return host_code_calls_; }
  uint64_t refusedHostCodeCalls() const { return refused_; }
  // registerHostRoutine gives no address.
  void refuseHostRoutines() { refuse_routines_ = true; }
  // Nothing is mapped at the video windows A0000h-BFFFFh.
  void unmapWindows() { unmapped_windows_ = true; }

  bool callHostCode(const uint8_t* code, svga::CpuRegisters& regs) override {
    if (host_code_calls_++ >= refuse_from_) {
      ++refused_;
      return false;
    }
    return pc_.callHostCode(code, regs);
  }

  uint8_t inByte(uint16_t port) override { return pc_.inByte(port); }
  uint16_t inWord(uint16_t port) override { return pc_.inWord(port); }
  uint32_t inDword(uint16_t port) override { return pc_.inDword(port); }
  void outByte(uint16_t port, uint8_t value) override { pc_.outByte(port, value); }
  void outWord(uint16_t port, uint16_t value) override { pc_.outWord(port, value); }
  void outDword(uint16_t port, uint32_t value) override { pc_.outDword(port, value); }
  void softwareInterrupt(uint8_t vector, svga::CpuRegisters& regs) override {
    pc_.softwareInterrupt(vector, regs);
  }
  bool simulateRealModeInterrupt(uint8_t vector, svga::RealModeCallStruct& call) override {
    return pc_.simulateRealModeInterrupt(vector, call);
  }
  void callFar(svga::FarAddress target, svga::CpuRegisters& regs) override {
    pc_.callFar(target, regs);
  }
  svga::FarAddress registerHostRoutine(HostRoutine routine) override {
    return refuse_routines_ ? svga::FarAddress{} : pc_.registerHostRoutine(routine);
  }
  uint8_t* memoryBase() override { return pc_.memoryBase(); }
  uint8_t* hostAddress(uint32_t linear, svga::MemoryAccess access) override {
    if (unmapped_windows_ && linear >= 0xA0000 && linear < 0xC0000) return nullptr;
    return pc_.hostAddress(linear, access);
  }
  bool linearAddress(const void* host, uint32_t& linear) override {
    return pc_.linearAddress(host, linear);
  }
  bool interruptFlag() const override { return pc_.interruptFlag(); }
  void setInterruptFlag(bool enabled) override { pc_.setInterruptFlag(enabled); }
  void interruptWindow() override { pc_.interruptWindow(); }
  uint64_t clockTicks() override { return pc_.clockTicks(); }
  uint16_t programCodeSelector() const override { return pc_.programCodeSelector(); }
  uint16_t programDataSelector() const override { return pc_.programDataSelector(); }

 private:
  vpc::VirtualPc& pc_;
  uint64_t refuse_from_ = std::numeric_limits<uint64_t>::max();
  uint64_t host_code_calls_ = 0;
  uint64_t refused_ = 0;
  bool refuse_routines_ = false;
  bool unmapped_windows_ = false;
};

}  // namespace svga_test
