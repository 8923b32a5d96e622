// A recording stand-in for the PC: just enough DPMI host, DOS and memory to watch what
// the platform layer asks for, with switches to make single calls fail.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "svga/platform/machine.h"

namespace platform_test {

using svga::CpuRegisters;
using svga::RealModeCallStruct;

struct DpmiRequest {
  uint16_t function = 0;
  CpuRegisters regs;  // as the platform passed them
};

struct RealModeRequest {
  uint8_t vector = 0;
  RealModeCallStruct call;  // as the platform passed it
};

class FakeMachine final : public svga::Machine {
 public:
  static constexpr uint16_t kCodeSelector = 0x0170;
  static constexpr uint16_t kDataSelector = 0x0178;
  static constexpr uint32_t kMemorySize = 0x110000;
  // Where DPMI 0800h puts the one physical range above 1 MB that it maps.
  static constexpr uint32_t kMappedLinear = 0x80000000;
  static constexpr uint32_t kMappedSize = 0x10000;
  // DOS blocks are handed out upwards from this segment until kDosTopSegment.
  static constexpr uint16_t kDosFirstSegment = 0x2000;
  static constexpr uint16_t kDosTopSegment = 0xA000;

  FakeMachine();

  // Every INT 31h, in order, and the functions alone.
  std::vector<DpmiRequest> dpmi;
  std::vector<uint16_t> dpmiFunctions() const;
  // DPMI functions that return with carry set.
  std::set<uint16_t> failing;

  std::vector<RealModeRequest> real_mode;
  // Plays the real-mode side of 0300h: may read memory and change the structure.
  std::function<void(uint8_t vector, RealModeCallStruct& call)> on_real_mode;

  // DOS keyboard: INT 21h 08h takes from `keys`, 0Bh reports whether any are left, 0Ch
  // with AL = 0 empties them.
  std::deque<uint8_t> keys;
  std::vector<uint8_t> dos_functions;  // AH of every INT 21h from protected mode
  std::vector<uint16_t> ports_read;
  std::vector<std::pair<uint16_t, uint32_t>> ports_written;
  std::vector<uint8_t> software_vectors;  // every INT n other than 21h and 31h
  std::function<void(uint8_t vector, CpuRegisters& regs)> on_software_interrupt;

  struct Descriptor {
    uint32_t base = 0;
    uint32_t limit = 0;
    uint16_t rights = 0;
  };
  std::map<uint16_t, Descriptor> descriptors;
  std::vector<uint8_t> memory;
  std::vector<uint8_t> mapped;  // what 0800h maps at kMappedLinear
  int interrupt_windows = 0;

  // svga::Machine
  uint8_t inByte(uint16_t port) override;
  uint16_t inWord(uint16_t port) override;
  uint32_t inDword(uint16_t port) override;
  void outByte(uint16_t port, uint8_t value) override;
  void outWord(uint16_t port, uint16_t value) override;
  void outDword(uint16_t port, uint32_t value) override;
  void softwareInterrupt(uint8_t vector, CpuRegisters& regs) override;
  bool simulateRealModeInterrupt(uint8_t vector, RealModeCallStruct& call) override;
  void callFar(svga::FarAddress target, CpuRegisters& regs) override {}
  bool callHostCode(const uint8_t* code, CpuRegisters& regs) override { return false; }
  svga::FarAddress registerHostRoutine(HostRoutine routine) override { return {}; }
  uint8_t* memoryBase() override { return memory.data(); }
  uint8_t* hostAddress(uint32_t linear, svga::MemoryAccess access) override;
  bool linearAddress(const void* host, uint32_t& linear) override;
  bool interruptFlag() const override { return interrupt_flag_; }
  void setInterruptFlag(bool enabled) override;
  void interruptWindow() override { ++interrupt_windows; }
  uint64_t clockTicks() override { return 0; }
  uint16_t programCodeSelector() const override { return kCodeSelector; }
  uint16_t programDataSelector() const override { return kDataSelector; }

 private:
  void dpmiCall(CpuRegisters& regs);
  void dosCall(CpuRegisters& regs);

  bool interrupt_flag_ = true;
  uint16_t next_selector_ = 0x0200;
  uint16_t next_dos_segment_ = kDosFirstSegment;
  std::map<uint16_t, uint16_t> dos_blocks_;  // selector -> segment
};

}  // namespace platform_test
