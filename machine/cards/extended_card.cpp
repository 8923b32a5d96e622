/*
 * Routes indexed accesses first to the model's special handlers, then to the register files, and
 * reports whether the card claimed the index. Claimed port writes, machine-side sets and bit
 * updates of decoded registers end in registerWritten, where a model refreshes what depends on the
 * register.
 */
#include "machine/cards/extended_card.h"

#include <cstdlib>

#include "machine/vga/vga_core.h"

namespace vpc {

ExtendedCard::ExtendedCard(uint32_t vram_kb, IndexWidths widths)
    : vram_kb_(vram_kb), widths_(widths) {}

void ExtendedCard::reset() {
  registers_.reset();
  resetChip();
}

bool ExtendedCard::readIndexed(VgaUnit unit, uint8_t index, uint8_t& value) {
  if (readSpecial(unit, index, value)) return true;
  return registers_.claimRead(unit, index, value);
}

bool ExtendedCard::writeIndexed(VgaUnit unit, uint8_t index, uint8_t value) {
  bool claimed = writeSpecial(unit, index, value);
  if (!claimed) claimed = registers_.claimWrite(unit, index, value, openGates());
  // A write dropped by a closed gate still counts as claimed, so this hook can run with the value
  // unchanged.
  if (claimed) registerWritten(unit, index);
  return claimed;
}

uint8_t ExtendedCard::indexMask(VgaUnit unit) const {
  switch (unit) {
    case VgaUnit::sequencer: return widths_.sequencer;
    case VgaUnit::graphics: return widths_.graphics;
    case VgaUnit::crtc: return widths_.crtc;
    case VgaUnit::attribute: break;
  }
  return 0x1F;
}

uint8_t ExtendedCard::extensionRegister(VgaUnit unit, uint8_t index) const {
  return registers_.unit(unit).value(index);
}

void ExtendedCard::setExtensionRegister(VgaUnit unit, uint8_t index, uint8_t value) {
  registers_.unit(unit).set(index, value);
  registerWritten(unit, index);
}

void ExtendedCard::updateExtensionBits(VgaUnit unit, uint8_t index, uint8_t mask, uint8_t bits) {
  ExtensionRegisterFile& file = registers_.unit(unit);
  if (!file.decodes(index)) return;
  // ~0u opens all gates, but the write mask still applies, unlike in setExtensionRegister.
  file.write(index, static_cast<uint8_t>((file.value(index) & ~mask) | (bits & mask)), ~0u);
  registerWritten(unit, index);
}

void ExtendedCard::windowMapChanged() {
  if (core_ != nullptr) core_->windowMapChanged();
}

uint32_t NearestClockIndex(std::span<const uint32_t> clocks_hz, uint32_t hz) {
  uint32_t best = 0;
  for (uint32_t index = 1; index < clocks_hz.size(); ++index) {
    // Signed 64-bit differences cannot wrap. A tie keeps the lower index, and an empty table gives
    // 0.
    if (std::llabs(int64_t(clocks_hz[index]) - int64_t(hz)) <
        std::llabs(int64_t(clocks_hz[best]) - int64_t(hz))) {
      best = index;
    }
  }
  return best;
}

}  // namespace vpc
