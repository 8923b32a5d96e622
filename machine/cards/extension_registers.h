// A chip's own registers in one index space: the extension indexes of a VGA unit, or a
// vendor index/data pair such as the Chips & Technologies XR file.
//
// Each register that the chip decodes has a power-on value, a write mask (the bits a port
// write changes; the others are straps, ID or status bits that keep their value) and a
// lock gate. A port write reaches a gated register only while the chip has that gate open
// (its unlock key is in place); reads return the register whatever the lock state, which is
// how the chips modelled here behave. An index the chip does not decode is left to the VGA
// core, which reads it as 00h and ignores writes, as the VGA does.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <initializer_list>

#include "machine/cards/card.h"

namespace vpc {

// What a port nobody drives reads on the ISA bus.
inline constexpr uint8_t kFloatingBus = 0xFF;

// Gate numbers are bit numbers of the open-gate mask a card passes with each write.
// Gate 0 is always open.
inline constexpr uint8_t kUngated = 0;
inline constexpr uint32_t kAlwaysOpen = 1u << kUngated;

struct RegisterDefinition {
  uint8_t index = 0;
  uint8_t reset_value = 0;
  uint8_t write_mask = 0xFF;
  uint8_t gate = kUngated;
};

class ExtensionRegisterFile {
 public:
  void define(const RegisterDefinition& definition);
  void define(std::initializer_list<RegisterDefinition> definitions);

  bool decodes(uint8_t index) const { return decoded_[index]; }
  // The register's value for the chip's own logic and for port reads (0 for an index it does
  // not decode).
  uint8_t value(uint8_t index) const { return decoded_[index] ? values_[index] : 0; }
  bool bit(uint8_t index, int bit_number) const { return (value(index) >> bit_number) & 1; }
  // A port write: masked, and dropped while the register's gate is closed. False when the
  // index is not decoded.
  bool write(uint8_t index, uint8_t value, uint32_t open_gates);
  // Machine-side setter (straps, the BIOS model, the chip's own status bits): every bit.
  void set(uint8_t index, uint8_t value);
  // Power-on values.
  void reset();

 private:
  std::array<uint8_t, 256> values_{};
  std::array<uint8_t, 256> reset_values_{};
  std::array<uint8_t, 256> write_masks_{};
  std::array<uint8_t, 256> gates_{};
  std::bitset<256> decoded_;
};

// The extension register files of the three indexed VGA units that chips extend. An index a
// file defines is the chip's (a file may take over a standard VGA register too); every
// other index is left to the VGA core.
class ChipRegisterFiles {
 public:
  ExtensionRegisterFile& unit(VgaUnit unit);
  const ExtensionRegisterFile& unit(VgaUnit unit) const;

  // Card::readIndexed / writeIndexed: true when the chip decodes the index.
  bool claimRead(VgaUnit unit, uint8_t index, uint8_t& value) const;
  bool claimWrite(VgaUnit unit, uint8_t index, uint8_t value, uint32_t open_gates);

  void reset();

 private:
  ExtensionRegisterFile sequencer_;
  ExtensionRegisterFile graphics_;
  ExtensionRegisterFile crtc_;
  ExtensionRegisterFile unused_;  // the attribute controller: chips here do not extend it
};

}  // namespace vpc
