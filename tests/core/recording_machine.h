// A machine for the graphics-state tests: it keeps the interrupt flag, notes the view at
// every change of the flag, logs port writes and answers port reads from a script.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "svga/core/geometry.h"
#include "svga/platform/machine.h"
#include "svga/view/view.h"

namespace svga::test_support {

// Apart from the flag, the port log and the script, calls answer as if nothing were there: wide
// reads give all ones, and address lookups and host calls fail. Code that needs more from the
// machine cannot be tested with it.
class RecordingMachine : public Machine {
 public:
  struct FlagChange {
    bool enabled;
    Box view;  // the view when the flag changed
  };
  struct PortWrite {
    uint16_t port;
    uint8_t value;
  };

  std::vector<FlagChange> flag_changes;
  std::vector<PortWrite> port_writes;
  // Bytes are handed out in order whichever port is read, so the script must follow the order of
  // the reads. Once it is empty, reads give 0xFF.
  std::deque<uint8_t> port_reads;
  bool interrupt_flag = true;

  uint8_t inByte(uint16_t) override {
    if (port_reads.empty()) return 0xFF;
    const uint8_t value = port_reads.front();
    port_reads.pop_front();
    return value;
  }
  uint16_t inWord(uint16_t) override { return 0xFFFF; }
  uint32_t inDword(uint16_t) override { return 0xFFFFFFFF; }
  // Only byte writes are logged; word and double-word writes are dropped without trace.
  void outByte(uint16_t port, uint8_t value) override { port_writes.push_back({port, value}); }
  void outWord(uint16_t, uint16_t) override {}
  void outDword(uint16_t, uint32_t) override {}

  // A set carry flag is the usual DOS and BIOS sign of failure.
  void softwareInterrupt(uint8_t, CpuRegisters& regs) override { regs.flags |= kCarryFlag; }
  bool simulateRealModeInterrupt(uint8_t, RealModeCallStruct&) override { return false; }
  void callFar(FarAddress, CpuRegisters&) override {}
  bool callHostCode(const uint8_t*, CpuRegisters&) override { return false; }
  FarAddress registerHostRoutine(HostRoutine) override { return {}; }

  uint8_t* memoryBase() override { return memory_; }
  uint8_t* hostAddress(uint32_t, MemoryAccess) override { return nullptr; }
  bool linearAddress(const void*, uint32_t&) override { return false; }

  bool interruptFlag() const override { return interrupt_flag; }
  // Each call is logged, even one that leaves the flag as it was. The view is taken at that
  // moment, so code that disables, writes and enables logs the old view first and then the new
  // one.
  void setInterruptFlag(bool enabled) override {
    interrupt_flag = enabled;
    flag_changes.push_back({enabled, CurrentView()});
  }
  void interruptWindow() override {}
  uint64_t clockTicks() override { return 0; }
  uint16_t programCodeSelector() const override { return 0x08; }
  uint16_t programDataSelector() const override { return 0x10; }

 private:
  uint8_t memory_[16] = {};
};

}  // namespace svga::test_support
