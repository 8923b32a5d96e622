// Helpers for tests that drive a whole VirtualPc: building one, DPMI and DOS calls in
// protected mode, real-mode interrupts, and a scripted MachineHost.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "machine/machine_host.h"
#include "machine/memory/address_space.h"
#include "machine/virtual_pc.h"

namespace vpc::testing {

inline std::unique_ptr<VirtualPc> MakePc(ClockMode clock = ClockMode::virtual_time) {
  std::string error;
  MachineConfig config;
  config.clock = clock;
  std::unique_ptr<VirtualPc> pc = VirtualPc::Create(config, error);
  EXPECT_NE(pc, nullptr) << error;
  return pc;
}

// Registers as the program has them: its own selectors, everything else zero.
inline svga::CpuRegisters ProgramRegisters(VirtualPc& pc, uint32_t eax = 0) {
  svga::CpuRegisters regs;
  regs.eax = eax;
  regs.cs = pc.programCodeSelector();
  regs.ds = regs.es = regs.ss = pc.programDataSelector();
  return regs;
}

inline bool Carry(const svga::CpuRegisters& regs) { return (regs.flags & svga::kCarryFlag) != 0; }

// INT 31h; the registers afterwards.
inline svga::CpuRegisters Dpmi(VirtualPc& pc, svga::CpuRegisters regs) {
  pc.softwareInterrupt(0x31, regs);
  return regs;
}

// INT 21h in protected mode, through the extender.
inline svga::CpuRegisters Dos(VirtualPc& pc, svga::CpuRegisters regs) {
  pc.softwareInterrupt(0x21, regs);
  return regs;
}

// A real-mode interrupt through DPMI 0300h with the host's stack.
inline svga::RealModeCallStruct RealModeInt(VirtualPc& pc, uint8_t vector,
                                            svga::RealModeCallStruct call) {
  EXPECT_TRUE(pc.simulateRealModeInterrupt(vector, call));
  return call;
}

struct DosBlock {
  uint16_t segment = 0;
  uint16_t selector = 0;
};

inline DosBlock AllocateDosBlock(VirtualPc& pc, uint16_t paragraphs) {
  svga::CpuRegisters regs = ProgramRegisters(pc, 0x0100);
  regs.ebx = paragraphs;
  regs = Dpmi(pc, regs);
  EXPECT_FALSE(Carry(regs));
  return {static_cast<uint16_t>(regs.eax), static_cast<uint16_t>(regs.edx)};
}

inline void WriteBytes(VirtualPc& pc, uint32_t linear, std::initializer_list<uint8_t> bytes) {
  for (uint8_t byte : bytes) pc.memory().writeByte(linear++, byte);
}

inline void WriteString(VirtualPc& pc, uint32_t linear, const std::string& text) {
  for (char c : text) pc.memory().writeByte(linear++, static_cast<uint8_t>(c));
  pc.memory().writeByte(linear, 0);
}

// A host that hands over scripted keys, one per wait, and counts what it was asked.
class ScriptedHost : public MachineHost {
 public:
  explicit ScriptedHost(std::deque<KeyStroke> keys = {}) : keys_(std::move(keys)) {}

  void waitForKey(VirtualPc& pc) override {
    ++waits;
    if (keys_.empty()) return;  // a host that has nothing more to give
    pc.pushKey(keys_.front());
    keys_.pop_front();
  }
  void poll(VirtualPc& pc) override {
    ++polls;
    if (!poll_keys.empty()) {
      pc.pushKey(poll_keys.front());
      poll_keys.pop_front();
    }
  }

  int waits = 0;
  int polls = 0;
  std::deque<KeyStroke> poll_keys;

 private:
  std::deque<KeyStroke> keys_;
};

}  // namespace vpc::testing
