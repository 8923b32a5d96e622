#include "machine/cards/compaq.h"

#include <string>

#include "machine/cards/banked_window.h"
#include "machine/cards/extended_card.h"
#include "machine/cards/video_rom.h"
#include "machine/vga/vga_core.h"

namespace vpc {
namespace {

constexpr uint8_t kExtensionsGate = 1;
constexpr uint8_t kQVisionGate = 2;

constexpr uint8_t kGr0CId = 0x0C;
constexpr uint8_t kGr0FKey = 0x0F;
constexpr uint8_t kGr40Control = 0x40;
constexpr uint8_t kGr42Display = 0x42;
constexpr uint8_t kGr45Bank0 = 0x45;
constexpr uint8_t kGr46Bank1 = 0x46;
constexpr uint8_t kGr54Memory = 0x54;
constexpr uint8_t kGr56Configuration = 0x56;

constexpr uint8_t kExtensionsKey = 0x05;
constexpr uint8_t kQVisionKey = 0x0F;
constexpr uint8_t kSplitWindow = 0x01;     // GR40 bit 0
constexpr uint8_t kGranularity16k = 0x80;  // GR42 bit 7 (QVision 1280)
constexpr uint8_t kIs1280 = 0x04;          // GR56 bit 2

const CompaqVariant kVariants[] = {
    // name,          GR0C, QVision, 1280
    {"IVGS",          0x18, false, false},
    {"AVGA",          0x28, false, false},
    {"AV Port",       0x80, false, false},
    {"QVision 1024",  0x30, true,  false},
    {"QVision 1280",  0x70, true,  true},
};

uint8_t QVisionMemory(uint32_t vram_kb) {
  if (vram_kb >= 2048) return 0x08;
  return vram_kb >= 1024 ? 0x00 : 0x02;
}

class CompaqCard final : public ExtendedCard {
 public:
  CompaqCard(const CompaqVariant& variant, uint32_t vram_kb)
      : ExtendedCard(vram_kb, {0x07, 0x7F, 0x1F}), variant_(variant) {
    defineRegisters();
    const std::string banner = std::string("COMPAQ ") + variant_.name + " Video BIOS";
    rom_ = BuildVideoRom({{0x0080, banner}, {0x00C0, "Copyright COMPAQ Computer Corporation"}});
  }

  void windowMap(const VgaCore& core, WindowMap& map) const override {
    const ExtensionRegisterFile& graphics = registers_.unit(VgaUnit::graphics);
    const bool coarse = variant_.qv1280 && (graphics.value(kGr42Display) & kGranularity16k);
    const uint32_t granularity = coarse ? 0x4000 : 0x1000;
    const uint32_t bank0 = graphics.value(kGr45Bank0) * granularity;
    const uint32_t bank1 = graphics.value(kGr46Bank1) * granularity;
    MapBankedWindow(core,
                    (graphics.value(kGr40Control) & kSplitWindow)
                        ? BankedWindow::Halves(bank0, bank1)
                        : BankedWindow::Single(bank0),
                    map);
  }

  DisplayExtensions displayExtensions() const override {
    const uint8_t display = registers_.unit(VgaUnit::graphics).value(kGr42Display);
    DisplayExtensions extensions;
    extensions.start_address_high = uint32_t((display >> 2) & 3) << 16;
    extensions.offset_high = uint32_t(display & 1) << 8;
    return extensions;
  }

 protected:
  uint32_t openGates() const override {
    const uint8_t key = registers_.unit(VgaUnit::graphics).value(kGr0FKey);
    if (key == kQVisionKey) return 1u << kExtensionsGate | 1u << kQVisionGate;
    return key == kExtensionsKey ? 1u << kExtensionsGate : 0;
  }

  void registerWritten(VgaUnit unit, uint8_t index) override {
    if (unit == VgaUnit::graphics && (index == kGr40Control || index == kGr42Display ||
                                      index == kGr45Bank0 || index == kGr46Bank1)) {
      windowMapChanged();
    }
  }

  void resetChip() override {
    if (variant_.qvision) {
      registers_.unit(VgaUnit::graphics).set(kGr54Memory, QVisionMemory(vramKb()));
    }
  }

 private:
  void defineRegisters() {
    constexpr uint8_t gate = kExtensionsGate;
    ExtensionRegisterFile& graphics = registers_.unit(VgaUnit::graphics);
    graphics.define({
        {kGr0CId, variant_.id, 0x00, kUngated},
        {kGr0FKey, 0x00, 0xFF, kUngated},
        {kGr40Control, 0x00, 0xFF, gate},
        {0x41, 0x00, 0xFF, gate},
        {kGr42Display, 0x00, static_cast<uint8_t>(variant_.qv1280 ? 0xFF : 0x7F), gate},
        {kGr45Bank0, 0x00, 0xFF, gate},
        {kGr46Bank1, 0x00, 0xFF, gate},
    });
    if (!variant_.qvision) return;
    graphics.define({
        {0x50, 0x00, 0xFF, kQVisionGate},
        {0x51, 0x00, 0xFF, kQVisionGate},
        {kGr54Memory, 0x00, 0x00, kQVisionGate},
        {kGr56Configuration, static_cast<uint8_t>(variant_.qv1280 ? kIs1280 : 0),
         static_cast<uint8_t>(~kIs1280), kQVisionGate},
    });
  }

  CompaqVariant variant_;
};

}  // namespace

const CompaqVariant& CompaqVariantOf(CompaqChip chip) {
  return kVariants[static_cast<int>(chip)];
}

std::unique_ptr<Card> CreateCompaqCard(const CompaqVariant& variant, uint32_t vram_kb) {
  return std::make_unique<CompaqCard>(variant, vram_kb);
}

}  // namespace vpc
