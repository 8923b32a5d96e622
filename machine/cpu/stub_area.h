// The code the machine places in the system BIOS segment F000h: callback stubs and the
// few instructions around them. Placed once at power-on, in order, never freed.
#pragma once

#include <cstdint>
#include <span>

#include "machine/cpu/cpu_context.h"
#include "machine/memory/address_space.h"

namespace vpc {

inline constexpr uint16_t kBiosSegment = 0xF000;

class StubArea {
 public:
  // Code goes to F000:first up to (not including) F000:end.
  StubArea(AddressSpace& memory, uint16_t first, uint16_t end)
      : memory_(memory), next_(first), end_(end) {}

  // Copies `code` and returns its offset in segment F000h.
  uint16_t place(std::span<const uint8_t> code);
  // The callback followed by IRET: an interrupt service.
  uint16_t placeInterruptService(uint16_t callback);
  // The callback followed by RETF: a far-callable routine.
  uint16_t placeFarRoutine(uint16_t callback);

 private:
  AddressSpace& memory_;
  uint32_t next_;
  uint32_t end_;
};

}  // namespace vpc
