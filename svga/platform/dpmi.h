// DPMI host calls through interrupt 31h, for the platform's own use.
#pragma once

#include <cstdint>

#include "svga/platform/machine.h"

namespace svga {

// DPMI function numbers the platform issues.
inline constexpr uint16_t kDpmiAllocateDescriptors = 0x0000;  ///< allocate LDT descriptors
inline constexpr uint16_t kDpmiFreeDescriptor = 0x0001;       ///< free an LDT descriptor
inline constexpr uint16_t kDpmiGetSegmentBase = 0x0006;       ///< get a segment's base address
inline constexpr uint16_t kDpmiSetSegmentBase = 0x0007;       ///< set a segment's base address
inline constexpr uint16_t kDpmiSetSegmentLimit = 0x0008;      ///< set a segment's limit
inline constexpr uint16_t kDpmiSetAccessRights = 0x0009;      ///< set a descriptor's access rights
inline constexpr uint16_t kDpmiAllocateDosMemory = 0x0100;    ///< allocate conventional memory
inline constexpr uint16_t kDpmiFreeDosMemory = 0x0101;        ///< free conventional memory
/// Simulate a real-mode interrupt.
inline constexpr uint16_t kDpmiSimulateRealModeInterrupt = 0x0300;
inline constexpr uint16_t kDpmiLockLinearRegion = 0x0600;    ///< lock a linear region
inline constexpr uint16_t kDpmiUnlockLinearRegion = 0x0601;  ///< unlock a linear region
inline constexpr uint16_t kDpmiGetRealModeVector = 0x0200;   ///< get a real-mode interrupt vector
inline constexpr uint16_t kDpmiMapPhysicalAddress = 0x0800;  ///< map a physical address range

/// The high 16 bits of a 32-bit value.
inline constexpr uint16_t HighWord(uint32_t value) { return static_cast<uint16_t>(value >> 16); }
/// The low 16 bits of a 32-bit value.
inline constexpr uint16_t LowWord(uint32_t value) { return static_cast<uint16_t>(value); }
/// A 32-bit value from two 16-bit halves.
inline constexpr uint32_t JoinWords(uint32_t high, uint32_t low) {
  return ((high & 0xFFFF) << 16) | (low & 0xFFFF);
}

/// Registers with the program's own segment registers loaded, everything else zero.
CpuRegisters ProgramRegisters();

/// INT 31h with `regs` (AX = function). True when the host returned with carry clear.
bool CallDpmi(CpuRegisters& regs);

/// DPMI 0200h: the real-mode vector of interrupt `interrupt_number` (0:0 when the host
/// refuses).
void getRealModeVector(int interrupt_number, uint16_t& segment, uint16_t& offset);

/// DPMI 0800h: BX:CX = physical address, SI:DI = size; the PC linear address in BX:CX.
bool DpmiMapPhysical(uint32_t physical, uint32_t size, uint32_t& linear);

}  // namespace svga
