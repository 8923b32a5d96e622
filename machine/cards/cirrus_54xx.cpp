/*
 * Models the Cirrus Logic chips in kVariants with one card class, where the variant row decides
 * which extension registers exist, how far bank and start-address fields reach and whether a
 * hidden DAC is offered. Guest access to the extensions depends on the key state in unlocked_,
 * while the BIOS-side calls (mode set, bank, display start, line offset) go through setRegister
 * and ignore that key. Both work on the same register files, and windowMap and displayExtensions
 * work out the memory window and display parameters from them on each call. programMode clears the
 * high start-address bits and rewrites offset bit 8, so display start and line offset have to be
 * set after it.
 */
#include "machine/cards/cirrus_54xx.h"

#include <cstdlib>
#include <string>

#include "machine/bios/video_interrupt.h"
#include "machine/cards/banked_window.h"
#include "machine/cards/cirrus_54xx_registers.h"
#include "machine/cards/extended_card.h"
#include "machine/cards/video_rom.h"
#include "machine/vga/hidden_dac.h"
#include "machine/vga/vga_core.h"
#include "machine/vga/vga_registers.h"

namespace vpc {
namespace {

using namespace cirrus54;

constexpr uint8_t kUnlockKey = 0x12;
constexpr uint8_t kReadsUnlocked = 0x12;
constexpr uint8_t kReadsLocked = 0x0F;

// SR07 bit 0: the extended sequencer mode, packed 256 colours at one pixel per dot.
constexpr uint8_t kPackedPixel = 0x01;
// CR1B: bit 4 is offset bit 8; bits 0, 2, 3 start address bits 16-18; bit 1 the extended
// address wrap (clear: the display wraps at 256 KB as on the VGA); bit 5 the extended
// blanking the BIOS's extended modes use.
constexpr uint8_t kOffsetBit8 = 0x10;
constexpr uint8_t kExtendedWrap = 0x02;
constexpr uint8_t kExtendedBlanking = 0x20;
constexpr uint32_t kVgaWrapBytes = 256 * 1024;
// Attribute controller read-back: CR24 bit 7 the flip-flop (set: data next), CR26 bits 0-5
// the index with the palette address source.
constexpr uint8_t kFlipFlopAtData = 0x80;
constexpr uint8_t kAttributeIndexBits = 0x3F;
// The hidden DAC register: bit 7 set selects the direct-colour (15/16/24-bit) modes.
constexpr uint8_t kDirectColour = 0x80;

// The video clocks VCLK0-3: numerators SR0B-SR0E (7 bits), denominators SR1B-SR1E (bits 1-5
// the divisor, bit 0 a further division by 2), from the 14.31818 MHz reference. Misc Output
// bits 2-3 choose one.
constexpr uint32_t kReferenceHz = 14318180;
// Doubles as the Misc Output clock select (3 << 2 = 0Ch) and as the index added to SR0B and SR1B,
// so the mode clock lives in SR0E and SR1E.
constexpr int kModeClock = 3;  // the BIOS's extended modes run on VCLK3

// The start address counts 4-byte units, so byte offset 100000h is address 40000h, which needs
// extension bit 18.
constexpr uint32_t kStartUnitBytes = 4;
constexpr uint32_t kOffsetUnitBytes = 8;
// Nine bits: eight in the CRTC offset register and one in CR1B. The longest line is therefore 511
// units, or 4088 bytes.
constexpr uint32_t kOffsetRegisterLimit = 1u << 9;

constexpr CirrusMemoryCode kLow = CirrusMemoryCode::low_bits;
constexpr CirrusMemoryCode kHigh = CirrusMemoryCode::high_bits;
constexpr CirrusBlt kNoBlt = CirrusBlt::none;
constexpr CirrusBlt kBlt5426 = CirrusBlt::gd5426;
constexpr CirrusBlt kBlt5434 = CirrusBlt::gd5434;
constexpr CirrusBlt kBlt5436 = CirrusBlt::gd5436;

// clang-format off
constexpr Cirrus54Variant kVariants[] = {
    // card, chip, id (CR27), banks, GR0A, 16K, LCD, start bits, memory code, BitBLT, hidden DAC
    {{"cirrus-avga2", "Cirrus Logic AVGA2 (7-bit offset register, no second bank)",
      512, kKb256To512},
     "AVGA2", 0x18, 0x7F, false, false, false, 1, kLow, kNoBlt, false},
    {{"cirrus-gd5402", "Cirrus Logic GD-5402", 512, kKb256To512},
     "GD-5402", 0x88, 0xFF, true, false, false, 1, kHigh, kNoBlt, false},
    {{"cirrus-gd5402-r1", "Cirrus Logic GD-5402, revision 1", 512, kKb256To512},
     "GD-5402", 0x89, 0xFF, true, false, false, 1, kHigh, kNoBlt, false},
    {{"cirrus-gd5420", "Cirrus Logic GD-5420", 1024, kKb512To1024},
     "GD-5420", 0x8A, 0xFF, true, false, false, 2, kHigh, kNoBlt, true},
    {{"cirrus-gd5420-r1", "Cirrus Logic GD-5420, revision 1", 1024, kKb512To1024},
     "GD-5420", 0x8B, 0xFF, true, false, false, 2, kHigh, kNoBlt, true},
    {{"cirrus-gd5422", "Cirrus Logic GD-5422", 1024, kKb512To1024},
     "GD-5422", 0x8C, 0xFF, true, false, false, 2, kHigh, kNoBlt, true},
    {{"cirrus-gd5424", "Cirrus Logic GD-5424", 1024, kKb512To1024},
     "GD-5424", 0x94, 0xFF, true, false, false, 2, kHigh, kNoBlt, true},
    {{"cirrus-gd5426", "Cirrus Logic GD-5426", 1024, kKb512To2048},
     "GD-5426", 0x90, 0xFF, true, true, false, 3, kHigh, kBlt5426, true},
    {{"cirrus-gd5428", "Cirrus Logic GD-5428", 1024, kKb512To2048},
     "GD-5428", 0x98, 0xFF, true, true, false, 3, kHigh, kBlt5426, true},
    {{"cirrus-gd5429", "Cirrus Logic GD-5429", 1024, kKb512To2048},
     "GD-5429", 0x9C, 0xFF, true, true, false, 3, kHigh, kBlt5426, true},
    {{"cirrus-gd5430", "Cirrus Logic GD-5430", 1024, kKb512To2048},
     "GD-5430", 0xA0, 0xFF, true, true, false, 4, kHigh, kBlt5426, true},
    {{"cirrus-gd5434", "Cirrus Logic GD-5434", 2048, kKb1024To4096},
     "GD-5434", 0xA8, 0xFF, true, true, false, 4, kHigh, kBlt5434, true},
    {{"cirrus-gd545x", "Cirrus Logic GD-545x (ID B0h)", 1024, kKb1024To2048},
     "GD-545x", 0xB0, 0xFF, true, true, false, 4, kHigh, kBlt5434, true},
    {{"cirrus-gd5436", "Cirrus Logic GD-5436 (an ID the detection does not name)",
      2048, kKb1024To4096},
     "GD-5436", 0xAC, 0xFF, true, true, false, 4, kHigh, kBlt5436, true},
    // The 62x5 keep the family in CR27 bits 6-7 and have a 7-bit offset register.
    {{"cirrus-gd6205", "Cirrus Logic GD-6205 flat-panel controller", 512, kKb512},
     "GD-6205", 0x02, 0x7F, true, false, true, 4, kHigh, kNoBlt, false},
    {{"cirrus-gd6215", "Cirrus Logic GD-6215 flat-panel controller", 512, kKb512},
     "GD-6215", 0x82, 0x7F, true, false, true, 4, kHigh, kNoBlt, false},
    {{"cirrus-gd6225", "Cirrus Logic GD-6225 flat-panel controller", 512, kKb512},
     "GD-6225", 0xC2, 0x7F, true, false, true, 4, kHigh, kNoBlt, false},
    {{"cirrus-gd6235", "Cirrus Logic GD-6235 (a 62x5 whose ID has no name)", 512, kKb512},
     "GD-6235", 0x42, 0x7F, true, false, true, 4, kHigh, kNoBlt, false},
};
// clang-format on

// What the BIOS leaves in SR0A after sizing memory.
uint8_t MemoryCode(CirrusMemoryCode style, uint32_t vram_kb) {
  // This style has no code above 1 MB: 1024 KB and anything larger give 2.
  if (style == CirrusMemoryCode::low_bits) {
    if (vram_kb >= 1024) return 0x02;
    return vram_kb >= 512 ? 0x01 : 0x00;
  }
  // The same size steps moved up to bits 3-4, with 3 (18h) for 2 MB. A 4 MB card also reads 18h
  // here and differs only in the SR0F straps.
  if (vram_kb >= 2048) return 0x18;
  if (vram_kb >= 1024) return 0x10;
  return vram_kb >= 512 ? 0x08 : 0x00;
}

// Strap bits for SR0F: bit 4 from 1 MB, bit 3 added from 2 MB, bit 7 added at 4 MB. Sizes below 1
// MB all give 0, so 256 KB and 512 KB are told apart by MemoryCode alone.
uint8_t DramStraps(uint32_t vram_kb) {
  if (vram_kb >= 4096) return 0x98;
  if (vram_kb >= 2048) return 0x18;
  return vram_kb >= 1024 ? 0x10 : 0x00;
}

VesaPersonality PersonalityOf(const Cirrus54Variant& variant) {
  VesaPersonality personality;
  personality.version = vbe::kVersion12;
  personality.oem_string = std::string("Cirrus Logic ") + variant.name + " VESA BIOS";
  // The BIOS's own numbers for its 256-colour modes.
  personality.modes = VesaModeList(kCirrusParadiseModeNumbers);
  // programMode reads this value back to choose GR0B bit 5, which keeps the unit reported to VBE
  // callers equal to the unit windowMap multiplies by.
  personality.windows.granularity_kb = variant.granularity_16k ? 16 : 4;
  return personality;
}

class Cirrus54Card final : public ExtendedCard {
 public:
  Cirrus54Card(const Cirrus54Variant& variant, uint32_t vram_kb)
      : ExtendedCard(vram_kb, {0x1F, 0x3F, 0x3F}), variant_(variant), hidden_dac_(0x00, 0xFF) {
    // Has to come before any setRegister call, which drops writes to indexes the variant did not
    // define.
    DefineRegisters(registers_, variant_);
    const std::string banner = std::string("Cirrus Logic ") + variant_.name + " VGA BIOS";
    rom_ = BuildVideoRom({{0x0080, banner}, {0x00C0, "Copyright Cirrus Logic, Inc."}});
    personality_ = PersonalityOf(variant_);
  }

  // A bank register counts granules, not 64 KB banks: GR09 = 10h puts the window at 64 KB with 4
  // KB units and at 256 KB with 16 KB units. Variants without a second bank leave the dual-paging
  // bit out of GR0B's writable mask, so they stay on the single window.
  void windowMap(const VgaCore& core, WindowMap& map) const override {
    const ExtensionRegisterFile& graphics = registers_.unit(VgaUnit::graphics);
    const uint8_t mode = graphics.value(kGr0BModeExtensions);
    const uint32_t granularity = (mode & kGranularity16k) ? 0x4000 : 0x1000;
    const uint32_t lower = graphics.value(kGr09Offset0) * granularity;
    const uint32_t upper = graphics.value(kGr0AOffset1) * granularity;
    MapBankedWindow(
        core,
        (mode & kDualPaging) ? BankedWindow::Halves(lower, upper) : BankedWindow::Single(lower),
        map);
  }

  DisplayExtensions displayExtensions() const override {
    const ExtensionRegisterFile& crtc = registers_.unit(VgaUnit::crtc);
    const uint8_t extended = crtc.value(kCr1BExtendedDisplay);
    DisplayExtensions extensions;
    // Gathers the scattered start bits into one number. CR1B = 0Dh with CR1D bit 7 set gives
    // F0000h, which in 4-byte units is 3.75 MB. setDisplayStart is the inverse and must change
    // with it.
    extensions.start_address_high =
        uint32_t(extended & 0x01) << 16 | uint32_t((extended >> 2) & 1) << 17 |
        uint32_t((extended >> 3) & 1) << 18 | uint32_t(crtc.bit(kCr1DOverlay, 7)) << 19;
    // Worth 256 units of 8 bytes, so this bit alone adds 2048 bytes to the line.
    extensions.offset_high = uint32_t((extended >> 4) & 1) << 8;
    if (!(extended & kExtendedWrap)) extensions.address_wrap_bytes = kVgaWrapBytes;
    extensions.direct_colour_dac = variant_.hidden_dac && (hidden_dac_.value() & kDirectColour);
    extensions.packed_pixel_8bpp = registers_.unit(VgaUnit::sequencer).bit(kSr07ExtendedMode, 0);
    // The BIOS's text and VGA modes keep to the VGA's crystal frequencies.
    if (extensions.packed_pixel_8bpp && core_ != nullptr) {
      // Follows whichever VCLK the guest has selected, not just VCLK3, so reprogramming a
      // synthesiser pair or Misc Output changes the result of the next call.
      extensions.dot_clock_hz = clockHz((core_->miscOutput() & vga::kClockSelectMask) >> 2);
    }
    return extensions;
  }

  // The chip's VESA BIOS (VBE 1.2): one 64 KB window at A000h through offset register 0, in
  // 16 KB units on the chips that have them and 4 KB units on the others.
  const VesaPersonality* vesaPersonality() const override { return &personality_; }

  // Accepts 8 bits per pixel and line lengths that are a multiple of 8 below 4096 bytes. All
  // checks come first, so a refused mode leaves every register as it was. Only bit 8 of the offset
  // is written here: 1024 bytes is 128 units and leaves it clear, 2048 bytes is 256 units and sets
  // it.
  bool programMode(const VesaModeGeometry& mode) override {
    const uint32_t offset_units = mode.line_bytes / kOffsetUnitBytes;
    if (mode.bits_per_pixel != 8 || mode.line_bytes % kOffsetUnitBytes != 0 ||
        offset_units >= kOffsetRegisterLimit || core_ == nullptr) {
      return false;
    }
    // The synthesiser pair is loaded before Misc Output selects it, so the display does not switch
    // to VCLK3 while it still holds the previous frequency.
    setClock(kModeClock, mode.timing.dot_clock_hz);
    core_->setMiscOutput(
        static_cast<uint8_t>((core_->miscOutput() & ~vga::kClockSelectMask) | kModeClock << 2));
    const bool coarse = personality_.windows.granularity_kb == 16;
    setRegister(VgaUnit::graphics, kGr0BModeExtensions, coarse ? kGranularity16k : 0);
    setRegister(VgaUnit::graphics, kGr09Offset0, 0);
    setRegister(VgaUnit::graphics, kGr0AOffset1, 0);
    // As the chip's BIOS: the extended address wrap and blanking on, start bits 0.
    setRegister(VgaUnit::crtc, kCr1BExtendedDisplay,
                static_cast<uint8_t>(kExtendedWrap | kExtendedBlanking |
                                     ((offset_units >> 8) ? kOffsetBit8 : 0)));
    setRegister(VgaUnit::crtc, kCr1DOverlay, 0);
    setRegister(VgaUnit::sequencer, kSr07ExtendedMode, kPackedPixel);
    return true;
  }

  // Undoes programMode's extension settings, including the address wrap, which returns to 256 KB.
  // The VCLK3 pair and Misc Output are left alone; with SR07 bit 0 clear, displayExtensions no
  // longer reports a synthesiser clock.
  void enterStandardMode() override {
    setRegister(VgaUnit::sequencer, kSr07ExtendedMode, 0);
    setRegister(VgaUnit::graphics, kGr0BModeExtensions, 0);
    setRegister(VgaUnit::graphics, kGr09Offset0, 0);
    setRegister(VgaUnit::graphics, kGr0AOffset1, 0);
    setRegister(VgaUnit::crtc, kCr1BExtendedDisplay, 0);
    setRegister(VgaUnit::crtc, kCr1DOverlay, 0);
  }

  // The bank is in granules and is cut to eight bits. Window B requests are ignored, and
  // windowBank answers 0 for them, since the BIOS reports one window.
  void setWindowBank(VesaWindow window, uint32_t bank) override {
    if (window == VesaWindow::a) setRegister(VgaUnit::graphics, kGr09Offset0, uint8_t(bank));
  }

  HiddenDacRegister* hiddenDac() override { return variant_.hidden_dac ? &hidden_dac_ : nullptr; }

  // Widens the VGA mask for GR05 alone, so that the extended write-mode bit is kept instead of
  // being dropped as on a plain VGA.
  uint8_t standardWriteMask(VgaUnit unit, uint8_t index, uint8_t vga_mask) const override {
    if (unit == VgaUnit::graphics && index == vga::kGrMode) return vga_mask | kWriteModeBit2;
    return vga_mask;
  }

  uint32_t windowBank(VesaWindow window) const override {
    return window == VesaWindow::a ? registers_.unit(VgaUnit::graphics).value(kGr09Offset0) : 0;
  }

  // Returns false, before any write, if the address needs more bits than the variant has: one
  // extension bit reaches 512 KB, four reach 4 MB. The offset is rounded down to a multiple of 4.
  // For example, 80000h becomes address 20000h, so both CRTC start registers get 0 and CR1B bit 2
  // is set.
  bool setDisplayStart(uint32_t byte_offset) override {
    const uint32_t address = byte_offset / kStartUnitBytes;
    if (address >> (16 + variant_.start_extension_bits) != 0 || core_ == nullptr) return false;
    core_->setReg(VgaUnit::crtc, vga::kCrStartAddressHigh, uint8_t(address >> 8));
    core_->setReg(VgaUnit::crtc, vga::kCrStartAddressLow, uint8_t(address));
    const uint8_t extended = registers_.unit(VgaUnit::crtc).value(kCr1BExtendedDisplay);
    // Mask 0Dh covers just start bits 16-18, so the wrap, blanking and offset bits sharing CR1B
    // survive.
    setRegister(VgaUnit::crtc, kCr1BExtendedDisplay,
                static_cast<uint8_t>((extended & ~0x0D) | ((address >> 16) & 1) |
                                     ((address >> 17) & 1) << 2 | ((address >> 18) & 1) << 3));
    // On variants with fewer than four extension bits CR1D is not defined and setRegister skips
    // this; the range check has already ensured that bit 19 is 0 there.
    setRegister(VgaUnit::crtc, kCr1DOverlay, static_cast<uint8_t>(((address >> 19) & 1) << 7));
    return true;
  }

  // Rounds up so that a line is never shorter than asked: 801 bytes becomes 101 units, or 808
  // bytes. Zero and anything above 4088 bytes are refused without a write.
  bool setLineOffset(uint32_t bytes) override {
    const uint32_t units = (bytes + kOffsetUnitBytes - 1) / kOffsetUnitBytes;
    if (units == 0 || units >= kOffsetRegisterLimit || core_ == nullptr) return false;
    core_->setReg(VgaUnit::crtc, vga::kCrOffset, uint8_t(units));
    const uint8_t extended = registers_.unit(VgaUnit::crtc).value(kCr1BExtendedDisplay);
    setRegister(VgaUnit::crtc, kCr1BExtendedDisplay,
                static_cast<uint8_t>((extended & ~kOffsetBit8) | ((units >> 8) ? kOffsetBit8 : 0)));
    return true;
  }

 protected:
  // Covers registers whose value is live state, not stored bits. The lock is not consulted here,
  // so SR06 can be read while the extensions are closed. False leaves value untouched and means
  // the index is not special.
  bool readSpecial(VgaUnit unit, uint8_t index, uint8_t& value) override {
    if (unit == VgaUnit::sequencer && index == kSr06Unlock) {
      value = unlocked_ ? kReadsUnlocked : kReadsLocked;
      return true;
    }
    if (unit == VgaUnit::crtc && core_ != nullptr) {
      if (index == kCr24AttributeFlipFlop) {
        value = core_->attributeFlipFlopAtData() ? kFlipFlopAtData : 0;
        return true;
      }
      if (index == kCr26AttributeIndex) {
        value = core_->attributeIndex() & kAttributeIndexBits;
        return true;
      }
    }
    return false;
  }

  bool writeSpecial(VgaUnit unit, uint8_t index, uint8_t value) override {
    if (unit == VgaUnit::sequencer && index == kSr06Unlock) {
      // Reassigned on every write, so a second write of any value but 12h closes the extensions
      // again.
      unlocked_ = value == kUnlockKey;
      return true;
    }
    // CR24 and CR26 are read-only.
    return unit == VgaUnit::crtc &&
           (index == kCr24AttributeFlipFlop || index == kCr26AttributeIndex);
  }

  // One bit per gate number. Every register in DefineRegisters sits behind this single gate, the
  // ID in CR27 included.
  uint32_t openGates() const override { return unlocked_ ? 1u << kExtensionsGate : 0; }

  void registerWritten(VgaUnit unit, uint8_t index) override {
    // No BitBLT engine runs: a started BitBLT is over at once (GR31 bit 1 clears), having
    // moved nothing.
    if (unit == VgaUnit::graphics && index == kGr31BltStartStatus) {
      ExtensionRegisterFile& graphics = registers_.unit(VgaUnit::graphics);
      // Clearing the start bit at once lets a guest that polls for completion leave its loop.
      graphics.set(index, static_cast<uint8_t>(graphics.value(index) & ~kBltStart));
    }
    // These three registers are the ones windowMap reads, so a change to one of them has to be
    // announced or the old mapping would stay in use.
    if (unit == VgaUnit::graphics &&
        (index == kGr09Offset0 || index == kGr0AOffset1 || index == kGr0BModeExtensions)) {
      windowMapChanged();
    }
  }

  void resetChip() override {
    unlocked_ = false;
    hidden_dac_.reset();
    ExtensionRegisterFile& sequencer = registers_.unit(VgaUnit::sequencer);
    sequencer.set(kSr0AScratch, MemoryCode(variant_.memory_code, vramKb()));
    // The strap bits are masked out of ordinary writes to SR0F, so they are placed here with set.
    // A 1 MB card gets 30h and a 4 MB card B8h.
    sequencer.set(kSr0FDramControl, static_cast<uint8_t>(0x20 | DramStraps(vramKb())));
  }

 private:
  // Machine-side write (the BIOS model): every bit the chip implements, whatever the lock.
  void setRegister(VgaUnit unit, uint8_t index, uint8_t value) {
    ExtensionRegisterFile& file = registers_.unit(unit);
    // Lets callers write GR0A, CR1D and the like without asking whether the variant has them.
    if (!file.decodes(index)) return;
    // All gate bits are passed as open, so BIOS calls work even when the guest has locked the
    // extensions.
    file.write(index, value, ~0u);
    registerWritten(unit, index);
    windowMapChanged();
  }

  // Reference times numerator over divisor, the divisor doubled when denominator bit 0 is set. For
  // 4Ah/2Bh that is 74 over 21 x 2 = 42, giving 25227269 Hz. A guest can program a zero divisor;
  // the result is then 0, not a division fault.
  uint32_t clockHz(uint32_t clock) const {
    const ExtensionRegisterFile& sequencer = registers_.unit(VgaUnit::sequencer);
    const uint32_t numerator = sequencer.value(uint8_t(kSr0BNumerator0 + clock)) & 0x7F;
    const uint8_t denominator = sequencer.value(uint8_t(kSr1BDenominator0 + clock));
    const uint32_t divisor = ((denominator >> 1) & 0x1F) * ((denominator & 1) ? 2 : 1);
    return divisor == 0 ? 0 : uint32_t(uint64_t(kReferenceHz) * numerator / divisor);
  }

  // The numerator and denominator that come closest to `hz`.
  void setClock(uint32_t clock, uint32_t hz) {
    uint8_t best_numerator = 0x4A;
    uint8_t best_denominator = 0x2B;
    int64_t best_error = INT64_MAX;
    for (uint32_t numerator = 1; numerator < 0x80; ++numerator) {
      // Starts at 2 because 0 and 1 both give a zero divisor.
      for (uint32_t denominator = 2; denominator < 0x40; ++denominator) {
        const uint32_t divisor = (denominator >> 1) * ((denominator & 1) ? 2 : 1);
        if (divisor == 0) continue;
        // Uses the same truncating division as clockHz, so the error is measured against the
        // frequency that will be read back. Signed 64-bit values keep a candidate below hz from
        // wrapping round.
        const int64_t error =
            std::llabs(int64_t(uint64_t(kReferenceHz) * numerator / divisor) - int64_t(hz));
        // The strict comparison keeps the first of equal candidates: denominators 3 and 4 both
        // divide by 2, and 3 wins.
        if (error < best_error) {
          best_error = error;
          best_numerator = uint8_t(numerator);
          best_denominator = uint8_t(denominator);
        }
      }
    }
    setRegister(VgaUnit::sequencer, uint8_t(kSr0BNumerator0 + clock), best_numerator);
    setRegister(VgaUnit::sequencer, uint8_t(kSr1BDenominator0 + clock), best_denominator);
  }

  // A copy, so the card does not depend on the lifetime of the row it was created from.
  Cirrus54Variant variant_;
  HiddenDacRegister hidden_dac_;
  // vesaPersonality hands out the address of this member, so that pointer is good only while the
  // card exists.
  VesaPersonality personality_;
  bool unlocked_ = false;
};

}  // namespace

std::span<const Cirrus54Variant> Cirrus54Variants() { return kVariants; }

std::unique_ptr<Card> CreateCirrus54Card(const Cirrus54Variant& variant, uint32_t vram_kb) {
  return std::make_unique<Cirrus54Card>(variant, vram_kb);
}

namespace {
// Built at compile time from kVariants, and placed after the class because the template takes
// Cirrus54Card as an argument.
constexpr auto kCards = CatalogueRows<Cirrus54Card, kVariants>();
}  // namespace

std::span<const CardEntry> Cirrus54Cards() { return kCards; }

}  // namespace vpc
