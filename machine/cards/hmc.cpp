/*
 * Models a sequencer-extended SVGA chip with one 64 KB bank shared by reads and writes. The base
 * class handles the packed mode through the hooks overridden here, which translate its requests
 * into bits of SRE7, SRED and SREE. The window and the mode queries are worked out from those
 * registers at each call, so no second copy of the state has to be kept in step.
 */
#include "machine/cards/hmc.h"

#include <memory>
#include <string>

#include "machine/cards/banked_window.h"
#include "machine/cards/card_rows.h"
#include "machine/cards/packed_mode_card.h"
#include "machine/cards/video_rom.h"
#include "machine/vga/vga_core.h"

namespace vpc {
namespace {

constexpr uint8_t kSrE7Configuration = 0xE7;
constexpr uint8_t kSrEDStart = 0xED;
constexpr uint8_t kSrEEBank = 0xEE;
constexpr uint8_t kPackedPixel = 0x01;  // SRE7 bit 0
constexpr uint8_t kFitted512K = 0x10;   // SRE7 bit 4
constexpr uint8_t kBankField = 0x70;    // SREE bits 4-6
constexpr uint8_t kStartBit16 = 0x01;   // SRED bit 0
constexpr uint32_t kBankBytes = 0x10000;
constexpr uint32_t kStartUnitBytes = 8;  // in the 256-colour mode

// The chip's name as its BIOS gives it.
struct HmcVariant {
  std::string_view chip_name;
};

VesaPersonality Personality(const HmcVariant& variant) {
  VesaPersonality personality;
  personality.version = 0x0102;
  personality.oem_string = std::string(variant.chip_name) + " VGA";
  personality.modes = {{0x100, 0x5A}, {0x101, 0x5B}, {0x103, 0x5D}, {0x03, 0x03}, {0x13, 0x13}};
  personality.windows.granularity_kb = 64;
  return personality;
}

class HmcCard final : public CrystalPackedModeCard {
 public:
  HmcCard(const HmcVariant& variant, uint32_t vram_kb)
      : CrystalPackedModeCard(vram_kb, {0xFF, 0x0F, 0x1F}) {
    registers_.unit(VgaUnit::sequencer)
        .define({
            {kSrE7Configuration, 0x00, 0xFF, kUngated},
            {kSrEDStart, 0x00, kStartBit16, kUngated},
            {kSrEEBank, 0x00, 0xFF, kUngated},
        });
    rom_ = BuildVideoRom({{0x0080, std::string(variant.chip_name) + " VGA BIOS"},
                          {0x00C0, "Hualon Microelectronics"}});
    personality_ = Personality(variant);
  }

  void windowMap(const VgaCore& core, WindowMap& map) const override {
    // The bank has no enable bit, so it applies in standard modes too; SREE at 30h puts the window
    // at 30000h.
    const uint8_t bank = (sequencer().value(kSrEEBank) & kBankField) >> 4;
    MapBankedWindow(core, BankedWindow::Single(bank * kBankBytes), map);
  }

  const VesaPersonality* vesaPersonality() const override { return &personality_; }

  void setWindowBank(VesaWindow window, uint32_t bank) override {
    // Requests for the second window are ignored, as the chip has just the one. Bank 5 becomes 50h
    // in SREE.
    if (window == VesaWindow::a)
      updateExtensionBits(VgaUnit::sequencer, kSrEEBank, kBankField, uint8_t(bank << 4));
  }

  uint32_t windowBank(VesaWindow window) const override {
    return window == VesaWindow::a ? (sequencer().value(kSrEEBank) & kBankField) >> 4 : 0;
  }

 protected:
  uint32_t openGates() const override { return kAlwaysOpen; }

  void registerWritten(VgaUnit unit, uint8_t index) override {
    if (unit == VgaUnit::sequencer && index == kSrEEBank) windowMapChanged();
  }

  // The BIOS notes the memory it found at power-on.
  void resetChip() override {
    // A 256 KB card keeps the bit at its 00h default.
    if (vramKb() >= 512) sequencer().set(kSrE7Configuration, kFitted512K);
  }

  // The start address counts eight bytes in the 256-colour mode only.
  uint32_t startUnitBytes() const override { return packedMode() ? kStartUnitBytes : 0; }
  int startHighBits() const override { return 1; }
  // With 8-byte units, this bit moves the display start by 65536 units, or 512 KB.
  uint32_t startHigh() const override { return sequencer().value(kSrEDStart) & kStartBit16; }
  void setStartHigh(uint32_t bits) override {
    updateExtensionBits(VgaUnit::sequencer, kSrEDStart, kStartBit16, uint8_t(bits));
  }
  bool packedMode() const override { return sequencer().value(kSrE7Configuration) & kPackedPixel; }

  void enterPackedMode() override {
    // Bank and start bit 16 are cleared first, so nothing left by an earlier mode shifts the
    // window or the picture of the new one.
    resetBanks();
    updateExtensionBits(VgaUnit::sequencer, kSrE7Configuration, kPackedPixel, kPackedPixel);
  }

  void leavePackedMode() override {
    // Touches bit 0 alone, so the record of fitted memory in bit 4 survives mode changes.
    updateExtensionBits(VgaUnit::sequencer, kSrE7Configuration, kPackedPixel, 0);
    resetBanks();
  }

 private:
  ExtensionRegisterFile& sequencer() { return registers_.unit(VgaUnit::sequencer); }
  const ExtensionRegisterFile& sequencer() const { return registers_.unit(VgaUnit::sequencer); }

  // Clears the start bit as well as the bank, since both would otherwise carry over into the next
  // mode.
  void resetBanks() {
    updateExtensionBits(VgaUnit::sequencer, kSrEEBank, kBankField, 0);
    setStartHigh(0);
  }

  VesaPersonality personality_;
};

constexpr CardRow<HmcVariant> kRows[] = {
    {"hmc-86304", "Hualon HMC86304", 512, kKb256To512, {"HMC86304"}},
};

constexpr auto kEntries = CatalogueEntries<HmcCard, kRows>();

}  // namespace

std::span<const CardEntry> HmcCards() { return kEntries; }

}  // namespace vpc
