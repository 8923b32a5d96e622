/*
 * Models a VGA card whose extra sequencer and CRTC registers are reachable from the bus only after
 * a key write. Banks, start bit 16 and the packed mode have no shadow copies: windowMap,
 * windowBank, startHigh and packedMode work them out from the registers on each call. The VESA
 * entry points change those same registers, so port writes and BIOS calls act on one state.
 * Entering and leaving the packed mode follow a fixed order that keeps stale banks out of view.
 */
#include "machine/cards/umc.h"

#include <memory>
#include <string>
#include <vector>

#include "machine/cards/banked_window.h"
#include "machine/cards/card_rows.h"
#include "machine/cards/packed_mode_card.h"
#include "machine/cards/video_rom.h"
#include "machine/vga/vga_core.h"

namespace vpc {
namespace {

constexpr uint8_t kExtensionsGate = 1;
constexpr uint16_t kKeyPort = 0x3BF;
constexpr uint8_t kUmcKey = 0xAC;

constexpr uint8_t kSr06Bank = 0x06;
constexpr uint8_t kSr07Configuration = 0x07;
constexpr uint8_t kSr08Control = 0x08;
constexpr uint8_t kCr2FControl = 0x2F;
constexpr uint8_t kCr33Start = 0x33;
constexpr uint8_t kBanksOn = 0x80;       // SR08 bit 7
constexpr uint8_t kPackedPixel = 0x01;   // SR08 bit 0
constexpr uint8_t kMemoryStrap = 0xC0;   // SR07 bits 6-7
constexpr uint8_t kStartLimited = 0x02;  // CR2F bit 1
constexpr uint8_t kStartBit16 = 0x02;    // CR33 bit 1
constexpr uint32_t kBankBytes = 0x10000;
// Seventeen start bits times eight bytes reach 1 MB, the largest size the memory strap encodes.
constexpr uint32_t kStartUnitBytes = 8;

// The result already sits in bits 6-7, ready for SR07. Sizes between steps round down, so 768 KB
// gives 40h.
uint8_t MemoryStrap(uint32_t vram_kb) {
  if (vram_kb >= 1024) return 0x80;
  return vram_kb >= 512 ? 0x40 : 0x00;
}

// The chip's name as its BIOS gives it.
struct UmcVariant {
  std::string_view chip_name;
};

VesaPersonality Personality(const UmcVariant& variant) {
  VesaPersonality personality;
  personality.version = 0x0102;
  personality.oem_string = std::string(variant.chip_name) + " VGA";
  personality.modes = {{0x100, 0x5C}, {0x101, 0x5D}, {0x103, 0x5E},
                       {0x105, 0x62}, {0x03, 0x03},  {0x13, 0x13}};
  // Neither window does both jobs, so a caller that reads and writes the same 64 KB must set both
  // banks.
  personality.windows = {
      kWindowExists | kWindowReadable, kWindowExists | kWindowWritable, 64, 64, 0xA000, 0xA000};
  return personality;
}

class UmcCard final : public CrystalPackedModeCard {
 public:
  UmcCard(const UmcVariant& variant, uint32_t vram_kb)
      : CrystalPackedModeCard(vram_kb, {0x0F, 0x0F, 0x3F}) {
    // Each row gives index, power-on value, writable bits and gate. SR07's writable bits come to
    // 3Fh, which keeps the strap out of reach of port writes.
    registers_.unit(VgaUnit::sequencer)
        .define({
            {kSr06Bank, 0x00, 0xFF, kExtensionsGate},
            {kSr07Configuration, 0x00, static_cast<uint8_t>(~kMemoryStrap), kExtensionsGate},
            {kSr08Control, 0x00, 0xFF, kExtensionsGate},
        });
    registers_.unit(VgaUnit::crtc)
        .define({
            {kCr2FControl, kStartLimited, 0xFF, kExtensionsGate},
            {kCr33Start, 0x00, 0xFF, kExtensionsGate},
        });
    rom_ = BuildVideoRom({{0x0080, std::string(variant.chip_name) + " VGA BIOS"}});
    personality_ = Personality(variant);
  }

  std::vector<uint16_t> ownedPorts() const override { return {kKeyPort}; }
  // The latch cannot be read back: the bus floats.
  uint8_t readPort(uint16_t) override { return kFloatingBus; }
  void writePort(uint16_t port, uint8_t value) override {
    // Closing the latch changes only what openGates reports; banks and a running packed mode stay
    // as they are.
    if (port == kKeyPort) open_ = value == kUmcKey;
  }

  void windowMap(const VgaCore& core, WindowMap& map) const override {
    const uint8_t control = registers_.unit(VgaUnit::sequencer).value(kSr08Control);
    const uint8_t banks = registers_.unit(VgaUnit::sequencer).value(kSr06Bank);
    if (!(control & kBanksOn)) return MapBankedWindow(core, BankedWindow::Single(0), map);
    // SR06 = 52h reads from bank 2 (offset 20000h) and writes to bank 5 (offset 50000h).
    MapBankedWindow(
        core, BankedWindow::ReadWrite((banks & 0x0F) * kBankBytes, (banks >> 4) * kBankBytes), map);
  }

  const VesaPersonality* vesaPersonality() const override { return &personality_; }

  void setWindowBank(VesaWindow window, uint32_t bank) override {
    if (window == VesaWindow::a) {
      updateExtensionBits(VgaUnit::sequencer, kSr06Bank, 0x0F, uint8_t(bank));
    } else {
      // The cast drops bank bits above bit 3, and the mask F0h leaves the read bank alone.
      updateExtensionBits(VgaUnit::sequencer, kSr06Bank, 0xF0, uint8_t(bank << 4));
    }
  }

  // Gives the stored number even while SR08 bit 7 is clear and the window ignores it.
  uint32_t windowBank(VesaWindow window) const override {
    const uint8_t banks = registers_.unit(VgaUnit::sequencer).value(kSr06Bank);
    return window == VesaWindow::a ? banks & 0x0F : banks >> 4;
  }

 protected:
  uint32_t openGates() const override {
    return open_ ? kAlwaysOpen | 1u << kExtensionsGate : kAlwaysOpen;
  }

  // SR06 and SR08 are the two registers windowMap reads; a further input there needs adding here,
  // or the mapping goes stale.
  void registerWritten(VgaUnit unit, uint8_t index) override {
    if (unit == VgaUnit::sequencer && (index == kSr06Bank || index == kSr08Control)) {
      windowMapChanged();
    }
  }

  void resetChip() override {
    open_ = false;
    // SR07 is defined as 00h, so the strap has to be filled in here from the fitted memory.
    registers_.unit(VgaUnit::sequencer).set(kSr07Configuration, MemoryStrap(vramKb()));
  }

  // The start address counts eight bytes in the 256-colour mode only; CR2F bit 1 hides
  // CR33's start bit 16 but does not stop it taking writes.
  uint32_t startUnitBytes() const override { return packedMode() ? kStartUnitBytes : 0; }
  int startHighBits() const override { return 1; }
  // The result counts from bit 16: with CR2F bit 1 clear, CR33 = 02h gives 1, which is 80000h
  // bytes in the packed mode.
  uint32_t startHigh() const override {
    const ExtensionRegisterFile& crtc = registers_.unit(VgaUnit::crtc);
    return (crtc.value(kCr2FControl) & kStartLimited) ? 0 : crtc.bit(kCr33Start, 1);
  }
  void setStartHigh(uint32_t bits) override {
    updateExtensionBits(VgaUnit::crtc, kCr33Start, kStartBit16, (bits & 1) ? kStartBit16 : 0);
  }
  bool packedMode() const override {
    return registers_.unit(VgaUnit::sequencer).value(kSr08Control) & kPackedPixel;
  }

  // Banks and start bit are cleared while the bank registers are still off, so turning them on
  // shows bank 0. The start limit is lifted last, when CR33 no longer holds an old bit 16.
  void enterPackedMode() override {
    resetBanks();
    updateExtensionBits(VgaUnit::sequencer, kSr08Control, kBanksOn | kPackedPixel,
                        kBanksOn | kPackedPixel);
    updateExtensionBits(VgaUnit::crtc, kCr2FControl, kStartLimited, 0);
  }

  // Turning the bank registers off first returns the window to the first 64 KB at once; clearing
  // the banks afterwards moves nothing on view.
  void leavePackedMode() override {
    updateExtensionBits(VgaUnit::sequencer, kSr08Control, kBanksOn | kPackedPixel, 0);
    updateExtensionBits(VgaUnit::crtc, kCr2FControl, kStartLimited, kStartLimited);
    resetBanks();
  }

 private:
  // Only bit 1 of CR33 is cleared; its other bits keep their values.
  void resetBanks() {
    updateExtensionBits(VgaUnit::sequencer, kSr06Bank, 0xFF, 0);
    setStartHigh(0);
  }

  VesaPersonality personality_;
  bool open_ = false;
};

constexpr CardRow<UmcVariant> kRows[] = {
    {"umc-85c408", "UMC 85C408", 1024, kKb256To1024, {"UMC 85C408"}},
};

constexpr auto kEntries = CatalogueEntries<UmcCard, kRows>();

}  // namespace

// The entries have static storage, so the span stays valid after the call.
std::span<const CardEntry> UmcCards() { return kEntries; }

}  // namespace vpc
