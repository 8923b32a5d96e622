/*
 * Models a line of SVGA chips with one card class; the chips differ by version byte, second-family
 * registers, VESA support and start-address unit. SR0B, SR0D and SR0E are handled in the class
 * because what they reach depends on the register mode, while CR1E, CR1F, CR27 and GR0F sit in the
 * shared extension register file. Banking, start address and packed mode are taken from the
 * new-mode copies, whichever mode is selected. Code that changes a bank source must call
 * windowMapChanged() afterwards, since windowMap() works the window out from that state.
 */
#include "machine/cards/trident.h"

#include <string>

#include "machine/bios/video_interrupt.h"
#include "machine/cards/banked_window.h"
#include "machine/cards/catalogue.h"
#include "machine/cards/packed_mode_card.h"
#include "machine/cards/video_rom.h"
#include "machine/vga/vga_core.h"
#include "machine/vga/vga_registers.h"

namespace vpc {
namespace {

constexpr uint8_t kSr0BVersion = 0x0B;
constexpr uint8_t kSr0DModeControl2 = 0x0D;
constexpr uint8_t kSr0EModeControl1 = 0x0E;
constexpr uint8_t kCr1EModuleTest = 0x1E;
constexpr uint8_t kCr1FMemory = 0x1F;
constexpr uint8_t kCr27StartHigh = 0x27;
constexpr uint8_t kGr0FBanking = 0x0F;
constexpr uint16_t kWriteBankPort = 0x3D8;
constexpr uint16_t kReadBankPort = 0x3D9;

constexpr uint8_t kInvertedBit = 0x02;       // SR0E bit 1, new mode
constexpr uint8_t kPackedPixel = 0x40;       // SR0D bit 6, new mode
constexpr uint8_t kEightByteStart = 0x10;    // SR0D bit 4, new mode
constexpr uint8_t kStartBit16 = 0x20;        // CR1E bit 5
constexpr uint8_t kStartBit16Enable = 0x80;  // CR1E bit 7
constexpr uint8_t kSeparateBanks = 0x01;     // GR0F bit 0
constexpr uint8_t kBankPortsOn = 0x04;       // GR0F bit 2
constexpr uint8_t kPortBankMask = 0x1F;
constexpr uint32_t kBankBytes = 0x10000;

// Rounds down to the nearest strap step: 768 KB gives 2, 512 KB gives 1 and 256 KB gives 0.
uint8_t MemoryStrap(uint32_t vram_kb) {
  if (vram_kb >= 1024) return 3;
  if (vram_kb >= 768) return 2;
  return vram_kb >= 512 ? 1 : 0;
}

// CR13 holds at most 255, and 255 units of 4 bytes are 1020, four short of a 1024-pixel line at
// one byte a pixel. That is why mode 62h is listed for variants with 8-byte start units and 0
// takes its place for the others.
VesaPersonality PersonalityOf(const TridentVariant& variant) {
  VesaPersonality personality;
  personality.version = vbe::kVersion12;
  personality.oem_string = std::string("Trident ") + variant.name;
  // In word mode CR13 reaches 1020 bytes a line: 1024x768 only with 8-byte units.
  personality.modes =
      VesaModeList({0x5C, 0x5D, 0x5E, uint8_t(variant.eight_byte_start ? 0x62 : 0)});
  return personality;
}

// SR0D and SR0E are two-element arrays indexed by registerMode() for guest accesses. The bank,
// packed-mode and start-unit code reads element kNew directly, so old-mode writes do not affect
// the window or the picture.
class TridentCard final : public PackedModeCard {
 public:
  TridentCard(const TridentVariant& variant, uint32_t vram_kb)
      : PackedModeCard(vram_kb, {0x0F, 0x0F, 0x3F}), variant_(variant) {
    defineRegisters();
    rom_ = BuildVideoRom({{0x0080, std::string("TRIDENT MICROSYSTEMS ") + variant_.name},
                          {0x00C0, "Copyright Trident Microsystems Inc."}});
    personality_ = PersonalityOf(variant_);
  }

  std::vector<uint16_t> ownedPorts() const override {
    if (!variant_.second_family) return {};
    return {kWriteBankPort, kReadBankPort};
  }

  uint8_t readPort(uint16_t port) override {
    return port == kWriteBankPort ? write_bank_ : read_bank_;
  }

  // Five bits give banks 0 to 31. The value is kept even while GR0F bit 2 is clear and takes
  // effect once that bit is set.
  void writePort(uint16_t port, uint8_t value) override {
    (port == kWriteBankPort ? write_bank_ : read_bank_) = value & kPortBankMask;
    windowMapChanged();
  }

  void windowMap(const VgaCore& core, WindowMap& map) const override {
    const uint8_t banking = registers_.unit(VgaUnit::graphics).value(kGr0FBanking);
    // SR0E supplies the bank unless the ports take over: 3 in its low four bits puts the window at
    // 30000h. With GR0F = 04h the 3D8h bank serves reads and writes; with 05h reads use 3D9h
    // instead. GR0F bit 0 without bit 2 changes nothing.
    BankedWindow banks = BankedWindow::Single((mode_control1_[kNew] & 0x0F) * kBankBytes);
    if (variant_.second_family && (banking & kBankPortsOn)) {
      banks = (banking & kSeparateBanks)
                  ? BankedWindow::ReadWrite(read_bank_ * kBankBytes, write_bank_ * kBankBytes)
                  : BankedWindow::Single(write_bank_ * kBankBytes);
    }
    MapBankedWindow(core, banks, map);
  }

  const VesaPersonality* vesaPersonality() const override {
    return variant_.vesa ? &personality_ : nullptr;
  }

  // Stores the bank straight into the new-mode copy, without the bit 1 inversion that a guest
  // write through writeSpecial() undergoes. Bits 4-7 are kept, and a bank above 15 is cut to its
  // low four bits.
  void setWindowBank(VesaWindow window, uint32_t bank) override {
    if (window != VesaWindow::a) return;
    mode_control1_[kNew] = uint8_t((mode_control1_[kNew] & 0xF0) | (bank & 0x0F));
    windowMapChanged();
  }

  uint32_t windowBank(VesaWindow window) const override {
    return window == VesaWindow::a ? mode_control1_[kNew] & 0x0F : 0;
  }

 protected:
  // A read of SR0B has a side effect: it moves later SR0D and SR0E accesses to the new-mode
  // copies. SR0E reads back as stored, so a guest that wrote 01h in the new mode sees 03h.
  bool readSpecial(VgaUnit unit, uint8_t index, uint8_t& value) override {
    if (unit != VgaUnit::sequencer) return false;
    switch (index) {
      case kSr0BVersion:
        new_mode_ = true;
        value = variant_.version;
        return true;
      case kSr0DModeControl2: value = mode_control2_[registerMode()]; return true;
      case kSr0EModeControl1: value = mode_control1_[registerMode()]; return true;
      default: return false;
    }
  }

  bool writeSpecial(VgaUnit unit, uint8_t index, uint8_t value) override {
    if (unit != VgaUnit::sequencer) return false;
    switch (index) {
      // The value written to SR0B is dropped; the write itself selects the old mode.
      case kSr0BVersion: new_mode_ = false; return true;
      case kSr0DModeControl2: mode_control2_[registerMode()] = value; return true;
      case kSr0EModeControl1:
        // To get bank 3 the guest writes 01h, since 01h XOR 02h is 03h. Old-mode writes are stored
        // unchanged in the other copy, which windowMap() does not read.
        mode_control1_[registerMode()] = new_mode_ ? value ^ kInvertedBit : value;
        windowMapChanged();
        return true;
      default: return false;
    }
  }

  uint32_t openGates() const override { return kAlwaysOpen; }

  // GR0F bits 0 and 2 choose which bank registers windowMap() uses, so a write here can move the
  // window though no bank value changed.
  void registerWritten(VgaUnit unit, uint8_t index) override {
    if (unit == VgaUnit::graphics && index == kGr0FBanking) windowMapChanged();
  }

  void resetChip() override {
    registers_.unit(VgaUnit::crtc).set(kCr1FMemory, MemoryStrap(vramKb()));
    new_mode_ = false;
    mode_control1_ = {};
    mode_control2_ = {};
    write_bank_ = 0;
    read_bank_ = 0;
  }

  uint32_t startUnitBytes() const override {
    if (mode_control2_[kNew] & kEightByteStart) return 8;
    return packedMode() ? 4 : 0;
  }

  int startHighBits() const override { return variant_.second_family ? 3 : 1; }

  // Returns the start-address bits from 16 up, shifted down to bit 0. CR1E = A0h and CR27 = 02h
  // give 1 | 4 = 5, that is bits 16 and 18; CR1E = 20h lacks its enable and adds nothing.
  uint32_t startHigh() const override {
    const ExtensionRegisterFile& crtc = registers_.unit(VgaUnit::crtc);
    const uint8_t module_test = crtc.value(kCr1EModuleTest);
    const uint32_t bit16 = (module_test & kStartBit16Enable) && (module_test & kStartBit16);
    return bit16 | uint32_t(crtc.value(kCr27StartHigh) & 0x03) << 1;
  }

  // Bit 16 turns its enable on with it; clearing it leaves the enable alone.
  void setStartHigh(uint32_t bits) override {
    if (bits & 1) {
      updateExtensionBits(VgaUnit::crtc, kCr1EModuleTest, kStartBit16 | kStartBit16Enable,
                          kStartBit16 | kStartBit16Enable);
    } else {
      updateExtensionBits(VgaUnit::crtc, kCr1EModuleTest, kStartBit16, 0);
    }
    updateExtensionBits(VgaUnit::crtc, kCr27StartHigh, 0x03, uint8_t(bits >> 1));
  }

  bool packedMode() const override { return mode_control2_[kNew] & kPackedPixel; }

  void enterPackedMode() override {
    // Bank and start bits left by the previous mode would otherwise carry over into the new one.
    resetBanks();
    // Both bits are cleared before being set, so a bit 4 left by a program does not survive on a
    // variant whose BIOS uses word mode.
    mode_control2_[kNew] =
        uint8_t((mode_control2_[kNew] & ~(kPackedPixel | kEightByteStart)) | kPackedPixel |
                (variant_.eight_byte_start ? kEightByteStart : 0));
    if (!variant_.eight_byte_start && core_ != nullptr) {
      // Word mode: doubleword addressing off, CR17 byte mode off.
      core_->setReg(
          VgaUnit::crtc, vga::kCrUnderlineLocation,
          uint8_t(core_->reg(VgaUnit::crtc, vga::kCrUnderlineLocation) & ~vga::kDoublewordMode));
      core_->setReg(VgaUnit::crtc, vga::kCrModeControl,
                    uint8_t(core_->reg(VgaUnit::crtc, vga::kCrModeControl) & ~vga::kByteMode));
    }
  }

  void leavePackedMode() override {
    mode_control2_[kNew] &= uint8_t(~(kPackedPixel | kEightByteStart));
    resetBanks();
  }

 private:
  static constexpr int kOld = 0;
  static constexpr int kNew = 1;
  int registerMode() const { return new_mode_ ? kNew : kOld; }

  void defineRegisters() {
    ExtensionRegisterFile& crtc = registers_.unit(VgaUnit::crtc);
    crtc.define({
        {kCr1EModuleTest, 0x00, 0xFF, kUngated},
        {kCr1FMemory, 0x00, 0x00, kUngated},
    });
    if (!variant_.second_family) return;
    crtc.define({kCr27StartHigh, 0x00, 0xFF, kUngated});
    registers_.unit(VgaUnit::graphics).define({kGr0FBanking, 0x00, 0xFF, kUngated});
  }

  // Bank 0 through SR0E, start bits 0.
  void resetBanks() {
    mode_control1_[kNew] &= 0xF0;
    write_bank_ = 0;
    read_bank_ = 0;
    // Turning the port banks off returns the window to the SR0E bank just cleared.
    updateExtensionBits(VgaUnit::graphics, kGr0FBanking, kSeparateBanks | kBankPortsOn, 0);
    setStartHigh(0);
    windowMapChanged();
  }

  TridentVariant variant_;
  VesaPersonality personality_;
  bool new_mode_ = false;
  std::array<uint8_t, 2> mode_control1_{};  // SR0E, old and new mode
  std::array<uint8_t, 2> mode_control2_{};  // SR0D, old and new mode
  uint8_t write_bank_ = 0;                  // 3D8h
  uint8_t read_bank_ = 0;                   // 3D9h
};

constexpr uint32_t kKb256To1024By256[] = {256, 512, 768, 1024};

// name, version, second family, VESA, 8-byte start units
// clang-format off
constexpr TridentVariant kVariants[] = {
    {{"tr-8800br", "Trident TVGA 8800BR", 256, kKb256To512},
     "TVGA 8800BR", 0x01},
    {{"tr-8800cs", "Trident TVGA 8800CS", 512, kKb256To512},
     "TVGA 8800CS", 0x02},
    {{"tr-8900b", "Trident TVGA 8900B", 512, kKb256To1024By256},
     "TVGA 8900B", 0x03},
    {{"tr-8900c", "Trident TVGA 8900C", 1024, kKb256To1024By256},
     "TVGA 8900C", 0x04, false, true, false},
    {{"tr-9000", "Trident TVGA 9000", 512, kKb256To512},
     "TVGA 9000", 0x23, false, true, true},
    {{"tr-8900cl", "Trident TVGA 8900CL", 1024, kKb256To1024By256},
     "TVGA 8900CL", 0x33, true, true, false},
    {{"tr-9000i", "Trident TVGA 9000i", 512, kKb256To512},
     "TVGA 9000i", 0x43, false, true, true},
    {{"tr-9200cxr", "Trident TVGA 9200CXr", 1024, kKb512To1024},
     "TVGA 9200CXr", 0x53, true, true, true},
    {{"tr-9100b", "Trident LCD 9100B flat-panel controller", 512, kKb256To1024By256},
     "LCD 9100B", 0x63, true, true, true},
    {{"tr-9420", "Trident TGUI 9420", 1024, kKb512To1024},
     "TGUI 9420", 0x73, true, true, true},
    {{"tr-8200", "Trident LX 8200 flat-panel controller", 512, kKb256To1024By256},
     "LX 8200", 0x83, true, true, true},
    {{"tr-9400cxi", "Trident TGUI 9400CXi", 1024, kKb512To1024},
     "TGUI 9400CXi", 0x93, true, true, true},
    {{"tr-9320", "Trident LCD 9320 flat-panel controller", 1024, kKb512To1024},
     "LCD 9320", 0xA3, true, true, true},
    {{"tr-9440", "Trident TGUI 9440 (a version the detection does not name)", 1024, kKb512To1024},
     "TGUI 9440", 0xE3, true, true, true},
};
// clang-format on

constexpr auto kEntries = CatalogueRows<TridentCard, kVariants>();

}  // namespace

std::span<const CardEntry> TridentCards() { return kEntries; }

std::unique_ptr<Card> CreateTridentCard(const TridentVariant& variant, uint32_t vram_kb) {
  return std::make_unique<TridentCard>(variant, vram_kb);
}

}  // namespace vpc
