/*
 * Emulates the Paradise and Western Digital VGA family with one card class and a table of
 * variants. Extension registers are defined by chip generation and sit behind three gates, which
 * openGates works out from key values held in GR0F, CR29 and SR06. The register file is the shared
 * state: programs write it through the gates, the BIOS methods change it with updateExtensionBits,
 * and windowMap and displayExtensions derive the memory window and the picture from it.
 * registerWritten reports program writes that move the window.
 */
#include "machine/cards/western_digital.h"

#include <string>

#include "machine/bios/video_interrupt.h"
#include "machine/cards/banked_window.h"
#include "machine/cards/extended_card.h"
#include "machine/cards/video_rom.h"
#include "machine/vga/vga_core.h"
#include "machine/vga/vga_registers.h"

namespace vpc {
namespace {

// Gate numbers are bit positions in the mask openGates returns, and the last field of each
// register definition names one of them.
constexpr uint8_t kPr5Gate = 1;
constexpr uint8_t kPr10Gate = 2;
constexpr uint8_t kPr20Gate = 3;

// Graphics controller: PR0A, PR0B, PR1-PR5.
constexpr uint8_t kGr09Pr0A = 0x09;
constexpr uint8_t kGr0APr0B = 0x0A;
constexpr uint8_t kGr0BPr1 = 0x0B;
constexpr uint8_t kGr0CPr2 = 0x0C;
constexpr uint8_t kGr0DPr3 = 0x0D;
constexpr uint8_t kGr0EPr4 = 0x0E;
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
// CR3E bit 7: set at reset when 2 MB is fitted and masked from program writes.
constexpr uint8_t kCr3E2MbStrap = 0x80;
// CR3E bit 6: display start bit 18, on the chips that also have bank bit 8.
constexpr uint8_t kCr3EStartBit18 = 0x40;
constexpr uint8_t kPr3StartBits = 0x18;     // GR0D bits 3-4: start bits 16-17
constexpr uint8_t kPr2ClockSelect2 = 0x02;  // GR0C bit 1: third clock select line
constexpr uint8_t kPr4PackedPixel = 0x01;   // GR0E bit 0: 8-bit video path, 256 colours
constexpr uint8_t kPr34BankBits8 = 0xC0;    // SR14 bit 6 PR0A, bit 7 PR0B
// One bank step is 4 KB, so an eight-bit bank register covers 1 MB and bank bit 8 extends that to
// 2 MB.
constexpr uint32_t kGranularity = 0x1000;

// The clock chip's eight frequencies, numbered by PR2 bit 1 above Misc Output bits 2-3.
constexpr uint32_t kClocksHz[] = {25175000, 28322000, 65000000, 36000000,
                                  40000000, 44900000, 50350000, 31500000};
constexpr uint32_t kStartUnitBytes = 4;
constexpr uint32_t kOffsetUnitBytes = 8;
constexpr uint32_t kOffsetRegisterLimit = 1u << 8;  // CR13 only

// clang-format off
constexpr WdVariant kVariants[] = {
    // card; name, generation, banks, CR31, ID, bank bit 8
    {{"wd-pvga1a", "Western Digital (Paradise) PVGA1A", 512, kKb256To512},
     "PVGA1A", WdGeneration::pvga1a, 0x7F, 0x00, {0, 0}, false},
    {{"wd-90c00", "Western Digital WD90C00", 512, kKb256To512},
     "WD90C00", WdGeneration::wd90c00, 0x7F, 0x00, {0, 0}, false},
    {{"wd-90c11", "Western Digital WD90C11", 512, kKb256To512},
     "WD90C11", WdGeneration::wd90c1x, 0x7F, 0x00, {0, 0}, false},
    {{"wd-90c20", "Western Digital WD90C20 flat-panel controller", 512, kKb256To512},
     "WD90C20", WdGeneration::wd90c2x, 0x7F, 0x07, {0, 0}, false},
    {{"wd-90c20a", "Western Digital WD90C20A flat-panel controller", 512, kKb256To512},
     "WD90C20A", WdGeneration::wd90c2x, 0x7F, 0x97, {0, 0}, false},
    {{"wd-90c22", "Western Digital WD90C22 flat-panel controller", 512, kKb256To512},
     "WD90C22", WdGeneration::wd90c2x, 0x7F, 0xFF, {0, 0}, false},
    {{"wd-90c24", "Western Digital WD90C24 flat-panel controller", 1024, kKb512To1024},
     "WD90C24", WdGeneration::wd90c24, 0xFF, 0xFF, {'2', '4'}, false},
    {{"wd-90c26", "Western Digital WD90C26 flat-panel controller", 1024, kKb512To1024},
     "WD90C26", WdGeneration::wd90c24, 0xFF, 0xFF, {'2', '6'}, false},
    {{"wd-90c27", "Western Digital WD90C27 flat-panel controller", 1024, kKb512To1024},
     "WD90C27", WdGeneration::wd90c24, 0xFF, 0xFF, {'3', '7'}, false},
    {{"wd-90c30", "Western Digital WD90C30", 1024, kKb512To1024},
     "WD90C30", WdGeneration::wd90c3x, 0xFF, 0x00, {'3', '0'}, false},
    {{"wd-90c31", "Western Digital WD90C31", 1024, kKb512To1024},
     "WD90C31", WdGeneration::wd90c3x, 0xFF, 0x00, {'3', '1'}, false},
    {{"wd-90c33", "Western Digital WD90C33", 1024, kKb1024To2048},
     "WD90C33", WdGeneration::wd90c3x, 0xFF, 0x00, {'3', '3'}, true},
    {{"wd-90c35", "Western Digital WD90C35", 2048, kKb1024To2048},
     "WD90C35", WdGeneration::wd90c3x, 0xFF, 0x00, {'3', '5'}, true},
};
// clang-format on

bool AtLeast(WdGeneration generation, WdGeneration than) { return generation >= than; }

// Value for GR0B bits 6-7: 256 KB gives 40h, 512 KB gives 80h, and 1 MB or more gives C0h. 2 MB is
// told from 1 MB by CR3E bit 7.
uint8_t MemoryStrap(uint32_t vram_kb) {
  if (vram_kb >= 1024) return 0xC0;
  return vram_kb >= 512 ? 0x80 : 0x40;
}

// The VESA BIOS of the WD90C00 and later (VBE 1.2); the PVGA1A's ROM predates VESA. With
// PR31 (90C11 and later) the BIOS reports PR0A as a read window and PR0B as a write window,
// both 64 KB at A000h; the 90C00 has one read/write window through PR0A.
VesaPersonality PersonalityOf(const WdVariant& variant) {
  VesaPersonality personality;
  personality.version = vbe::kVersion12;
  personality.oem_string = std::string("Western Digital ") + variant.name + " VGA";
  personality.modes = VesaModeList(kCirrusParadiseModeNumbers);
  // This must match kGranularity, because setWindowBank stores the bank number in PR0A or PR0B
  // unscaled: bank 16 is 64 KB into memory.
  personality.windows.granularity_kb = 4;
  if (AtLeast(variant.generation, WdGeneration::wd90c1x)) {
    personality.windows.a_attributes = kWindowExists | kWindowReadable;
    personality.windows.b_attributes = kWindowExists | kWindowWritable;
    personality.windows.b_segment = 0xA000;
  }
  return personality;
}

class WdCard final : public ExtendedCard {
 public:
  WdCard(const WdVariant& variant, uint32_t vram_kb)
      : ExtendedCard(vram_kb, {0x1F, 0x0F, 0x3F}), variant_(variant) {
    // Reads variant_, which the initializer list has already set, to choose which registers exist.
    defineRegisters();
    // The ROM text table holds views, so the banner has to stay alive until BuildVideoRom has
    // copied its characters.
    const std::string banner =
        std::string(variant_.generation == WdGeneration::pvga1a ? "Paradise "
                                                                : "Western Digital ") +
        variant_.name + " VGA BIOS";
    // "VGA=" at C007Dh is the signature every Paradise-derived BIOS carries.
    rom_ = BuildVideoRom({{0x007D, "VGA="}, {0x0090, banner}});
    personality_ = PersonalityOf(variant_);
  }

  void windowMap(const VgaCore& core, WindowMap& map) const override {
    const ExtensionRegisterFile& graphics = registers_.unit(VgaUnit::graphics);
    const ExtensionRegisterFile& sequencer = registers_.unit(VgaUnit::sequencer);
    uint32_t bank_a = graphics.value(kGr09Pr0A);
    uint32_t bank_b = graphics.value(kGr0APr0B);
    // PR0A = 10h maps 10000h; with SR14 bit 6 also set the bank is 110h and the window starts at
    // 110000h.
    if (variant_.bank_bit_8) {
      bank_a |= uint32_t(sequencer.bit(kSr14Pr34, 6)) << 8;
      bank_b |= uint32_t(sequencer.bit(kSr14Pr34, 7)) << 8;
    }
    bank_a *= kGranularity;
    bank_b *= kGranularity;
    BankedWindow banks = BankedWindow::Single(bank_a);
    // Separate banks win over the split window when both bits are set. With neither set, PR0A
    // alone serves the whole window and PR0B is ignored.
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
    // These are address bits 16-18, already shifted into place: PR3 = 18h gives 30000h, and CR3E
    // bit 6 adds 40000h.
    extensions.start_address_high = uint32_t((pr3 >> 3) & 3) << 16 |
                                    uint32_t(registers_.unit(VgaUnit::crtc).bit(kCr3EExtension, 6))
                                        << 18;
    extensions.packed_pixel_8bpp =
        registers_.unit(VgaUnit::graphics).value(kGr0EPr4) & kPr4PackedPixel;
    // The standard modes keep to the VGA's two crystals.
    if (extensions.packed_pixel_8bpp && core_ != nullptr) {
      // clockIndex reads the core's Misc Output, so it may be called only after the null check
      // above.
      extensions.dot_clock_hz = kClocksHz[clockIndex()];
    }
    return extensions;
  }

  const VesaPersonality* vesaPersonality() const override {
    // The constructor fills personality_ for this chip too; returning null is what keeps it from
    // being offered.
    return variant_.generation == WdGeneration::pvga1a ? nullptr : &personality_;
  }

  // The PVGA1A's BIOS predates VESA but sets 640x400 (5Eh) and 640x480 (5Fh, 512 KB) in
  // 256 colours, banked through PR0A; the later BIOSes' modes are their VESA modes.
  std::vector<VesaModeEntry> vendorModes() const override {
    if (variant_.generation != WdGeneration::pvga1a) return Card::vendorModes();
    return {{0x100, kCirrusParadiseModeNumbers.mode_640x400},
            {0x101, kCirrusParadiseModeNumbers.mode_640x480}};
  }

  bool programMode(const VesaModeGeometry& mode) override {
    // A 640-byte line is 80 units. The longest that fits CR13 is 255 units or 2040 bytes, so a
    // 2048-byte line (256 units) is refused.
    const uint32_t offset_units = mode.line_bytes / kOffsetUnitBytes;
    // All the checks come before the first register write, so a refused mode leaves the card as it
    // was. The line length is only checked here; setLineOffset is what writes CR13.
    if (mode.bits_per_pixel != 8 || mode.line_bytes % kOffsetUnitBytes != 0 ||
        offset_units >= kOffsetRegisterLimit || core_ == nullptr) {
      return false;
    }
    // The index is 0-7: its low two bits go to Misc Output bits 2-3 and its third to PR2 bit 1. 40
    // MHz is index 4, so the Misc bits are 0 and PR2 bit 1 is set.
    const uint32_t clock = NearestClockIndex(kClocksHz, mode.timing.dot_clock_hz);
    core_->setMiscOutput(
        static_cast<uint8_t>((core_->miscOutput() & ~vga::kClockSelectMask) | (clock & 3) << 2));
    updateExtensionBits(VgaUnit::graphics, kGr0CPr2, kPr2ClockSelect2,
                        (clock & 4) ? kPr2ClockSelect2 : 0);
    // Starts the mode at bank 0 and display start 0, whatever the last program left in the
    // registers.
    resetBanks();
    // PR31 bit 7 gives the read and the write window a bank each, as the BIOS reports them.
    if (AtLeast(variant_.generation, WdGeneration::wd90c1x)) {
      updateExtensionBits(VgaUnit::sequencer, kSr11Pr31, kPr31SeparateBanks, kPr31SeparateBanks);
    }
    // Turning on the packed path also makes displayExtensions report the clock selected above.
    updateExtensionBits(VgaUnit::graphics, kGr0EPr4, kPr4PackedPixel, kPr4PackedPixel);
    return true;
  }

  void enterStandardMode() override {
    // With this bit clear displayExtensions no longer sets a dot clock, so the picture goes back
    // to the standard clocks.
    updateExtensionBits(VgaUnit::graphics, kGr0EPr4, kPr4PackedPixel, 0);
    updateExtensionBits(VgaUnit::graphics, kGr0CPr2, kPr2ClockSelect2, 0);
    // Cleared separately because resetBanks does not touch SR11; programMode likewise sets the bit
    // after calling it.
    updateExtensionBits(VgaUnit::sequencer, kSr11Pr31, kPr31SeparateBanks, 0);
    resetBanks();
  }

  void setWindowBank(VesaWindow window, uint32_t bank) override {
    const bool a = window == VesaWindow::a;
    // Bits 0-7 of the bank go here and bit 8 goes to SR14: bank 110h for window B puts 10h in PR0B
    // and sets SR14 bit 7.
    updateExtensionBits(VgaUnit::graphics, a ? kGr09Pr0A : kGr0APr0B, 0xFF, uint8_t(bank));
    if (variant_.bank_bit_8) {
      const uint8_t bit = a ? 0x40 : 0x80;
      updateExtensionBits(VgaUnit::sequencer, kSr14Pr34, bit, (bank & 0x100) ? bit : 0);
    }
  }

  uint32_t windowBank(VesaWindow window) const override {
    const bool a = window == VesaWindow::a;
    // Puts the number back together from the same registers, so it also shows banks a program has
    // written directly.
    uint32_t bank = registers_.unit(VgaUnit::graphics).value(a ? kGr09Pr0A : kGr0APr0B);
    if (variant_.bank_bit_8) {
      bank |= uint32_t(registers_.unit(VgaUnit::sequencer).bit(kSr14Pr34, a ? 6 : 7)) << 8;
    }
    return bank;
  }

  bool setDisplayStart(uint32_t byte_offset) override {
    // The start counts doublewords, so the low two bits of the byte offset are dropped. Byte
    // C0000h is address 30000h: CR0C and CR0D become 0 and PR3 bits 3-4 are both set.
    const uint32_t address = byte_offset / kStartUnitBytes;
    const int extension_bits = variant_.bank_bit_8 ? 3 : 2;
    // 18 address bits reach 1 MB and 19 reach 2 MB. An offset beyond that is refused before any
    // register changes.
    if (address >> (16 + extension_bits) != 0 || core_ == nullptr) return false;
    core_->setReg(VgaUnit::crtc, vga::kCrStartAddressHigh, uint8_t(address >> 8));
    core_->setReg(VgaUnit::crtc, vga::kCrStartAddressLow, uint8_t(address));
    updateExtensionBits(VgaUnit::graphics, kGr0DPr3, kPr3StartBits,
                        uint8_t(((address >> 16) & 3) << 3));
    updateExtensionBits(VgaUnit::crtc, kCr3EExtension, kCr3EStartBit18,
                        ((address >> 18) & 1) ? kCr3EStartBit18 : 0);
    return true;
  }

  bool setLineOffset(uint32_t bytes) override {
    // Rounds up to whole units, so a line is at least as long as asked: 1001 bytes become 126
    // units, 1008 bytes. Zero, or more than 2040 bytes, is refused.
    const uint32_t units = (bytes + kOffsetUnitBytes - 1) / kOffsetUnitBytes;
    if (units == 0 || units >= kOffsetRegisterLimit || core_ == nullptr) return false;
    core_->setReg(VgaUnit::crtc, vga::kCrOffset, uint8_t(units));
    return true;
  }

 protected:
  uint32_t openGates() const override {
    uint32_t gates = 0;
    // Only the masked bits count as the key. PR5 needs 101b in bits 0-2, PR10 needs 85h with bits
    // 4-6 ignored, and PR20 needs bits 3 and 6 set. The three key registers are themselves
    // ungated, or a locked chip could not be opened.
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
    // These are the registers windowMap reads. One that it comes to depend on later must be added
    // here, or a program's write to it would not announce a changed window.
    const bool banks = (unit == VgaUnit::graphics &&
                        (index == kGr09Pr0A || index == kGr0APr0B || index == kGr0BPr1)) ||
                       (unit == VgaUnit::sequencer && (index == kSr11Pr31 || index == kSr14Pr34));
    if (banks) windowMapChanged();
  }

  void resetChip() override {
    ExtensionRegisterFile& graphics = registers_.unit(VgaUnit::graphics);
    // The definition table starts PR1 at 00h because the strap depends on the fitted memory; it is
    // put in here, and the write mask then keeps programs from altering it.
    graphics.set(kGr0BPr1, MemoryStrap(vramKb()));
    if (variant_.bank_bit_8) {
      registers_.unit(VgaUnit::crtc).set(kCr3EExtension, vramKb() >= 2048 ? kCr3E2MbStrap : 0);
    }
  }

 private:
  void defineRegisters() {
    // Builds the set step by step, each early return ending the list for older chips. This relies
    // on the WdGeneration enumerators running from oldest to newest, since AtLeast compares them
    // by order.
    const WdGeneration generation = variant_.generation;
    registers_.unit(VgaUnit::graphics)
        .define({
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
    // PR10 stays ungated because it holds the key that opens the CRTC registers defined after it.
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
    // Tested for equality, not with AtLeast, because the later 90C3x chips have no panel
    // registers.
    if (generation == WdGeneration::wd90c2x || generation == WdGeneration::wd90c24) {
      crtc.define({
          {kCr31PanelControl, 0x00, variant_.panel_control_mask, kPr10Gate},
          {0x32, 0x00, 0xFF, kPr10Gate},  // panel status and control
          {0x33, 0x00, 0xFF, kPr10Gate},
          {0x34, 0x00, 0xFF, kPr10Gate},  // flat-panel unlock
      });
    }
    if (!AtLeast(generation, WdGeneration::wd90c24)) return;

    // SR14 bits 6-7 are writable only on chips with bank bit 8, where windowMap uses them.
    sequencer.define(
        {kSr14Pr34, 0x00, static_cast<uint8_t>(variant_.bank_bit_8 ? 0xCF : 0x0F), kPr20Gate});
    // The ID is two ASCII digits that programs cannot write, visible once PR10 is unlocked: the
    // WD90C31 gives 33h and 31h.
    crtc.define({
        {kCr36IdHigh, static_cast<uint8_t>(variant_.id_digits[0]), 0x00, kPr10Gate},
        {kCr37IdLow, static_cast<uint8_t>(variant_.id_digits[1]), 0x00, kPr10Gate},
    });
    if (variant_.bank_bit_8) {
      crtc.define({kCr3EExtension, 0x00, static_cast<uint8_t>(~kCr3E2MbStrap), kPr10Gate});
    }
  }

  uint32_t clockIndex() const {
    // Misc Output bits 2-3 equal to 01b with PR2 bit 1 set give index 5, which is 44.9 MHz. The
    // caller must make sure core_ is not null.
    const uint32_t misc = (core_->miscOutput() & vga::kClockSelectMask) >> 2;
    return misc | (registers_.unit(VgaUnit::graphics).value(kGr0CPr2) & kPr2ClockSelect2 ? 4 : 0);
  }

  // Banks 0, the window neither split nor separated, display start bits 0.
  void resetBanks() {
    updateExtensionBits(VgaUnit::graphics, kGr09Pr0A, 0xFF, 0);
    updateExtensionBits(VgaUnit::graphics, kGr0APr0B, 0xFF, 0);
    updateExtensionBits(VgaUnit::graphics, kGr0BPr1, kPr1SplitWindow, 0);
    // Clears start bits 16-18 here and in CR3E below; the low 16 bits in the CRTC are left alone.
    updateExtensionBits(VgaUnit::graphics, kGr0DPr3, kPr3StartBits, 0);
    updateExtensionBits(VgaUnit::sequencer, kSr14Pr34, kPr34BankBits8, 0);
    updateExtensionBits(VgaUnit::crtc, kCr3EExtension, kCr3EStartBit18, 0);
  }

  WdVariant variant_;
  VesaPersonality personality_;
};

}  // namespace

std::unique_ptr<Card> CreateWdCard(const WdVariant& variant, uint32_t vram_kb) {
  return std::make_unique<WdCard>(variant, vram_kb);
}

// The table has static storage, so the span stays valid for the whole run.
std::span<const WdVariant> WdVariants() { return kVariants; }

namespace {
// Builds the catalogue entries from kVariants at compile time, so a new chip needs only a row
// there.
constexpr auto kCards = CatalogueRows<WdCard, kVariants>();
}  // namespace

std::span<const CardEntry> WesternDigitalCards() { return kCards; }

}  // namespace vpc
