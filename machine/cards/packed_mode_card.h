// The part of a VESA mode set, display start and line length that the chips of one kind
// share: a packed 256-colour mode the chip turns on with its own bits, a start address of
// CR0C/CR0D with extension bits above bit 15 that may count other units than the CRTC
// does, and the line length in CR13 alone.
#pragma once

#include <cstdint>
#include <span>

#include "machine/cards/extended_card.h"

namespace vpc {

class PackedModeCard : public ExtendedCard {
 public:
  using ExtendedCard::ExtendedCard;

  DisplayExtensions displayExtensions() const override;
  bool programMode(const VesaModeGeometry& mode) override;
  void enterStandardMode() override;
  bool setDisplayStart(uint32_t byte_offset) override;
  bool setLineOffset(uint32_t bytes) override;

 protected:
  // Bytes one count of the start address stands for; 0 while it counts the CRTC's own
  // units (doubleword, word or byte mode).
  virtual uint32_t startUnitBytes() const = 0;
  // The extension bits above CR0C/CR0D: how many the chip has, and their value.
  virtual int startHighBits() const = 0;
  virtual uint32_t startHigh() const = 0;
  virtual void setStartHigh(uint32_t bits) = 0;
  virtual bool packedMode() const = 0;
  // The chip's part of a mode set: its packed mode on, banks 0, and whatever its BIOS
  // chose for the mode (start units, word mode). leavePackedMode undoes it.
  virtual void enterPackedMode() = 0;
  virtual void leavePackedMode() = 0;

  // The chip's clock synthesiser: the frequencies its clock select can pick in the packed
  // mode. The mode set picks the one nearest the mode's dot clock.
  virtual std::span<const uint32_t> clocksHz() const;
  // The clock part of a mode set, and the frequency the packed mode runs on. By default the
  // nearest of clocksHz(); boards on Misc Output crystals select one there instead.
  virtual void selectClock(uint32_t dot_clock_hz);
  virtual uint32_t packedClockHz() const { return packed_clock_hz_; }

  // Bytes per count of the start address as the picture uses it now.
  uint32_t startBytesPerCount() const;

 private:
  uint32_t packed_clock_hz_ = 0;  // the clock select the mode set programmed
};

// A packed-mode board whose modes run on the crystals Misc Output bits 2-3 select.
class CrystalPackedModeCard : public PackedModeCard {
 public:
  using PackedModeCard::PackedModeCard;

 protected:
  void selectClock(uint32_t dot_clock_hz) override;
  uint32_t packedClockHz() const override;
};

// Bytes per CRTC address unit: 4 in doubleword mode, 2 in word mode, 1 in byte mode.
uint32_t CrtcUnitBytes(const VgaCore& core);

}  // namespace vpc
