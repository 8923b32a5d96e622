#include "machine/cards/cirrus_64xx.h"

#include <string>

#include "machine/cards/banked_window.h"
#include "machine/cards/extended_card.h"
#include "machine/cards/video_rom.h"
#include "machine/vga/vga_core.h"

namespace vpc {
namespace {

constexpr uint8_t kExtensionsGate = 1;
constexpr uint8_t kEnableKey = 0xEC;

constexpr uint8_t kGr0AKey = 0x0A;
constexpr uint8_t kGr0DPaging = 0x0D;
constexpr uint8_t kGr0EBankB = 0x0E;
constexpr uint8_t kGr0FBankA = 0x0F;
constexpr uint8_t kGr7CStartHigh = 0x7C;
constexpr uint8_t kGr9AMemory = 0x9A;
constexpr uint8_t kGrAAId = 0xAA;

constexpr uint8_t kPagingEnable = 0x01;
constexpr uint8_t kDualPaging = 0x04;
constexpr uint32_t kGranularity = 0x1000;

const Cirrus64Variant kVariants[] = {
    {"GD-6410", 0x80},
    {"GD-6412", 0x50},
    {"GD-5410", 0x60},
    {"GD-6420", 0x70},
    {"GD-6440", 0x40},
};

uint8_t MemoryStrap(uint32_t vram_kb) {
  if (vram_kb >= 1024) return 2;
  return vram_kb >= 512 ? 1 : 0;
}

class Cirrus64Card final : public ExtendedCard {
 public:
  Cirrus64Card(const Cirrus64Variant& variant, uint32_t vram_kb)
      : ExtendedCard(vram_kb, {0x07, 0xFF, 0x3F}), variant_(variant) {
    constexpr uint8_t gate = kExtensionsGate;
    registers_.unit(VgaUnit::graphics).define({
        {0x0B, 0x00, 0xFF, gate},  // extended control
        {0x0C, 0x00, 0xFF, gate},
        {kGr0DPaging, 0x00, 0x07, gate},
        {kGr0EBankB, 0x00, 0xFF, gate},
        {kGr0FBankA, 0x00, 0xFF, gate},
        {kGr7CStartHigh, 0x00, 0xFF, gate},
        {kGr9AMemory, 0x00, 0x00, gate},
        {kGrAAId, variant.id, 0x00, gate},
    });
    const std::string banner = std::string("Cirrus Logic ") + variant_.name + " VGA BIOS";
    rom_ = BuildVideoRom({{0x0080, banner}, {0x00C0, "Copyright Cirrus Logic, Inc."}});
  }

  void windowMap(const VgaCore& core, WindowMap& map) const override {
    const ExtensionRegisterFile& graphics = registers_.unit(VgaUnit::graphics);
    const uint8_t paging = graphics.value(kGr0DPaging);
    BankedWindow banks;
    if (paging & kPagingEnable) {
      const uint32_t bank_a = graphics.value(kGr0FBankA) * kGranularity;
      const uint32_t bank_b = graphics.value(kGr0EBankB) * kGranularity;
      banks = (paging & kDualPaging) ? BankedWindow::Halves(bank_a, bank_b)
                                     : BankedWindow::ReadWrite(bank_b, bank_a);
    }
    MapBankedWindow(core, banks, map);
  }

  DisplayExtensions displayExtensions() const override {
    DisplayExtensions extensions;
    extensions.start_address_high =
        uint32_t(registers_.unit(VgaUnit::graphics).value(kGr7CStartHigh)) << 16;
    return extensions;
  }

 protected:
  bool readSpecial(VgaUnit unit, uint8_t index, uint8_t& value) override {
    if (unit != VgaUnit::graphics || index != kGr0AKey) return false;
    value = enabled_ ? 0x01 : 0x00;
    return true;
  }

  bool writeSpecial(VgaUnit unit, uint8_t index, uint8_t value) override {
    if (unit != VgaUnit::graphics || index != kGr0AKey) return false;
    enabled_ = value == kEnableKey;
    return true;
  }

  uint32_t openGates() const override { return enabled_ ? 1u << kExtensionsGate : 0; }

  void registerWritten(VgaUnit unit, uint8_t index) override {
    if (unit == VgaUnit::graphics &&
        (index == kGr0DPaging || index == kGr0EBankB || index == kGr0FBankA)) {
      windowMapChanged();
    }
  }

  void resetChip() override {
    enabled_ = false;
    registers_.unit(VgaUnit::graphics).set(kGr9AMemory, MemoryStrap(vramKb()));
  }

 private:
  Cirrus64Variant variant_;
  bool enabled_ = false;
};

}  // namespace

const Cirrus64Variant& Cirrus64VariantOf(Cirrus64Chip chip) {
  return kVariants[static_cast<int>(chip)];
}

std::unique_ptr<Card> CreateCirrus64Card(const Cirrus64Variant& variant, uint32_t vram_kb) {
  return std::make_unique<Cirrus64Card>(variant, vram_kb);
}

}  // namespace vpc
