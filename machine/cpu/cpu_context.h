// The processor state that machine code (the interpreter, BIOS and DOS services) works
// on, and small helpers for the 8- and 16-bit parts of the registers.
#pragma once

#include <cstdint>

#include "svga/platform/machine.h"

namespace vpc {

enum class CpuMode { real, protected_mode };

struct CpuContext {
  svga::CpuRegisters regs;
  uint16_t ip = 0;  // real mode only
  uint16_t sp = 0;  // real mode only
  CpuMode mode = CpuMode::real;
};

// Carry, parity, adjust, zero, sign and overflow: the flags a service returns.
inline constexpr uint32_t kStatusFlags = 0x08D5;
inline constexpr uint32_t kTrapFlag = 0x0100;
// Bit 1 of FLAGS always reads 1.
inline constexpr uint32_t kReservedFlag = 0x0002;

inline constexpr uint32_t RealModeLinear(uint16_t segment, uint32_t offset) {
  return uint32_t{segment} * 16 + (offset & 0xFFFF);
}

inline constexpr uint16_t Low16(uint32_t value) { return static_cast<uint16_t>(value); }
inline constexpr uint8_t Low8(uint32_t value) { return static_cast<uint8_t>(value); }
inline constexpr uint8_t High8(uint32_t value) { return static_cast<uint8_t>(value >> 8); }

inline void SetLow16(uint32_t& reg, uint16_t value) { reg = (reg & 0xFFFF0000u) | value; }
inline void SetLow8(uint32_t& reg, uint8_t value) { reg = (reg & 0xFFFFFF00u) | value; }
inline void SetHigh8(uint32_t& reg, uint8_t value) {
  reg = (reg & 0xFFFF00FFu) | (uint32_t{value} << 8);
}

inline void SetCarry(svga::CpuRegisters& regs) { regs.flags |= svga::kCarryFlag; }
inline void ClearCarry(svga::CpuRegisters& regs) { regs.flags &= ~svga::kCarryFlag; }
inline void SetZero(svga::CpuRegisters& regs) { regs.flags |= svga::kZeroFlag; }
inline void ClearZero(svga::CpuRegisters& regs) { regs.flags &= ~svga::kZeroFlag; }

// A failed DOS or DPMI call: carry set, the error code in AX.
inline void FailWith(svga::CpuRegisters& regs, uint16_t error) {
  SetLow16(regs.eax, error);
  SetCarry(regs);
}

}  // namespace vpc
