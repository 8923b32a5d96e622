// A machine whose I/O ports answer from fuzz input and everything else from a virtual PC
// (memory and its ROM, interrupts, DPMI, the clock). Every register, direct or behind an
// index/data pair, starts with a value and a mask of writable bits taken from the input
// when first touched; writes keep the read-only bits; a register may instead be a status
// register whose every read is the next input byte. It records what a probe wrote, so that
// the probe contract (every register touched holds its old value afterwards) is checked
// on registers no real chip has. Port accesses advance the clock and are counted: a probe
// that waits without end is stopped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "machine/virtual_pc.h"

namespace fuzzing {

struct BusRegister {
  uint8_t value = 0;
  uint8_t writable = 0;
  bool status = false;  // reads are input bytes, writes are lost
  bool written = false;
  uint8_t before = 0;
};

class RegisterBus final : public svga::Machine {
 public:
  static constexpr uint64_t kMostAccesses = 4'000'000;

  RegisterBus(vpc::VirtualPc& pc, std::span<const uint8_t> input) : pc_(pc), input_(input) {}

  uint8_t inByte(uint16_t port) override;
  uint16_t inWord(uint16_t port) override;
  uint32_t inDword(uint16_t port) override;
  void outByte(uint16_t port, uint8_t value) override;
  void outWord(uint16_t port, uint16_t value) override;
  void outDword(uint16_t port, uint32_t value) override;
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
  // About one microsecond (1.19 PIT ticks) per port access, as on the ISA bus.
  uint64_t clockTicks() override { return pc_.clockTicks() + accesses_ * 6 / 5; }
  uint16_t programCodeSelector() const override { return pc_.programCodeSelector(); }
  uint16_t programDataSelector() const override { return pc_.programDataSelector(); }

  // The registers touched so far, by name ("SR06", "port 3C3", ...).
  const std::map<std::string, BusRegister>& registers() const { return registers_; }
  uint64_t accesses() const { return accesses_; }

 private:
  uint8_t nextInput();
  BusRegister& reg(const std::string& name);
  // The register a data port reaches now, or a direct one.
  std::string nameOf(uint16_t port);
  void count();

  vpc::VirtualPc& pc_;
  std::span<const uint8_t> input_;
  size_t at_ = 0;
  uint64_t accesses_ = 0;
  std::map<std::string, BusRegister> registers_;
  std::map<uint16_t, uint8_t> index_of_pair_;
  std::map<uint16_t, uint8_t> index_mask_of_pair_;
};

}  // namespace fuzzing
