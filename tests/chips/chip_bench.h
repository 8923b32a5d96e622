// A machine for the chip code: one card on a VGA core, wired as the virtual PC wires it and
// left in text mode 03h, with every port access logged. Interrupt 10h goes to the card's
// own BIOS functions (a call it does not know returns unchanged, as a BIOS without the
// function does); tests may take over interrupts 10h and 31h.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "machine/cards/card.h"
#include "machine/clock.h"
#include "machine/memory/address_space.h"
#include "machine/memory/video_memory.h"
#include "machine/port_bus.h"
#include "machine/vga/vga_core.h"
#include "svga/platform/machine.h"

namespace chips_test {

enum class Access { read, write };

struct PortAccess {
  Access access;
  uint16_t port;
  uint8_t value;
  bool word;  // part of a 16-bit OUT (logged once, with the low port and the whole word)
  uint16_t word_value;
};

// Byte registers of some other device on the bus (another adapter's setup port, say).
class OtherDevice final : public vpc::PortDevice {
 public:
  std::map<uint16_t, uint8_t> registers;
  uint8_t readPort(uint16_t port) override { return registers[port]; }
  void writePort(uint16_t port, uint8_t value) override { registers[port] = value; }
};

class ChipBench final : public svga::Machine {
 public:
  ChipBench(std::unique_ptr<vpc::Card> card, uint32_t vram_kb);

  // Puts another device's register at `port` (it answers reads and keeps writes).
  void addOtherDevice(uint16_t port, uint8_t value);

  std::vector<PortAccess> log;
  std::function<void(svga::RealModeCallStruct&)> on_video_interrupt;
  std::function<void(svga::CpuRegisters&)> on_dpmi_interrupt;
  std::vector<svga::RealModeCallStruct> video_calls;  // as the library passed them

  vpc::Card& card() { return *card_; }
  vpc::VgaCore& core() { return core_; }
  vpc::PortBus& bus() { return bus_; }
  OtherDevice& other() { return other_; }

  // svga::Machine
  uint8_t inByte(uint16_t port) override;
  uint16_t inWord(uint16_t port) override;
  uint32_t inDword(uint16_t port) override;
  void outByte(uint16_t port, uint8_t value) override;
  void outWord(uint16_t port, uint16_t value) override;
  void outDword(uint16_t port, uint32_t value) override;
  void softwareInterrupt(uint8_t vector, svga::CpuRegisters& regs) override;
  bool simulateRealModeInterrupt(uint8_t vector, svga::RealModeCallStruct& call) override;
  void callFar(svga::FarAddress target, svga::CpuRegisters& regs) override {}
  bool callHostCode(const uint8_t* code, svga::CpuRegisters& regs) override { return false; }
  svga::FarAddress registerHostRoutine(HostRoutine routine) override { return {}; }
  uint8_t* memoryBase() override { return memory_.base(); }
  uint8_t* hostAddress(uint32_t linear, svga::MemoryAccess access) override {
    return memory_.hostAddress(linear, access);
  }
  bool linearAddress(const void* host, uint32_t& linear) override {
    return memory_.linearAddress(host, linear);
  }
  bool interruptFlag() const override { return interrupt_flag_; }
  void setInterruptFlag(bool enabled) override { interrupt_flag_ = enabled; }
  void interruptWindow() override {}
  uint64_t clockTicks() override { return clock_.ticks(); }
  uint16_t programCodeSelector() const override { return 0x0170; }
  uint16_t programDataSelector() const override { return 0x0178; }

 private:
  vpc::VideoMemory video_memory_;
  std::unique_ptr<vpc::Card> card_;
  vpc::AddressSpace memory_;
  vpc::Clock clock_{vpc::ClockMode::virtual_time};
  vpc::VgaCore core_;
  vpc::PortBus bus_;
  OtherDevice other_;
  bool interrupt_flag_ = true;
};

}  // namespace chips_test
