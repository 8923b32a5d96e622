/*
 * Keeps a chip's extension registers in parallel 256-entry tables of value, reset value, write
 * mask and gate, indexed by register number. An index must be defined first, since writes and sets
 * to an undefined one change nothing. ChipRegisterFiles picks the file for a VGA unit and forwards
 * claims to it.
 */
#include "machine/cards/extension_registers.h"

namespace vpc {

void ExtensionRegisterFile::define(const RegisterDefinition& definition) {
  const uint8_t index = definition.index;
  // Defining an index again replaces its earlier definition.
  decoded_[index] = true;
  reset_values_[index] = definition.reset_value;
  values_[index] = definition.reset_value;
  write_masks_[index] = definition.write_mask;
  gates_[index] = definition.gate;
}

void ExtensionRegisterFile::define(std::initializer_list<RegisterDefinition> definitions) {
  for (const RegisterDefinition& definition : definitions) define(definition);
}

bool ExtensionRegisterFile::write(uint8_t index, uint8_t value, uint32_t open_gates) {
  if (!decoded_[index]) return false;
  // Tests the mask bit numbered by the register's gate, so gate numbers must stay below 32. A
  // closed gate drops the value but returns true: the index is still the chip's.
  if (((open_gates | kAlwaysOpen) >> gates_[index] & 1) == 0) return true;
  const uint8_t mask = write_masks_[index];
  values_[index] = static_cast<uint8_t>((values_[index] & ~mask) | (value & mask));
  return true;
}

void ExtensionRegisterFile::set(uint8_t index, uint8_t value) {
  if (decoded_[index]) values_[index] = value;
}

// Definitions, masks and gates survive a reset.
void ExtensionRegisterFile::reset() { values_ = reset_values_; }

ExtensionRegisterFile& ChipRegisterFiles::unit(VgaUnit unit) {
  switch (unit) {
    case VgaUnit::sequencer: return sequencer_;
    case VgaUnit::graphics: return graphics_;
    case VgaUnit::crtc: return crtc_;
    case VgaUnit::attribute: break;
  }
  return unused_;
}

const ExtensionRegisterFile& ChipRegisterFiles::unit(VgaUnit unit) const {
  return const_cast<ChipRegisterFiles*>(this)->unit(unit);
}

bool ChipRegisterFiles::claimRead(VgaUnit unit, uint8_t index, uint8_t& value) const {
  const ExtensionRegisterFile& file = this->unit(unit);
  if (!file.decodes(index)) return false;
  value = file.value(index);
  return true;
}

bool ChipRegisterFiles::claimWrite(VgaUnit unit, uint8_t index, uint8_t value,
                                   uint32_t open_gates) {
  return this->unit(unit).write(index, value, open_gates);
}

void ChipRegisterFiles::reset() {
  sequencer_.reset();
  graphics_.reset();
  crtc_.reset();
}

}  // namespace vpc
