// A machine that is nothing but a VGA DAC and an interrupt flag: it records every port
// access, so tests can see which registers an operation programs and in what order. The
// DAC steps through red, green, blue and on to the next register like the real one and
// keeps 6 bits per component.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "svga/platform/machine.h"

namespace svga_test {

struct PortWrite {
  uint16_t port;
  uint8_t value;
  bool interrupts_enabled;
};

class DacRecorder final : public svga::Machine {
 public:
  std::array<std::array<uint8_t, 3>, 256> dac{};
  std::vector<PortWrite> writes;
  int reads = 0;

  // The registers that received a whole colour, in order.
  std::vector<int> ProgrammedRegisters() const {
    std::vector<int> registers;
    int index = -1, component = 0;
    for (const PortWrite& write : writes) {
      if (write.port == 0x3C8) {
        index = write.value;
        component = 0;
      } else if (write.port == 0x3C9 && ++component == 3) {
        registers.push_back(index);
        index = (index + 1) & 0xFF;
        component = 0;
      }
    }
    return registers;
  }

  uint8_t inByte(uint16_t port) override {
    ++reads;
    if (port != 0x3C9) return 0xFF;
    uint8_t value = dac[read_index_][read_component_];
    if (++read_component_ == 3) {
      read_component_ = 0;
      read_index_ = static_cast<uint8_t>(read_index_ + 1);
    }
    return value;
  }
  void outByte(uint16_t port, uint8_t value) override {
    writes.push_back({port, value, interrupt_flag_});
    if (port == 0x3C7) {
      read_index_ = value;
      read_component_ = 0;
    } else if (port == 0x3C8) {
      write_index_ = value;
      write_component_ = 0;
    } else if (port == 0x3C9) {
      dac[write_index_][write_component_] = value & 0x3F;
      if (++write_component_ == 3) {
        write_component_ = 0;
        write_index_ = static_cast<uint8_t>(write_index_ + 1);
      }
    }
  }
  uint16_t inWord(uint16_t port) override {
    return static_cast<uint16_t>(inByte(port) | (inByte(port + 1) << 8));
  }
  uint32_t inDword(uint16_t port) override {
    return inWord(port) | (uint32_t{inWord(port + 2)} << 16);
  }
  void outWord(uint16_t port, uint16_t value) override {
    outByte(port, static_cast<uint8_t>(value));
    outByte(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
  }
  void outDword(uint16_t port, uint32_t value) override {
    outWord(port, static_cast<uint16_t>(value));
    outWord(static_cast<uint16_t>(port + 2), static_cast<uint16_t>(value >> 16));
  }

  bool interruptFlag() const override { return interrupt_flag_; }
  void setInterruptFlag(bool enabled) override { interrupt_flag_ = enabled; }
  void interruptWindow() override {}

  // Nothing else exists on this machine.
  void softwareInterrupt(uint8_t, svga::CpuRegisters& regs) override {
    regs.flags |= svga::kCarryFlag;
  }
  bool simulateRealModeInterrupt(uint8_t, svga::RealModeCallStruct&) override { return false; }
  void callFar(svga::FarAddress, svga::CpuRegisters&) override {}
  bool callHostCode(const uint8_t*, svga::CpuRegisters&) override { return false; }
  svga::FarAddress registerHostRoutine(HostRoutine) override { return {}; }
  uint8_t* memoryBase() override { return nullptr; }
  uint8_t* hostAddress(uint32_t, svga::MemoryAccess) override { return nullptr; }
  bool linearAddress(const void*, uint32_t&) override { return false; }
  uint64_t clockTicks() override { return 0; }
  uint16_t programCodeSelector() const override { return 0; }
  uint16_t programDataSelector() const override { return 0; }

 private:
  uint8_t read_index_ = 0, read_component_ = 0;
  uint8_t write_index_ = 0, write_component_ = 0;
  bool interrupt_flag_ = true;
};

}  // namespace svga_test
