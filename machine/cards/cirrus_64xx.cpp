/*
 * Models a family of VGA-compatible cards whose extra registers sit in the graphics controller
 * behind a key in GR0A. Guest accesses come in through readSpecial, writeSpecial and the register
 * table, while the mode-setting methods update the same registers directly, so both routes share
 * one state. windowMap and displayExtensions derive the banks, start address and clock from the
 * stored values whenever they are called and cache nothing. The variant table also supplies the
 * catalogue rows.
 */
#include "machine/cards/cirrus_64xx.h"

#include <string>

#include "machine/bios/video_interrupt.h"
#include "machine/cards/banked_window.h"
#include "machine/cards/extended_card.h"
#include "machine/cards/video_rom.h"
#include "machine/vga/vga_core.h"
#include "machine/vga/vga_registers.h"

namespace vpc {
namespace {

constexpr uint8_t kExtensionsGate = 1;
constexpr uint8_t kEnableKey = 0xEC;

constexpr uint8_t kGr0AKey = 0x0A;
constexpr uint8_t kGr0BExtendedControl = 0x0B;
constexpr uint8_t kGr0DPaging = 0x0D;
constexpr uint8_t kGr0EBankB = 0x0E;
constexpr uint8_t kGr0FBankA = 0x0F;
constexpr uint8_t kGr7CStartHigh = 0x7C;
constexpr uint8_t kGr9AMemory = 0x9A;
constexpr uint8_t kGrAAId = 0xAA;

constexpr uint8_t kPagingEnable = 0x01;
constexpr uint8_t kDualPaging = 0x04;
constexpr uint32_t kGranularity = 0x1000;
constexpr uint8_t kPackedPixel = 0x01;  // GR0B bit 0
constexpr uint8_t kClockSelect = 0x70;  // GR0B bits 4-6

// The clock chip's eight frequencies, as GR0B bits 4-6 number them.
constexpr uint32_t kClocksHz[] = {25175000, 28322000, 40000000, 65000000,
                                  36000000, 44900000, 50350000, 31500000};
constexpr uint32_t kStartUnitBytes = 4;
constexpr uint32_t kOffsetUnitBytes = 8;
constexpr uint32_t kOffsetRegisterLimit = 1u << 8;  // CR13 only

// clang-format off
constexpr Cirrus64Variant kVariants[] = {
    {{"cirrus-gd6410", "Cirrus Logic GD-6410 (recognised, then rejected)", 512, kKb256To512},
     "GD-6410", 0x80},
    {{"cirrus-gd6412", "Cirrus Logic GD-6412", 512, kKb256To512},
     "GD-6412", 0x50},
    {{"cirrus-gd5410", "Cirrus Logic GD-5410", 512, kKb512To1024},
     "GD-5410", 0x60},
    {{"cirrus-gd6420", "Cirrus Logic GD-6420", 512, kKb512To1024},
     "GD-6420", 0x70},
    {{"cirrus-gd6440", "Cirrus Logic GD-6440", 1024, kKb512To1024},
     "GD-6440", 0x40},
};
// clang-format on

uint8_t MemoryStrap(uint32_t vram_kb) {
  // Sizes between two steps take the lower code: 512 up to 1023 KB gives 1, anything smaller gives
  // 0. The code is the shift count, so 1 stands for 256 << 1 = 512 KB.
  if (vram_kb >= 1024) return 2;
  return vram_kb >= 512 ? 1 : 0;
}

// The VESA BIOS (VBE 1.2) of the GD-6412, GD-5410, GD-6420 and GD-6440; the GD-6410's ROM
// has none. Window A writes through GR0F and window B reads through GR0E, both 64 KB at
// A000h in 4 KB units (GR0D bit 0 on, bit 2 off).
VesaPersonality PersonalityOf(const Cirrus64Variant& variant) {
  VesaPersonality personality;
  personality.version = vbe::kVersion12;
  personality.oem_string = std::string("Cirrus Logic ") + variant.name + " VESA BIOS";
  personality.modes = VesaModeList(kCirrusParadiseModeNumbers);
  // Reads and writes have separate windows, so a copy within video memory can keep its source bank
  // in B and its destination bank in A.
  personality.windows.a_attributes = kWindowExists | kWindowWritable;
  personality.windows.b_attributes = kWindowExists | kWindowReadable;
  personality.windows.granularity_kb = 4;
  personality.windows.b_segment = 0xA000;
  return personality;
}

class Cirrus64Card final : public ExtendedCard {
 public:
  Cirrus64Card(const Cirrus64Variant& variant, uint32_t vram_kb)
      : ExtendedCard(vram_kb, {0x07, 0xFF, 0x3F}), variant_(variant) {
    constexpr uint8_t gate = kExtensionsGate;
    // A row holds the index, the power-on value, the bits that stick and the gate. GR9A and GR AA
    // have no writable bits, so guest writes leave the strap and ID alone. GR0A has no row because
    // readSpecial and writeSpecial answer for it.
    registers_.unit(VgaUnit::graphics)
        .define({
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
    personality_ = PersonalityOf(variant_);
  }

  void windowMap(const VgaCore& core, WindowMap& map) const override {
    const ExtensionRegisterFile& graphics = registers_.unit(VgaUnit::graphics);
    const uint8_t paging = graphics.value(kGr0DPaging);
    BankedWindow banks;
    // With bit 0 clear the default window applies and the bank registers merely keep their values.
    // With it set, GR0F = 10h gives 10h * 1000h = 10000h, a bank starting 64 KB into memory.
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
    const uint8_t control = registers_.unit(VgaUnit::graphics).value(kGr0BExtendedControl);
    // The standard modes keep to the VGA's two crystals.
    if (control & kPackedPixel) {
      // GR0B = 31h has the mode bit set and 3 in bits 4-6, which selects 65 MHz.
      extensions.packed_pixel_8bpp = true;
      extensions.dot_clock_hz = kClocksHz[(control & kClockSelect) >> 4];
    }
    return extensions;
  }

  const VesaPersonality* vesaPersonality() const override {
    // ID 80h is the GD-6410, which has no VESA BIOS. For the others the pointer refers to a
    // member, so it is valid only while the card exists.
    return variant_.id == 0x80 ? nullptr : &personality_;
  }

  bool programMode(const VesaModeGeometry& mode) override {
    const uint32_t offset_units = mode.line_bytes / kOffsetUnitBytes;
    // All checks come before the first register write, so a refused mode changes nothing. The
    // largest offset is 255 units, or 2040 bytes a line; 2048 bytes would need 256 units and is
    // refused.
    if (mode.bits_per_pixel != 8 || mode.line_bytes % kOffsetUnitBytes != 0 ||
        offset_units >= kOffsetRegisterLimit || core_ == nullptr) {
      return false;
    }
    resetBanks();
    updateExtensionBits(VgaUnit::graphics, kGr0DPaging, kPagingEnable | kDualPaging, kPagingEnable);
    // The index goes into bits 4-6 beside the mode bit: a 65 MHz mode finds index 3 and stores 31h
    // under the mask 71h. The other GR0B bits keep their values.
    const uint32_t clock = NearestClockIndex(kClocksHz, mode.timing.dot_clock_hz);
    updateExtensionBits(VgaUnit::graphics, kGr0BExtendedControl, kClockSelect | kPackedPixel,
                        uint8_t(clock << 4 | kPackedPixel));
    return true;
  }

  void enterStandardMode() override {
    // Both features are switched off, not just the banks zeroed, so a standard mode gets the plain
    // VGA window and clock whatever the previous mode left behind.
    updateExtensionBits(VgaUnit::graphics, kGr0BExtendedControl, kClockSelect | kPackedPixel, 0);
    updateExtensionBits(VgaUnit::graphics, kGr0DPaging, kPagingEnable | kDualPaging, 0);
    resetBanks();
  }

  void setWindowBank(VesaWindow window, uint32_t bank) override {
    // The bank register has eight bits, so higher bits of the bank number are dropped: bank 100h
    // would select bank 0.
    updateExtensionBits(VgaUnit::graphics, window == VesaWindow::a ? kGr0FBankA : kGr0EBankB, 0xFF,
                        uint8_t(bank));
  }

  uint32_t windowBank(VesaWindow window) const override {
    return registers_.unit(VgaUnit::graphics)
        .value(window == VesaWindow::a ? kGr0FBankA : kGr0EBankB);
  }

  bool setDisplayStart(uint32_t byte_offset) override {
    // The start address counts doublewords, so the low two bits of the byte offset are lost.
    // Offset 50000h becomes 14000h, split into CR0C = 40h, CR0D = 00h and GR7C = 01h. An address
    // over 24 bits is refused before anything is written.
    const uint32_t address = byte_offset / kStartUnitBytes;
    if (address >> 24 != 0 || core_ == nullptr) return false;
    core_->setReg(VgaUnit::crtc, vga::kCrStartAddressHigh, uint8_t(address >> 8));
    core_->setReg(VgaUnit::crtc, vga::kCrStartAddressLow, uint8_t(address));
    updateExtensionBits(VgaUnit::graphics, kGr7CStartHigh, 0xFF, uint8_t(address >> 16));
    return true;
  }

  bool setLineOffset(uint32_t bytes) override {
    // Rounds up so that a line is never shorter than requested: 801 bytes becomes 101 units, or
    // 808 bytes. Zero bytes gives zero units and is refused.
    const uint32_t units = (bytes + kOffsetUnitBytes - 1) / kOffsetUnitBytes;
    if (units == 0 || units >= kOffsetRegisterLimit || core_ == nullptr) return false;
    core_->setReg(VgaUnit::crtc, vga::kCrOffset, uint8_t(units));
    return true;
  }

 protected:
  bool readSpecial(VgaUnit unit, uint8_t index, uint8_t& value) override {
    if (unit != VgaUnit::graphics || index != kGr0AKey) return false;
    value = enabled_ ? 0x01 : 0x00;
    return true;
  }

  bool writeSpecial(VgaUnit unit, uint8_t index, uint8_t value) override {
    if (unit != VgaUnit::graphics || index != kGr0AKey) return false;
    // The value read back is not the key, so reading GR0A and writing the result back closes the
    // extensions.
    enabled_ = value == kEnableKey;
    return true;
  }

  // The result is a bit mask indexed by gate number, so gate 1 is the value 2. The number must
  // match the one in the constructor's rows.
  uint32_t openGates() const override { return enabled_ ? 1u << kExtensionsGate : 0; }

  void registerWritten(VgaUnit unit, uint8_t index) override {
    // These are the three registers windowMap reads; a register that joins its calculation must be
    // added here too.
    if (unit == VgaUnit::graphics &&
        (index == kGr0DPaging || index == kGr0EBankB || index == kGr0FBankA)) {
      windowMapChanged();
    }
  }

  void resetChip() override {
    enabled_ = false;
    // The strap depends on the memory fitted, so it is stored at reset rather than given as a
    // constant in the table.
    registers_.unit(VgaUnit::graphics).set(kGr9AMemory, MemoryStrap(vramKb()));
  }

 private:
  // Banks 0 and start bits 0.
  void resetBanks() {
    updateExtensionBits(VgaUnit::graphics, kGr0EBankB, 0xFF, 0);
    updateExtensionBits(VgaUnit::graphics, kGr0FBankA, 0xFF, 0);
    updateExtensionBits(VgaUnit::graphics, kGr7CStartHigh, 0xFF, 0);
  }

  Cirrus64Variant variant_;
  VesaPersonality personality_;
  bool enabled_ = false;
};

}  // namespace

std::unique_ptr<Card> CreateCirrus64Card(const Cirrus64Variant& variant, uint32_t vram_kb) {
  return std::make_unique<Cirrus64Card>(variant, vram_kb);
}

std::span<const Cirrus64Variant> Cirrus64Variants() { return kVariants; }

namespace {
// Built at compile time from the same table as the variant list, so the two keep the same order.
// The rows have static storage, which keeps the returned span valid.
constexpr auto kCards = CatalogueRows<Cirrus64Card, kVariants>();
}  // namespace

std::span<const CardEntry> Cirrus64Cards() { return kCards; }

}  // namespace vpc
