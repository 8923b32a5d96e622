/*
 * Emulates a banked 256-colour VGA card in two revisions that share one class and differ by a
 * revision number. GR0C, GR0D and GR1C hold packed mode, banks and high start bits, and answer
 * once the key bit in GR0F opens their gate. Guest writes and the VESA calls meet in these
 * registers, and windowMap() works the banks out of them afresh at each call. The older revision
 * has one bank and no VESA personality, the newer one separate read and write banks.
 */
#include "machine/cards/ahead.h"

#include <string>

#include "machine/bios/video_interrupt.h"
#include "machine/cards/banked_window.h"
#include "machine/cards/catalogue.h"
#include "machine/cards/packed_mode_card.h"
#include "machine/cards/video_rom.h"
#include "machine/vga/vga_core.h"

namespace vpc {
namespace {

constexpr uint8_t kOpenGate = 1;

constexpr uint8_t kGr0CControl = 0x0C;
constexpr uint8_t kGr0DBanks = 0x0D;
constexpr uint8_t kGr0FKey = 0x0F;
constexpr uint8_t kGr1CStartHigh = 0x1C;
constexpr uint8_t kGr1FMemory = 0x1F;

constexpr uint8_t kKeyBit = 0x20;          // GR0F bit 5
constexpr uint8_t kPackedPixel = 0x01;     // GR0C bit 0
constexpr uint8_t kEightByteStart = 0x20;  // GR0C bit 5
constexpr uint8_t kMiscPageBit = 0x20;     // Misc Output bit 5
constexpr uint32_t kBankBytes = 0x10000;
constexpr uint8_t kRevisionA = 0;

uint8_t MemoryStrap(uint32_t vram_kb) {
  if (vram_kb >= 1024) return 3;
  return vram_kb >= 512 ? 1 : 0;
}

VesaPersonality PersonalityOf(const AheadVariant& variant) {
  VesaPersonality personality;
  personality.version = vbe::kVersion12;
  personality.oem_string = std::string("AHEAD ") + variant.name;
  personality.modes = VesaModeList({0x60, 0x61, 0x62, 0x63});
  // Window A can be written but not read, and B the reverse. A caller that reads back what it
  // writes has to set both windows to the same bank.
  personality.windows.a_attributes = kWindowExists | kWindowWritable;
  personality.windows.b_attributes = kWindowExists | kWindowReadable;
  personality.windows.b_segment = 0xA000;
  return personality;
}

class AheadCard final : public PackedModeCard {
 public:
  AheadCard(const AheadVariant& variant, uint32_t vram_kb)
      : PackedModeCard(vram_kb, {0x07, 0x1F, 0x1F}), variant_(variant) {
    defineRegisters();
    rom_ = BuildVideoRom({{0x0080, std::string("AHEAD SYSTEMS ") + variant_.name + " VGA BIOS"}});
    personality_ = PersonalityOf(variant_);
  }

  void windowMap(const VgaCore& core, WindowMap& map) const override {
    const uint8_t banks = registers_.unit(VgaUnit::graphics).value(kGr0DBanks);
    // Revision A: GR0D counts 128 KB steps and the Misc Output bit picks the half, so GR0D = 3
    // with the bit set gives bank 7, offset 70000h. Outside the packed mode the bank is 0 whatever
    // GR0D holds.
    if (isA()) {
      const uint32_t bank =
          packedMode() ? uint32_t(banks & 0x07) << 1 | ((core.miscOutput() & kMiscPageBit) ? 1 : 0)
                       : 0;
      MapBankedWindow(core, BankedWindow::Single(bank * kBankBytes), map);
      return;
    }
    // The read bank goes first: GR0D = 52h reads at 20000h and writes at 50000h.
    MapBankedWindow(
        core, BankedWindow::ReadWrite((banks & 0x0F) * kBankBytes, (banks >> 4) * kBankBytes), map);
  }

  const VesaPersonality* vesaPersonality() const override {
    return isA() ? nullptr : &personality_;
  }

  void setWindowBank(VesaWindow window, uint32_t bank) override {
    // Bank numbers wrap at 16. Each window's mask covers its own nibble, so moving the write bank
    // leaves the read bank where it was.
    const uint8_t nibble = bank & 0x0F;
    if (window == VesaWindow::a) {
      updateExtensionBits(VgaUnit::graphics, kGr0DBanks, 0xF0, uint8_t(nibble << 4));
    } else {
      updateExtensionBits(VgaUnit::graphics, kGr0DBanks, 0x0F, nibble);
    }
  }

  uint32_t windowBank(VesaWindow window) const override {
    const uint8_t banks = registers_.unit(VgaUnit::graphics).value(kGr0DBanks);
    return window == VesaWindow::a ? banks >> 4 : banks & 0x0F;
  }

 protected:
  uint32_t openGates() const override {
    // kOpenGate is a gate number, not a mask, hence the shift: an open key returns 2.
    return (registers_.unit(VgaUnit::graphics).value(kGr0FKey) & kKeyBit) ? 1u << kOpenGate : 0;
  }

  void registerWritten(VgaUnit unit, uint8_t index) override {
    // GR0C matters as well as GR0D because its packed bit decides whether revision A applies its
    // bank.
    if (unit == VgaUnit::graphics && (index == kGr0DBanks || index == kGr0CControl)) {
      windowMapChanged();
    }
  }

  void resetChip() override {
    registers_.unit(VgaUnit::graphics).set(kGr1FMemory, MemoryStrap(vramKb()));
    // The revision values 0 and 1 leave bit 5 clear, so the extension registers are locked after a
    // reset until a program sets the key.
    registers_.unit(VgaUnit::graphics).set(kGr0FKey, variant_.revision);
  }

  uint32_t startUnitBytes() const override {
    return (registers_.unit(VgaUnit::graphics).value(kGr0CControl) & kEightByteStart) ? 8 : 0;
  }
  int startHighBits() const override { return 2; }
  uint32_t startHigh() const override {
    return registers_.unit(VgaUnit::graphics).value(kGr1CStartHigh) & 0x03;
  }
  void setStartHigh(uint32_t bits) override {
    updateExtensionBits(VgaUnit::graphics, kGr1CStartHigh, 0x03, uint8_t(bits));
  }
  bool packedMode() const override {
    return registers_.unit(VgaUnit::graphics).value(kGr0CControl) & kPackedPixel;
  }

  void enterPackedMode() override {
    resetBanks();
    updateExtensionBits(VgaUnit::graphics, kGr0CControl, kPackedPixel | kEightByteStart,
                        kPackedPixel | kEightByteStart);
  }

  void leavePackedMode() override {
    // Banks and high start bits go back to zero on the way out as well as in, so neither kind of
    // mode inherits them from the other.
    updateExtensionBits(VgaUnit::graphics, kGr0CControl, kPackedPixel | kEightByteStart, 0);
    resetBanks();
  }

 private:
  bool isA() const { return variant_.revision == kRevisionA; }

  // GR0F is ungated because the key must be writable while the gate is shut. GR1F takes no written
  // bits, so its value comes from resetChip().
  void defineRegisters() {
    registers_.unit(VgaUnit::graphics)
        .define({
            {kGr0CControl, 0x00, 0xFB, kOpenGate},
            {kGr0DBanks, 0x00, 0xFF, kOpenGate},
            {kGr0FKey, 0x00, 0xF0, kUngated},
            {kGr1CStartHigh, 0x00, 0xFF, kOpenGate},
            {kGr1FMemory, 0x00, 0x00, kUngated},
        });
  }

  void resetBanks() {
    updateExtensionBits(VgaUnit::graphics, kGr0DBanks, 0xFF, 0);
    setStartHigh(0);
  }

  AheadVariant variant_;
  VesaPersonality personality_;
};


// clang-format off
constexpr AheadVariant kVariants[] = {
    {{"ahead-a", "Ahead V5000A (no VESA BIOS)", 512, kKb256To512},
     "V5000A", 0},
    {{"ahead-b", "Ahead V5000B", 1024, kKb512To1024},
     "V5000B", 1},
};
// clang-format on

constexpr auto kEntries = CatalogueRows<AheadCard, kVariants>();

}  // namespace

std::span<const CardEntry> AheadCards() { return kEntries; }

std::unique_ptr<Card> CreateAheadCard(const AheadVariant& variant, uint32_t vram_kb) {
  return std::make_unique<AheadCard>(variant, vram_kb);
}

}  // namespace vpc
