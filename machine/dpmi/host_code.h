// The machine's code segment: far addresses that stand for host code.
//
// Offsets below 1000h are the default protected-mode interrupt entries, one per vector
// every 16 bytes: calling one reflects the interrupt (or, for 21h and 31h, serves it as
// the extender and the DPMI host). From 1000h on, every 16 bytes is a host routine the
// program registered. Nothing is stored at these addresses; `callFar` recognises them.
#pragma once

#include <cstdint>
#include <vector>

#include "svga/platform/machine.h"

namespace vpc {

class HostCode {
 public:
  static constexpr uint32_t kEntrySize = 16;
  static constexpr uint32_t kRoutinesOffset = 0x1000;

  explicit HostCode(uint16_t selector) : selector_(selector) {}

  uint16_t selector() const { return selector_; }
  svga::FarAddress interruptEntry(uint8_t vector) const {
    return {selector_, uint32_t{vector} * kEntrySize};
  }
  // The same routine registered twice keeps its first address.
  svga::FarAddress add(svga::Machine::HostRoutine routine);

  enum class Kind { none, interrupt_entry, routine };
  struct Target {
    Kind kind = Kind::none;
    uint8_t vector = 0;
    svga::Machine::HostRoutine routine = nullptr;
  };
  Target find(svga::FarAddress address) const;

 private:
  uint16_t selector_;
  std::vector<svga::Machine::HostRoutine> routines_;
};

// The protected-mode interrupt vectors (DOS 25h/35h through the extender, DPMI 0204h/0205h).
class ProtectedModeVectors {
 public:
  explicit ProtectedModeVectors(const HostCode& code) { reset(code); }
  void reset(const HostCode& code) {
    for (int vector = 0; vector < 256; ++vector)
      vectors_[vector] = code.interruptEntry(static_cast<uint8_t>(vector));
  }
  svga::FarAddress get(uint8_t vector) const { return vectors_[vector]; }
  void set(uint8_t vector, svga::FarAddress handler) { vectors_[vector] = handler; }

 private:
  svga::FarAddress vectors_[256];
};

}  // namespace vpc
