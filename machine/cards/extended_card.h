// The common frame of the SVGA chip models: a VGA core extended by register files with
// lock gates, a video memory size, a ROM image and the index widths of the chip.
//
// A family model defines its registers, says which gates its unlock keys open, handles the
// registers whose behaviour is more than storage (keys, ID registers that are computed)
// and says how its bank and display-start bits act.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "machine/cards/card.h"
#include "machine/cards/extension_registers.h"

namespace vpc {

struct IndexWidths {
  uint8_t sequencer = 0x07;
  uint8_t graphics = 0x0F;
  uint8_t crtc = 0x1F;
};

class ExtendedCard : public Card {
 public:
  ExtendedCard(uint32_t vram_kb, IndexWidths widths);

  void reset() override;
  bool readIndexed(VgaUnit unit, uint8_t index, uint8_t& value) override;
  bool writeIndexed(VgaUnit unit, uint8_t index, uint8_t value) override;
  uint8_t indexMask(VgaUnit unit) const override;
  std::span<const uint8_t> romImage() const override { return rom_; }

  uint32_t vramKb() const { return vram_kb_; }

  // Machine-side access to the chip's extension registers (the BIOS model, tests).
  uint8_t extensionRegister(VgaUnit unit, uint8_t index) const;
  void setExtensionRegister(VgaUnit unit, uint8_t index, uint8_t value);

 protected:
  // Registers that are more than storage; checked before the register files.
  virtual bool readSpecial(VgaUnit unit, uint8_t index, uint8_t& value) { return false; }
  virtual bool writeSpecial(VgaUnit unit, uint8_t index, uint8_t value) { return false; }
  // Bit g set: the registers of gate g accept writes now.
  virtual uint32_t openGates() const = 0;
  // After every claimed write, to recompute what depends on it.
  virtual void registerWritten(VgaUnit unit, uint8_t index) {}
  // Power-on state beyond the register files' reset values (keys, strap-derived values).
  virtual void resetChip() {}

  void windowMapChanged();
  // Machine-side read-modify-write of the bits in `mask` (the BIOS model): every bit the
  // chip implements, whatever its keys; read-only bits (IDs, straps) keep their value. An
  // index the chip does not decode is left alone.
  void updateExtensionBits(VgaUnit unit, uint8_t index, uint8_t mask, uint8_t bits);

  ChipRegisterFiles registers_;
  std::vector<uint8_t> rom_;

 private:
  uint32_t vram_kb_;
  IndexWidths widths_;
};

// The entry of a chip's clock table (its crystals or clock chip, in the order the clock
// select bits count them) nearest to `hz`: what a BIOS picks for a mode's dot clock.
uint32_t NearestClockIndex(std::span<const uint32_t> clocks_hz, uint32_t hz);

}  // namespace vpc
