// Host functions that machine code reaches through a callback instruction.
//
// Encoding: 0Fh 0Bh followed by the 16-bit callback number, low byte first. 0Fh 0Bh is
// UD2, an instruction every x86 refuses, so the bytes cannot be mistaken for code a real
// processor would run. The BIOS and DOS stubs in segment F000h are such an instruction
// followed by IRET; the VESA protected-mode table holds them too (`callHostCode`).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "machine/cpu/cpu_context.h"

namespace vpc {

inline constexpr uint8_t kCallbackPrefix = 0x0F;
inline constexpr uint8_t kCallbackOpcode = 0x0B;
inline constexpr uint32_t kCallbackSize = 4;

// Where a callback leaves the status flags (carry, zero, ...) it returns.
enum class CallbackReturn {
  // In the registers only: code that returns with RETF or RET, or that changes no flags.
  registers,
  // Also in the FLAGS image of the interrupt frame on the stack, so that the IRET after
  // the callback hands them to the caller (as BIOS code ending in RETF 2 would).
  interrupt_frame,
};

using Callback = std::function<void(CpuContext&)>;

std::array<uint8_t, kCallbackSize> EncodeCallback(uint16_t number);
// The callback number of the instruction at `code`, if the bytes are one.
std::optional<uint16_t> DecodeCallback(const uint8_t* code);

class CallbackRegistry {
 public:
  struct Entry {
    Callback routine;
    CallbackReturn returns;
  };

  uint16_t add(Callback routine, CallbackReturn returns);
  // nullptr for a number nobody registered. Entries stay where they are while more are
  // added, so a callback may register others while it runs.
  const Entry* find(uint16_t number) const;
  size_t size() const { return entries_.size(); }

 private:
  std::deque<Entry> entries_;
};

}  // namespace vpc
