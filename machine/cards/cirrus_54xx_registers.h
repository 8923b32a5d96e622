// The register map of the Cirrus Logic GD-54xx / GD-62x5 family: which extension indexes
// each variant decodes, their power-on values and the bits that stick. The behaviour
// (keys, banks, display bits, the BIOS's mode set) is in cirrus_54xx.cpp.
#pragma once

#include <cstdint>

#include "machine/cards/cirrus_54xx.h"
#include "machine/cards/extension_registers.h"

namespace vpc::cirrus54 {

// Every extension register sits behind the SR06 key.
inline constexpr uint8_t kExtensionsGate = 1;

inline constexpr uint8_t kSr06Unlock = 0x06;
inline constexpr uint8_t kSr07ExtendedMode = 0x07;
inline constexpr uint8_t kSr0AScratch = 0x0A;
inline constexpr uint8_t kSr0BNumerator0 = 0x0B;  // VCLK0-3 numerators SR0B-SR0E
inline constexpr uint8_t kSr0FDramControl = 0x0F;
inline constexpr uint8_t kSr1BDenominator0 = 0x1B;  // VCLK0-3 denominators SR1B-SR1E
inline constexpr uint8_t kGr09Offset0 = 0x09;
inline constexpr uint8_t kGr0AOffset1 = 0x0A;
inline constexpr uint8_t kGr0BModeExtensions = 0x0B;
inline constexpr uint8_t kGr31BltStartStatus = 0x31;
inline constexpr uint8_t kCr1BExtendedDisplay = 0x1B;
inline constexpr uint8_t kCr1DOverlay = 0x1D;
inline constexpr uint8_t kCr24AttributeFlipFlop = 0x24;
inline constexpr uint8_t kCr26AttributeIndex = 0x26;
inline constexpr uint8_t kCr27Id = 0x27;

// GR0B: bit 0 enables offset register 1 (two 32 KB windows), bit 5 the 16 KB granularity.
inline constexpr uint8_t kDualPaging = 0x01;
inline constexpr uint8_t kGranularity16k = 0x20;
// SR0F bits 3, 4 and 7: DRAM organisation straps.
inline constexpr uint8_t kDramStrapBits = 0x98;
// GR31: bit 1 starts a BitBLT, bit 0 (and bit 3 on the GD-5436) report it running.
inline constexpr uint8_t kBltStart = 0x02;
// GR05 bit 2: write-mode bit 2, for the extended write modes 4 and 5.
inline constexpr uint8_t kWriteModeBit2 = 0x04;

// Defines the variant's extension registers in `registers`.
void DefineRegisters(ChipRegisterFiles& registers, const Cirrus54Variant& variant);

}  // namespace vpc::cirrus54
