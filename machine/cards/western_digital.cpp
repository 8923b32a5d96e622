#include "machine/cards/western_digital.h"

#include <string>

#include "machine/cards/banked_window.h"
#include "machine/cards/extended_card.h"
#include "machine/cards/video_rom.h"
#include "machine/vga/vga_core.h"

namespace vpc {
namespace {

constexpr uint8_t kPr5Gate = 1;
constexpr uint8_t kPr10Gate = 2;
constexpr uint8_t kPr20Gate = 3;

// Graphics controller: PR0A, PR0B, PR1-PR5.
constexpr uint8_t kGr09Pr0A = 0x09;
constexpr uint8_t kGr0APr0B = 0x0A;
constexpr uint8_t kGr0BPr1 = 0x0B;
constexpr uint8_t kGr0DPr3 = 0x0D;
constexpr uint8_t kGr0FPr5 = 0x0F;
// CRTC: PR10 and the registers it opens.
constexpr uint8_t kCr29Pr10 = 0x29;
constexpr uint8_t kCr31PanelControl = 0x31;
constexpr uint8_t kCr36IdHigh = 0x36;
constexpr uint8_t kCr37IdLow = 0x37;
constexpr uint8_t kCr3EExtension = 0x3E;
// Sequencer: PR20 and the registers it opens.
constexpr uint8_t kSr06Pr20 = 0x06;
constexpr uint8_t kSr10Pr30 = 0x10;
constexpr uint8_t kSr11Pr31 = 0x11;
constexpr uint8_t kSr14Pr34 = 0x14;

constexpr uint8_t kPr1SplitWindow = 0x08;     // GR0B bit 3: PR0B maps the upper half
constexpr uint8_t kPr1MemoryStrap = 0xC0;     // GR0B bits 6-7
constexpr uint8_t kPr31SeparateBanks = 0x80;  // SR11 bit 7: PR0A reads, PR0B writes
constexpr uint8_t kCr3E2MbStrap = 0x80;
constexpr uint32_t kGranularity = 0x1000;

const WdVariant kVariants[] = {
    // name,     generation,              banks, CR31,  ID,         bank bit 8
    {"PVGA1A",  WdGeneration::pvga1a,   0x7F,  0x00, {0, 0},     false},
    {"WD90C00", WdGeneration::wd90c00,  0x7F,  0x00, {0, 0},     false},
    {"WD90C11", WdGeneration::wd90c1x,  0x7F,  0x00, {0, 0},     false},
    {"WD90C20", WdGeneration::wd90c2x,  0x7F,  0x07, {0, 0},     false},
    {"WD90C20A", WdGeneration::wd90c2x, 0x7F,  0x97, {0, 0},     false},
    {"WD90C22", WdGeneration::wd90c2x,  0x7F,  0xFF, {0, 0},     false},
    {"WD90C24", WdGeneration::wd90c24,  0xFF,  0xFF, {'2', '4'}, false},
    {"WD90C26", WdGeneration::wd90c24,  0xFF,  0xFF, {'2', '6'}, false},
    {"WD90C27", WdGeneration::wd90c24,  0xFF,  0xFF, {'3', '7'}, false},
    {"WD90C30", WdGeneration::wd90c3x,  0xFF,  0x00, {'3', '0'}, false},
    {"WD90C31", WdGeneration::wd90c3x,  0xFF,  0x00, {'3', '1'}, false},
    {"WD90C33", WdGeneration::wd90c3x,  0xFF,  0x00, {'3', '3'}, true},
    {"WD90C35", WdGeneration::wd90c3x,  0xFF,  0x00, {'3', '5'}, true},
};

bool AtLeast(WdGeneration generation, WdGeneration than) { return generation >= than; }

uint8_t MemoryStrap(uint32_t vram_kb) {
  if (vram_kb >= 1024) return 0xC0;
  return vram_kb >= 512 ? 0x80 : 0x40;
}

class WdCard final : public ExtendedCard {
 public:
  WdCard(const WdVariant& variant, uint32_t vram_kb)
      : ExtendedCard(vram_kb, {0x1F, 0x0F, 0x3F}), variant_(variant) {
    defineRegisters();
    const std::string banner = std::string(variant_.generation == WdGeneration::pvga1a
                                               ? "Paradise "
                                               : "Western Digital ") +
                               variant_.name + " VGA BIOS";
    // "VGA=" at C007Dh is the signature every Paradise-derived BIOS carries.
    rom_ = BuildVideoRom({{0x007D, "VGA="}, {0x0090, banner}});
  }

  void windowMap(const VgaCore& core, WindowMap& map) const override {
    const ExtensionRegisterFile& graphics = registers_.unit(VgaUnit::graphics);
    const ExtensionRegisterFile& sequencer = registers_.unit(VgaUnit::sequencer);
    uint32_t bank_a = graphics.value(kGr09Pr0A);
    uint32_t bank_b = graphics.value(kGr0APr0B);
    if (variant_.bank_bit_8) {
      bank_a |= uint32_t(sequencer.bit(kSr14Pr34, 6)) << 8;
      bank_b |= uint32_t(sequencer.bit(kSr14Pr34, 7)) << 8;
    }
    bank_a *= kGranularity;
    bank_b *= kGranularity;
    BankedWindow banks = BankedWindow::Single(bank_a);
    if (sequencer.value(kSr11Pr31) & kPr31SeparateBanks) {
      banks = BankedWindow::ReadWrite(bank_a, bank_b);
    } else if (graphics.value(kGr0BPr1) & kPr1SplitWindow) {
      banks = BankedWindow::Halves(bank_a, bank_b);
    }
    MapBankedWindow(core, banks, map);
  }

  DisplayExtensions displayExtensions() const override {
    DisplayExtensions extensions;
    const uint8_t pr3 = registers_.unit(VgaUnit::graphics).value(kGr0DPr3);
    extensions.start_address_high =
        uint32_t((pr3 >> 3) & 3) << 16 |
        uint32_t(registers_.unit(VgaUnit::crtc).bit(kCr3EExtension, 6)) << 18;
    return extensions;
  }

 protected:
  uint32_t openGates() const override {
    uint32_t gates = 0;
    if ((registers_.unit(VgaUnit::graphics).value(kGr0FPr5) & 0x07) == 0x05) {
      gates |= 1u << kPr5Gate;
    }
    if ((registers_.unit(VgaUnit::crtc).value(kCr29Pr10) & 0x8F) == 0x85) {
      gates |= 1u << kPr10Gate;
    }
    if ((registers_.unit(VgaUnit::sequencer).value(kSr06Pr20) & 0x48) == 0x48) {
      gates |= 1u << kPr20Gate;
    }
    return gates;
  }

  void registerWritten(VgaUnit unit, uint8_t index) override {
    const bool banks = (unit == VgaUnit::graphics &&
                        (index == kGr09Pr0A || index == kGr0APr0B || index == kGr0BPr1)) ||
                       (unit == VgaUnit::sequencer &&
                        (index == kSr11Pr31 || index == kSr14Pr34));
    if (banks) windowMapChanged();
  }

  void resetChip() override {
    ExtensionRegisterFile& graphics = registers_.unit(VgaUnit::graphics);
    graphics.set(kGr0BPr1, MemoryStrap(vramKb()));
    if (variant_.bank_bit_8) {
      registers_.unit(VgaUnit::crtc).set(kCr3EExtension, vramKb() >= 2048 ? kCr3E2MbStrap : 0);
    }
  }

 private:
  void defineRegisters() {
    const WdGeneration generation = variant_.generation;
    registers_.unit(VgaUnit::graphics).define({
        {kGr09Pr0A, 0x00, variant_.bank_mask, kPr5Gate},
        {kGr0APr0B, 0x00, variant_.bank_mask, kPr5Gate},
        {kGr0BPr1, 0x00, static_cast<uint8_t>(~kPr1MemoryStrap), kPr5Gate},
        {0x0C, 0x00, 0xFF, kPr5Gate},  // PR2 video select
        {kGr0DPr3, 0x00, 0xFF, kPr5Gate},
        {0x0E, 0x00, 0xFF, kPr5Gate},  // PR4 video control
        {kGr0FPr5, 0x00, 0xFF, kUngated},
    });
    if (!AtLeast(generation, WdGeneration::wd90c00)) return;

    ExtensionRegisterFile& crtc = registers_.unit(VgaUnit::crtc);
    crtc.define({kCr29Pr10, 0x00, 0xFF, kUngated});
    for (uint8_t index = 0x2A; index <= 0x30; ++index) {  // PR11-PR17
      crtc.define({index, 0x00, 0xFF, kPr10Gate});
    }
    if (!AtLeast(generation, WdGeneration::wd90c1x)) return;

    ExtensionRegisterFile& sequencer = registers_.unit(VgaUnit::sequencer);
    sequencer.define({
        {kSr06Pr20, 0x00, 0xFF, kUngated},
        {0x07, 0x00, 0xFF, kPr20Gate},  // PR21 display configuration
        {0x08, 0x00, 0xFF, kPr20Gate},  // PR22 scratch pad
        {0x09, 0x00, 0xFF, kPr20Gate},  // PR23 scratch pad
        {kSr11Pr31, 0x00, 0xFF, kPr20Gate},
        {0x12, 0x00, 0xFF, kPr20Gate},  // PR32 miscellaneous control
        {0x13, 0x00, 0xFF, kPr20Gate},  // PR33 DRAM timing
    });
    // The flat-panel 90C20/20A/22 have no PR30 memory interface register.
    if (generation != WdGeneration::wd90c2x) {
      sequencer.define({kSr10Pr30, 0x00, 0xFF, kPr20Gate});
    }
    if (generation == WdGeneration::wd90c2x || generation == WdGeneration::wd90c24) {
      crtc.define({
          {kCr31PanelControl, 0x00, variant_.panel_control_mask, kPr10Gate},
          {0x32, 0x00, 0xFF, kPr10Gate},  // panel status and control
          {0x33, 0x00, 0xFF, kPr10Gate},
          {0x34, 0x00, 0xFF, kPr10Gate},  // flat-panel unlock
      });
    }
    if (!AtLeast(generation, WdGeneration::wd90c24)) return;

    sequencer.define({kSr14Pr34, 0x00, static_cast<uint8_t>(variant_.bank_bit_8 ? 0xCF : 0x0F),
                      kPr20Gate});
    crtc.define({
        {kCr36IdHigh, static_cast<uint8_t>(variant_.id_digits[0]), 0x00, kPr10Gate},
        {kCr37IdLow, static_cast<uint8_t>(variant_.id_digits[1]), 0x00, kPr10Gate},
    });
    if (variant_.bank_bit_8) {
      crtc.define({kCr3EExtension, 0x00, static_cast<uint8_t>(~kCr3E2MbStrap), kPr10Gate});
    }
  }

  WdVariant variant_;
};

}  // namespace

const WdVariant& WdVariantOf(WdChip chip) { return kVariants[static_cast<int>(chip)]; }

std::unique_ptr<Card> CreateWdCard(const WdVariant& variant, uint32_t vram_kb) {
  return std::make_unique<WdCard>(variant, vram_kb);
}

}  // namespace vpc
