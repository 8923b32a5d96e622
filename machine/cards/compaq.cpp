/*
 * Models a family of VGA-compatible cards with banked memory and, on the later variants, a packed
 * 256-colour mode for the VESA BIOS. The variant's flags decide which registers exist, which bits
 * stick and whether a VESA BIOS is offered. The key is itself a stored register, and openGates
 * derives access from it. Mode setting writes CRTC and extension registers, from which windowMap
 * and displayExtensions later work out the banks, start address and timing. GR42 is shared by
 * banking, start, offset and vertical timing, so its updates are masked.
 */
#include "machine/cards/compaq.h"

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
constexpr uint8_t kQVisionGate = 2;

constexpr uint8_t kGr0CId = 0x0C;
constexpr uint8_t kGr0FKey = 0x0F;
constexpr uint8_t kGr40Control = 0x40;
constexpr uint8_t kGr41Enhanced = 0x41;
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
constexpr uint8_t kOffsetBit8 = 0x01;      // GR42 bit 0
constexpr uint8_t kStartBits = 0x0C;       // GR42 bits 2-3: start bits 16-17
constexpr uint8_t kCountsBit10 = 0x10;     // GR42 bit 4
constexpr uint8_t kPackedPixel = 0x01;     // GR41 bit 0
constexpr uint8_t kClockSelect = 0x0E;     // GR41 bits 1-3

// The clock chip's eight frequencies, as GR41 bits 1-3 number them.
constexpr uint32_t kClocksHz[] = {25175000,  28322000, 40000000, 65000000,
                                  108000000, 36000000, 44900000, 75000000};
constexpr uint32_t kStartUnitBytes = 4;
constexpr uint32_t kOffsetUnitBytes = 4;  // CR13 counts doublewords in the enhanced mode
constexpr uint32_t kOffsetRegisterLimit = 1u << 9;
constexpr uint32_t kTenBitLimit = 1024;

// clang-format off
constexpr CompaqVariant kVariants[] = {
    // card; name, GR0C, QVision, 1280
    {{"compaq-ivgs", "Compaq IVGS (recognised, then rejected)", 256, kKb256},
     "IVGS", 0x18, false, false},
    {{"compaq-avga", "Compaq AVGA", 512, kKb512},
     "AVGA", 0x28, false, false},
    {{"compaq-avport", "Compaq AV Port", 512, kKb512},
     "AV Port", 0x80, false, false},
    {{"compaq-qv1024", "Compaq QVision 1024", 1024, kKb512To1024},
     "QVision 1024", 0x30, true, false},
    {{"compaq-qv1280", "Compaq QVision 1280", 2048, kKb1024To2048},
     "QVision 1280", 0x70, true, true},
};
// clang-format on

uint8_t QVisionMemory(uint32_t vram_kb) {
  // The codes do not rise with size: 2 MB is 08h, 1 MB is 00h and anything less is 02h.
  if (vram_kb >= 2048) return 0x08;
  return vram_kb >= 1024 ? 0x00 : 0x02;
}

// The QVision BIOS (VBE 1.2): one read/write window at A000h through GR45, in 4 KB units,
// or 16 KB on a QVision 1280 with more memory than 4 KB units reach. The older Compaq
// ROMs predate VESA.
VesaPersonality PersonalityOf(const CompaqVariant& variant, uint32_t vram_kb) {
  VesaPersonality personality;
  personality.version = vbe::kVersion12;
  personality.oem_string = std::string("COMPAQ ") + variant.name;
  // The last entry is 0 on the QVision 1024, so mode 107h is offered on the QVision 1280 alone.
  personality.modes = VesaModeList({0x31, 0x32, 0x34, 0x38, uint8_t(variant.qv1280 ? 0x3A : 0)});
  // An eight-bit bank number in 4 KB units reaches 256 * 4 KB = 1 MB. A 2 MB card therefore needs
  // 16 KB units, which reach 4 MB. programMode sets GR42 bit 7 from this value, so the BIOS's
  // figure and the hardware's agree.
  personality.windows.granularity_kb = variant.qv1280 && vram_kb > 1024 ? 16 : 4;
  return personality;
}

class CompaqCard final : public ExtendedCard {
 public:
  CompaqCard(const CompaqVariant& variant, uint32_t vram_kb)
      : ExtendedCard(vram_kb, {0x07, 0x7F, 0x1F}), variant_(variant) {
    // Relies on variant_, which the initialiser list has already set, to choose the registers.
    defineRegisters();
    const std::string banner = std::string("COMPAQ ") + variant_.name + " Video BIOS";
    rom_ = BuildVideoRom({{0x0080, banner}, {0x00C0, "Copyright COMPAQ Computer Corporation"}});
    personality_ = PersonalityOf(variant_, vram_kb);
  }

  void windowMap(const VgaCore& core, WindowMap& map) const override {
    const ExtensionRegisterFile& graphics = registers_.unit(VgaUnit::graphics);
    // The unit size changes what a bank number means: GR45 = 20h starts at 20000h in 4 KB units
    // but at 80000h in 16 KB units.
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
    // Bit 8 of the offset adds 256 units to CR13. It applies in every mode, which is why
    // enterStandardMode has to clear it.
    extensions.offset_high = uint32_t(display & 1) << 8;
    const uint8_t enhanced = registers_.unit(VgaUnit::graphics).value(kGr41Enhanced);
    if ((enhanced & kPackedPixel) && core_ != nullptr) {
      // The enhanced mode runs the CRTC in word mode, so that CR13 counts four bytes a
      // line, while its start address still counts doublewords: in the CRTC's word units
      // that is twice the start registers.
      extensions.packed_pixel_8bpp = true;
      const uint32_t registers = uint32_t(core_->reg(VgaUnit::crtc, vga::kCrStartAddressHigh))
                                     << 8 |
                                 core_->reg(VgaUnit::crtc, vga::kCrStartAddressLow);
      // The core adds this to the start registers, so one more copy of them and twice the high
      // bits double the whole address. With registers 4000h and high part 10000h this is 24000h,
      // and the sum is 28000h = 2 * 14000h.
      extensions.start_address_high = registers + 2 * extensions.start_address_high;
      // GR41 = 09h has the mode bit set and 4 in bits 1-3, which selects 108 MHz.
      extensions.dot_clock_hz = kClocksHz[(enhanced & kClockSelect) >> 1];
      // One bit raises all three counts by 1024, so they cannot be extended separately.
      if (display & kCountsBit10) {
        extensions.vertical_total_high = kTenBitLimit;
        extensions.vertical_retrace_start_high = kTenBitLimit;
        extensions.line_compare_high = kTenBitLimit;
      }
    }
    return extensions;
  }

  const VesaPersonality* vesaPersonality() const override {
    return variant_.qvision ? &personality_ : nullptr;
  }

  bool programMode(const VesaModeGeometry& mode) override {
    const uint32_t offset_units = mode.line_bytes / kOffsetUnitBytes;
    // The offset has nine bits, so the longest line is 511 * 4 = 2044 bytes. Everything is checked
    // before the first write, so a refused mode leaves the registers alone.
    if (mode.bits_per_pixel != 8 || mode.line_bytes % kOffsetUnitBytes != 0 ||
        offset_units >= kOffsetRegisterLimit || core_ == nullptr) {
      return false;
    }
    resetBanks();
    // The mask picks out the one bit, so FFh here sets bit 7 and nothing else in GR42.
    updateExtensionBits(VgaUnit::graphics, kGr42Display, kGranularity16k,
                        personality_.windows.granularity_kb == 16 ? 0xFF : 0);
    // The CRTC holds the vertical total less 2 in ten bits. A total of 1066 is stored as 1064 and
    // needs bit 10; a total of 806 is stored as 804 and does not.
    const bool tall = mode.timing.vertical_total - 2u >= kTenBitLimit;
    updateExtensionBits(VgaUnit::graphics, kGr42Display, kCountsBit10, tall ? 0xFF : 0);
    // Word mode: doubleword addressing off, CR17 byte mode off.
    core_->setReg(
        VgaUnit::crtc, vga::kCrUnderlineLocation,
        uint8_t(core_->reg(VgaUnit::crtc, vga::kCrUnderlineLocation) & ~vga::kDoublewordMode));
    core_->setReg(VgaUnit::crtc, vga::kCrModeControl,
                  uint8_t(core_->reg(VgaUnit::crtc, vga::kCrModeControl) & ~vga::kByteMode));
    // 1280 bytes a line is 320 units, or 140h: CR13 takes 40h and GR42 bit 0 takes the 1.
    writeOffset(offset_units);
    const uint32_t clock = NearestClockIndex(kClocksHz, mode.timing.dot_clock_hz);
    // The enhanced bit goes on last, once the addressing mode and line offset it depends on are in
    // place.
    updateExtensionBits(VgaUnit::graphics, kGr41Enhanced, kClockSelect | kPackedPixel,
                        uint8_t(clock << 1 | kPackedPixel));
    return true;
  }

  void enterStandardMode() override {
    updateExtensionBits(VgaUnit::graphics, kGr41Enhanced, kClockSelect | kPackedPixel, 0);
    // A leftover offset bit would lengthen each line by 256 units, and a leftover count bit would
    // add 1024 to the vertical counts. The start bits in the same register are cleared by
    // resetBanks.
    updateExtensionBits(VgaUnit::graphics, kGr42Display,
                        kGranularity16k | kCountsBit10 | kOffsetBit8, 0);
    resetBanks();
  }

  void setWindowBank(VesaWindow window, uint32_t bank) override {
    // There is one read/write window, so a request for window B is ignored and windowBank reports
    // 0 for it.
    if (window == VesaWindow::a)
      updateExtensionBits(VgaUnit::graphics, kGr45Bank0, 0xFF, uint8_t(bank));
  }

  uint32_t windowBank(VesaWindow window) const override {
    return window == VesaWindow::a ? registers_.unit(VgaUnit::graphics).value(kGr45Bank0) : 0;
  }

  bool setDisplayStart(uint32_t byte_offset) override {
    // Offset 50000h becomes doubleword 14000h: CR0C = 40h, CR0D = 00h and 1 in GR42 bits 2-3.
    // Eighteen bits of doublewords cover 1 MB, so an offset of 100000h or more is refused.
    const uint32_t address = byte_offset / kStartUnitBytes;
    if (address >> 18 != 0 || core_ == nullptr) return false;
    core_->setReg(VgaUnit::crtc, vga::kCrStartAddressHigh, uint8_t(address >> 8));
    core_->setReg(VgaUnit::crtc, vga::kCrStartAddressLow, uint8_t(address));
    updateExtensionBits(VgaUnit::graphics, kGr42Display, kStartBits, uint8_t((address >> 16) << 2));
    return true;
  }

  bool setLineOffset(uint32_t bytes) override {
    // Rounds up to whole doublewords: 801 bytes becomes 201 units. Zero is refused, and so is
    // 2045, which rounds up to 512 units.
    const uint32_t units = (bytes + kOffsetUnitBytes - 1) / kOffsetUnitBytes;
    if (units == 0 || units >= kOffsetRegisterLimit || core_ == nullptr) return false;
    writeOffset(units);
    return true;
  }

 protected:
  uint32_t openGates() const override {
    // The whole byte must match. 0Fh gives the mask 6, opening gates 1 and 2, 05h gives 2, and any
    // other value closes both. Since the key lives in the register file, there is no separate flag
    // to keep in step.
    const uint8_t key = registers_.unit(VgaUnit::graphics).value(kGr0FKey);
    if (key == kQVisionKey) return 1u << kExtensionsGate | 1u << kQVisionGate;
    return key == kExtensionsKey ? 1u << kExtensionsGate : 0;
  }

  void registerWritten(VgaUnit unit, uint8_t index) override {
    // GR42 is included because its bit 7 changes the bank unit; GR41 is left out because windowMap
    // does not use it.
    if (unit == VgaUnit::graphics && (index == kGr40Control || index == kGr42Display ||
                                      index == kGr45Bank0 || index == kGr46Bank1)) {
      windowMapChanged();
    }
  }

  void resetChip() override {
    // GR54 is defined only for the QVision chips, so the same condition guards the store here.
    if (variant_.qvision) {
      registers_.unit(VgaUnit::graphics).set(kGr54Memory, QVisionMemory(vramKb()));
    }
  }

 private:
  void defineRegisters() {
    constexpr uint8_t gate = kExtensionsGate;
    ExtensionRegisterFile& graphics = registers_.unit(VgaUnit::graphics);
    // The ID and key are ungated, since a key behind its own gate could never be written. GR42 bit
    // 7 sticks only on the QVision 1280, where it selects the bank unit.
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
    // GR54 has no writable bits and gets its value in resetChip. In GR56 only bit 2 is fixed, with
    // the writable mask FBh, so software cannot change which chip it finds.
    graphics.define({
        {0x50, 0x00, 0xFF, kQVisionGate},
        {0x51, 0x00, 0xFF, kQVisionGate},
        {kGr54Memory, 0x00, 0x00, kQVisionGate},
        {kGr56Configuration, static_cast<uint8_t>(variant_.qv1280 ? kIs1280 : 0),
         static_cast<uint8_t>(~kIs1280), kQVisionGate},
    });
  }

  // CR13 and its ninth bit in GR42 bit 0.
  void writeOffset(uint32_t units) {
    // Both halves are written each time, so going from 320 units to 200 also clears the ninth bit.
    core_->setReg(VgaUnit::crtc, vga::kCrOffset, uint8_t(units));
    updateExtensionBits(VgaUnit::graphics, kGr42Display, kOffsetBit8, uint8_t(units >> 8));
  }

  // GR45 maps the whole window at bank 0; start bits 0.
  void resetBanks() {
    // The split is removed as well, because with it set GR45 would map only the lower 32 KB of the
    // window.
    updateExtensionBits(VgaUnit::graphics, kGr40Control, kSplitWindow, 0);
    updateExtensionBits(VgaUnit::graphics, kGr45Bank0, 0xFF, 0);
    updateExtensionBits(VgaUnit::graphics, kGr46Bank1, 0xFF, 0);
    updateExtensionBits(VgaUnit::graphics, kGr42Display, kStartBits, 0);
  }

  CompaqVariant variant_;
  VesaPersonality personality_;
};

}  // namespace

std::unique_ptr<Card> CreateCompaqCard(const CompaqVariant& variant, uint32_t vram_kb) {
  return std::make_unique<CompaqCard>(variant, vram_kb);
}

std::span<const CompaqVariant> CompaqVariants() { return kVariants; }

namespace {
// One row per variant, in table order, built at compile time once the card class is complete.
constexpr auto kCards = CatalogueRows<CompaqCard, kVariants>();
}  // namespace

std::span<const CardEntry> CompaqCards() { return kCards; }

}  // namespace vpc
