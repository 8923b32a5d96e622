// A machine for the banking and drawing tests: it keeps the interrupt flag (and counts its
// changes), and records the real-mode interrupts and the calls into protected-mode BIOS
// code that the VESA bank routines make. Nothing else is modelled.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "svga/platform/machine.h"

namespace draw_test {

class TestMachine final : public svga::Machine {
 public:
  struct HostCodeCall {
    const uint8_t* code;
    svga::CpuRegisters regs;
  };
  struct RealModeCall {
    uint8_t vector;
    svga::RealModeCallStruct call;
  };

  std::vector<HostCodeCall> host_code_calls;
  std::vector<RealModeCall> real_mode_calls;
  // What a BIOS call does to the interrupt flag (a real-mode handler may leave it either way).
  std::function<void(TestMachine&)> during_bios_call;
  bool interrupt_flag = true;
  int32_t flag_changes = 0;

  uint8_t inByte(uint16_t) override { return 0xFF; }
  uint16_t inWord(uint16_t) override { return 0xFFFF; }
  uint32_t inDword(uint16_t) override { return 0xFFFFFFFF; }
  void outByte(uint16_t, uint8_t) override {}
  void outWord(uint16_t, uint16_t) override {}
  void outDword(uint16_t, uint32_t) override {}
  void softwareInterrupt(uint8_t, svga::CpuRegisters& regs) override {
    regs.flags |= svga::kCarryFlag;
  }
  bool simulateRealModeInterrupt(uint8_t vector, svga::RealModeCallStruct& call) override {
    real_mode_calls.push_back({vector, call});
    if (during_bios_call) during_bios_call(*this);
    call.eax = 0x004F;
    return true;
  }
  void callFar(svga::FarAddress, svga::CpuRegisters&) override {}
  bool callHostCode(const uint8_t* code, svga::CpuRegisters& regs) override {
    host_code_calls.push_back({code, regs});
    return true;
  }
  svga::FarAddress registerHostRoutine(HostRoutine) override { return {}; }
  uint8_t* memoryBase() override { return memory_; }
  uint8_t* hostAddress(uint32_t, svga::MemoryAccess) override { return nullptr; }
  bool linearAddress(const void*, uint32_t&) override { return false; }
  bool interruptFlag() const override { return interrupt_flag; }
  void setInterruptFlag(bool enabled) override {
    interrupt_flag = enabled;
    ++flag_changes;
  }
  void interruptWindow() override {}
  uint64_t clockTicks() override { return 0; }
  uint16_t programCodeSelector() const override { return 0x08; }
  uint16_t programDataSelector() const override { return 0x10; }

 private:
  uint8_t memory_[16] = {};
};

}  // namespace draw_test
