/*
 * Models the two MXIC VGA chips as cards whose extra registers all sit in the sequencer's file:
 * the banks, the high display start bits and a packed 256-colour mode. Register writes and VESA
 * calls end in the same registers, and windowMap and displayExtensions work out the memory window
 * and the display state from them on each call, so the class keeps no second copy to fall out of
 * step. programMode clears the banks before it finishes setting the mode up, and enterStandardMode
 * takes the same bits back out. The rows at the end give the catalogue one entry per chip.
 */
#include "machine/cards/mxic.h"

#include <array>
#include <string>

#include "machine/cards/banked_window.h"
#include "machine/cards/card_rows.h"
#include "machine/cards/extended_card.h"
#include "machine/cards/video_rom.h"
#include "machine/vga/vga_core.h"
#include "machine/vga/vga_registers.h"

namespace vpc {
namespace {

// A gate number, not a mask: openGates shifts 1 by it, so gate 1 is reported as the value 2.
constexpr uint8_t kExtensionGate = 1;

constexpr uint8_t kSr26Id = 0x26;
constexpr uint8_t kSr65Mapping = 0x65;
constexpr uint8_t kSrA7Key = 0xA7;
constexpr uint8_t kSrC2Memory = 0xC2;
constexpr uint8_t kSrC3Banking = 0xC3;
constexpr uint8_t kSrC4PixelMode = 0xC4;
constexpr uint8_t kSrC5Banks = 0xC5;
constexpr uint8_t kSrF0Timing = 0xF0;
constexpr uint8_t kSrF1StartHigh = 0xF1;

constexpr uint8_t kUnlockKey = 0x87;
constexpr uint8_t kBanksOn = 0x40;         // SR65 bit 6
constexpr uint8_t kMemoryStrap = 0x0C;     // SR C2 bits 2-3
constexpr uint8_t kSeparateRead = 0x04;    // SR C3 bit 2
constexpr uint8_t kPackedPixel = 0x01;     // SR C4 bit 0
constexpr uint8_t kClockSelect = 0x70;     // SR C4 bits 4-6
constexpr uint8_t kExtendedTiming = 0x08;  // SR F0 bit 3
constexpr uint8_t kStartBits = 0x03;       // SR F1 bits 0-1

constexpr uint32_t kBankBytes = 0x10000;
constexpr uint32_t kStartUnitBytes = 4;
constexpr uint32_t kOffsetUnitBytes = 8;
// The offset register has eight bits, so the longest line is 255 units, or 2040 bytes.
constexpr uint32_t kOffsetRegisterLimit = 1u << 8;

// The clock chip's eight frequencies, as SR C4 bits 4-6 number them.
constexpr std::array<uint32_t, 8> kClocksHz = {25175000, 28322000, 40000000, 65000000,
                                               44900000, 36000000, 50350000, 75000000};

// The code comes back already shifted to bits 2-3. A size between two steps takes the lower one:
// 768 KB gives 0x04, the same as 512 KB.
uint8_t MemoryStrap(uint32_t vram_kb) {
  if (vram_kb >= 1024) return 0x08;
  return vram_kb >= 512 ? 0x04 : 0x00;
}

VesaPersonality PersonalityOf(const MxicVariant& variant) {
  VesaPersonality personality;
  personality.version = 0x0102;
  personality.oem_string = std::string("MXIC ") + variant.name + " VGA";
  personality.modes = {{0x100, 0x5A}, {0x101, 0x5B}, {0x103, 0x5C},
                       {0x105, 0x5D}, {0x03, 0x03},  {0x13, 0x13}};
  personality.windows.granularity_kb = 64;
  return personality;
}

class MxicCard final : public ExtendedCard {
 public:
  MxicCard(const MxicVariant& variant, uint32_t vram_kb)
      : ExtendedCard(vram_kb, {0xFF, 0x0F, 0x1F}), variant_(variant) {
    constexpr uint8_t gate = kExtensionGate;
    // Each row gives the index, starting value, writable bits and gate. The ID has no writable
    // bits, and the strap bits are left out of SR C2's mask because resetChip supplies them. The
    // key has to stay ungated, or a locked card could not be opened.
    registers_.unit(VgaUnit::sequencer)
        .define({
            {kSr26Id, variant.id, 0x00, kUngated},
            {kSr65Mapping, 0x00, 0xFF, gate},
            {kSrA7Key, 0x00, 0xFF, kUngated},
            {kSrC2Memory, 0x00, static_cast<uint8_t>(~kMemoryStrap), gate},
            {kSrC3Banking, 0x00, 0xFF, gate},
            {kSrC4PixelMode, 0x00, 0xFF, gate},
            {kSrC5Banks, 0x00, 0xFF, gate},
            {kSrF0Timing, 0x00, 0xFF, gate},
            {kSrF1StartHigh, 0x00, 0xFF, gate},
        });
    const std::string banner = std::string("MXIC ") + variant_.name + " VGA BIOS";
    rom_ = BuildVideoRom({{0x0080, banner}, {0x00C0, "Copyright Macronix International"}});
    personality_ = PersonalityOf(variant_);
  }

  // With the enable bit clear the default BankedWindow stands, and SR C5 keeps its value without
  // effect. With SR C5 at 0x21 writes go to 0x10000; reads go to 0x20000 if SR C3 bit 2 is set,
  // else to 0x10000 as well.
  void windowMap(const VgaCore& core, WindowMap& map) const override {
    const ExtensionRegisterFile& sequencer = registers_.unit(VgaUnit::sequencer);
    BankedWindow banks;
    if (sequencer.value(kSr65Mapping) & kBanksOn) {
      const uint8_t both = sequencer.value(kSrC5Banks);
      const uint32_t write = (both & 0x0F) * kBankBytes;
      const uint32_t read = (both >> 4) * kBankBytes;
      banks = (sequencer.value(kSrC3Banking) & kSeparateRead) ? BankedWindow::ReadWrite(read, write)
                                                              : BankedWindow::Single(write);
    }
    MapBankedWindow(core, banks, map);
  }

  DisplayExtensions displayExtensions() const override {
    const ExtensionRegisterFile& sequencer = registers_.unit(VgaUnit::sequencer);
    DisplayExtensions extensions;
    extensions.start_address_high = uint32_t(sequencer.value(kSrF1StartHigh) & kStartBits) << 16;
    const uint8_t pixel_mode = sequencer.value(kSrC4PixelMode);
    // The clock bits count only in the packed mode; otherwise dot_clock_hz keeps its default. The
    // three-bit mask holds the index inside the eight-entry table.
    if (pixel_mode & kPackedPixel) {
      extensions.packed_pixel_8bpp = true;
      extensions.dot_clock_hz = kClocksHz[(pixel_mode & kClockSelect) >> 4];
    }
    return extensions;
  }

  const VesaPersonality* vesaPersonality() const override { return &personality_; }

  // The checks come before the first register update, so a refused mode leaves the chip as it was.
  // A 1024-byte line is 128 units and passes, a 2048-byte line is 256 and fails. The line length
  // is only checked here; setLineOffset is what writes it.
  bool programMode(const VesaModeGeometry& mode) override {
    const uint32_t units = mode.line_bytes / kOffsetUnitBytes;
    if (mode.bits_per_pixel != 8 || mode.line_bytes % kOffsetUnitBytes != 0 ||
        units >= kOffsetRegisterLimit || core_ == nullptr) {
      return false;
    }
    resetBanks();
    updateExtensionBits(VgaUnit::sequencer, kSr65Mapping, kBanksOn, kBanksOn);
    updateExtensionBits(VgaUnit::sequencer, kSrF0Timing, kExtendedTiming, kExtendedTiming);
    const uint32_t clock = NearestClockIndex(kClocksHz, mode.timing.dot_clock_hz);
    // Clock and mode bit go in as one update: clock index 3, which is 65 MHz, gives 0x31.
    updateExtensionBits(VgaUnit::sequencer, kSrC4PixelMode, kClockSelect | kPackedPixel,
                        uint8_t(clock << 4 | kPackedPixel));
    return true;
  }

  void enterStandardMode() override {
    updateExtensionBits(VgaUnit::sequencer, kSrC4PixelMode, kClockSelect | kPackedPixel, 0);
    updateExtensionBits(VgaUnit::sequencer, kSr65Mapping, kBanksOn, 0);
    updateExtensionBits(VgaUnit::sequencer, kSrF0Timing, kExtendedTiming, 0);
    resetBanks();
  }

  // Multiplying by 0x11 copies the low nibble into both halves, so bank 5 becomes 0x55 and reads
  // and writes agree whatever SR C3 bit 2 says. Higher bits of the bank are dropped: 16 selects
  // bank 0.
  void setWindowBank(VesaWindow window, uint32_t bank) override {
    if (window != VesaWindow::a) return;
    updateExtensionBits(VgaUnit::sequencer, kSrC5Banks, 0xFF, uint8_t((bank & 0x0F) * 0x11));
  }

  uint32_t windowBank(VesaWindow window) const override {
    return window == VesaWindow::a ? registers_.unit(VgaUnit::sequencer).value(kSrC5Banks) & 0x0F
                                   : 0;
  }

  // Byte offset 0x48D14 is address 0x12345: the CRTC pair gets 0x23 and 0x45, and SR F1 gets 1.
  // Offsets from 1 MB up need more than 18 bits and are refused before anything is written. An
  // offset that is no multiple of four is rounded down.
  bool setDisplayStart(uint32_t byte_offset) override {
    const uint32_t address = byte_offset / kStartUnitBytes;
    if (address >> 18 != 0 || core_ == nullptr) return false;
    core_->setReg(VgaUnit::crtc, vga::kCrStartAddressHigh, uint8_t(address >> 8));
    core_->setReg(VgaUnit::crtc, vga::kCrStartAddressLow, uint8_t(address));
    updateExtensionBits(VgaUnit::sequencer, kSrF1StartHigh, kStartBits, uint8_t(address >> 16));
    return true;
  }

  // Rounds up, so 801 bytes become 101 units, or 808 bytes. Zero is refused, and so is anything
  // above 2040.
  bool setLineOffset(uint32_t bytes) override {
    const uint32_t units = (bytes + kOffsetUnitBytes - 1) / kOffsetUnitBytes;
    if (units == 0 || units >= kOffsetRegisterLimit || core_ == nullptr) return false;
    core_->setReg(VgaUnit::crtc, vga::kCrOffset, uint8_t(units));
    return true;
  }

 protected:
  uint32_t openGates() const override {
    return registers_.unit(VgaUnit::sequencer).value(kSrA7Key) == kUnlockKey ? 1u << kExtensionGate
                                                                             : 0;
  }

  // These are the registers windowMap reads. One added there belongs here too, or a write to it
  // would not announce the changed window.
  void registerWritten(VgaUnit unit, uint8_t index) override {
    if (unit == VgaUnit::sequencer &&
        (index == kSr65Mapping || index == kSrC3Banking || index == kSrC5Banks)) {
      windowMapChanged();
    }
  }

  void resetChip() override {
    registers_.unit(VgaUnit::sequencer).set(kSrC2Memory, MemoryStrap(vramKb()));
  }

 private:
  // Both banks 0 over one window, start bits 0.
  void resetBanks() {
    // With both nibbles 0 and the separate read bank off, reads and writes start again from the
    // first 64 KB.
    updateExtensionBits(VgaUnit::sequencer, kSrC5Banks, 0xFF, 0);
    updateExtensionBits(VgaUnit::sequencer, kSrC3Banking, kSeparateRead, 0);
    updateExtensionBits(VgaUnit::sequencer, kSrF1StartHigh, kStartBits, 0);
  }

  // The card's own copy of the variant, though its name still points at the caller's text.
  MxicVariant variant_;
  VesaPersonality personality_;
};

// --- The catalogue rows -------------------------------------------------------------


using Row = CardRow<MxicVariant>;

constexpr Row kRows[] = {
    // name, words, memory; chip: banner name, SR26
    {"mxic-86000", "MXIC MX86000", 512, kKb256To1024, {"MX86000", 0x01}},
    {"mxic-86010", "MXIC MX86010", 1024, kKb256To1024, {"MX86010", 0x00}},
};

constexpr auto kEntries = CatalogueEntries<MxicCard, kRows>();

}  // namespace

std::unique_ptr<Card> CreateMxicCard(const MxicVariant& variant, uint32_t vram_kb) {
  return std::make_unique<MxicCard>(variant, vram_kb);
}

std::span<const CardEntry> MxicCards() { return kEntries; }

const MxicVariant* MxicVariantOf(std::string_view card_name) { return RowChip(kRows, card_name); }

}  // namespace vpc
