// Building blocks of the chip bank and display-start routines.
//
// Most chips select a bank by writing the bank number into one indexed register, or the
// same number into two; the chips differ only in which register and how many bits it
// keeps. Such a routine is named by its registers, as data:
//
//   SelectBanks<BankRegister{RegisterFile::graphics, 0x09}>          one register
//   SelectBanks<kFirst, kSecond>                                      both, in that order
//
// Each write is one 16-bit OUT (index in the low byte, data in the high byte), the way the
// routines sit in every pixel loop. CRTC registers are reached at 3D4h: the bank and
// display-start routines always run in a colour mode.
#pragma once

#include <cstdint>

#include "svga/chips/chip_identity.h"
#include "svga/platform/interrupts.h"
#include "svga/platform/ports.h"

namespace svga {

enum class RegisterFile : uint8_t {
  sequencer,  // 3C4h/3C5h
  graphics,   // 3CEh/3CFh
  crtc,       // 3D4h/3D5h
  extension,  // the vendor file at ExtPort/ExtPort + 1
  oak,        // the Oak file at 3DEh/3DFh
};

inline uint16_t IndexPortOf(RegisterFile file) {
  switch (file) {
    case RegisterFile::sequencer: return 0x3C4;
    case RegisterFile::graphics: return 0x3CE;
    case RegisterFile::crtc: return 0x3D4;
    case RegisterFile::oak: return 0x3DE;
    case RegisterFile::extension: break;
  }
  return static_cast<uint16_t>(chip_identity.ExtPort);
}

inline void WriteRegister(RegisterFile file, uint8_t index, uint32_t value) {
  OutWord(IndexPortOf(file), static_cast<uint16_t>(index | (value & 0xFF) << 8));
}

inline uint8_t ReadRegister(RegisterFile file, uint8_t index) {
  const uint16_t port = IndexPortOf(file);
  OutByte(port, index);
  return InByte(static_cast<uint16_t>(port + 1));
}

// A bank register that takes the bank number whole; `mask` keeps the bits the routine
// writes (the others are written as 0).
struct BankRegister {
  RegisterFile file = RegisterFile::graphics;
  uint8_t index = 0;
  uint8_t mask = 0xFF;
};

template <BankRegister... registers>
void SelectBanks(int32_t bank) {
  (WriteRegister(registers.file, registers.index, static_cast<uint32_t>(bank) & registers.mask),
   ...);
}

// new = (shadow & ~mask) | (bits & mask): a field assignment from a shadow copy.
inline uint8_t WithField(uint8_t shadow, uint8_t mask, uint32_t bits) {
  return static_cast<uint8_t>((shadow & ~mask) | (bits & mask));
}

// Bit `from` of `value` moved to bit `to`.
inline uint32_t BitTo(uint32_t value, int from, int to) { return ((value >> from) & 1u) << to; }

// A bank register on a port of its own (Avance Logic, RealTek and Primus 3D6h/3D7h,
// Trident 3D8h/3D9h): one byte OUT of the bank number, `mask` keeping the bits written.
struct BankPort {
  uint16_t port = 0;
  uint8_t mask = 0xFF;
};

template <BankPort... ports>
void SelectBankPorts(int32_t bank) {
  (OutByte(ports.port, static_cast<uint8_t>(static_cast<uint32_t>(bank) & ports.mask)), ...);
}

}  // namespace svga
