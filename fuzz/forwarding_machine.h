// A Machine that passes every call on to another one (a virtual PC); fuzz targets and
// fault tests derive from it and take over only the calls they answer themselves (the
// ports, one DPMI function, a refused callHostCode, ...).
#pragma once

#include <cstdint>

#include "svga/platform/machine.h"

namespace fuzzing {

// Hands each call with its arguments unchanged to the machine behind pc_ and returns that
// machine's answer, keeping no state beyond the reference. Calls the wrapped machine makes on
// itself do not come back through a derived class's overrides.
class ForwardingMachine : public svga::Machine {
 public:
  explicit ForwardingMachine(svga::Machine& pc) : pc_(pc) {}

  // Each access width forwards on its own, so overriding inByte alone leaves inWord and inDword
  // reading the wrapped machine's ports. RegisterBus therefore overrides all six port calls and
  // builds the wide ones from bytes.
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
  bool callHostCode(const uint8_t* code, svga::CpuRegisters& regs) override {
    return pc_.callHostCode(code, regs);
  }
  svga::FarAddress registerHostRoutine(HostRoutine routine) override {
    return pc_.registerHostRoutine(routine);
  }
  uint8_t* memoryBase() override { return pc_.memoryBase(); }
  uint8_t* hostAddress(uint32_t linear, svga::MemoryAccess access) override {
    return pc_.hostAddress(linear, access);
  }
  bool linearAddress(const void* host, uint32_t& linear) override {
    return pc_.linearAddress(host, linear);
  }
  bool interruptFlag() const override { return pc_.interruptFlag(); }
  void setInterruptFlag(bool enabled) override { pc_.setInterruptFlag(enabled); }
  void interruptWindow() override { pc_.interruptWindow(); }
  // RegisterBus adds accesses_ * 6 / 5 to this, so five port accesses move its clock on by 6
  // ticks.
  uint64_t clockTicks() override { return pc_.clockTicks(); }
  uint16_t programCodeSelector() const override { return pc_.programCodeSelector(); }
  uint16_t programDataSelector() const override { return pc_.programDataSelector(); }

 protected:
  // Not owned: the wrapped machine must outlive this object. Protected so that an override can
  // still ask it directly, as RegisterBus::count does with interruptWindow.
  svga::Machine& pc_;
};

}  // namespace fuzzing
