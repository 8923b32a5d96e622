/*
 * Models a family of VGA cards whose extensions fill sequencer registers 80h-FFh, opened by a key
 * written to SR06. The variant's bank_registers_e8 flag picks one of two banking schemes: 4 KB
 * banks in two whole registers, or 64 KB banks pieced together from SR F9, Misc Output and SR F6.
 * SR F6 also carries start address bits 16-17, so each update masks just its own field. The window
 * map and display settings are derived from the registers on each call, and VESA calls work by
 * writing those registers. Operations on standard VGA registers need core_, and fail or skip that
 * part while it is null.
 */
#include "machine/cards/video7.h"

#include <array>
#include <string>

#include "machine/cards/banked_window.h"
#include "machine/cards/extended_card.h"
#include "machine/cards/video_rom.h"
#include "machine/vga/vga_core.h"
#include "machine/vga/vga_registers.h"

namespace vpc {
namespace {

constexpr uint8_t kExtensionsGate = 1;
constexpr uint8_t kSr06ExtensionsControl = 0x06;
constexpr uint8_t kEnableKey = 0xEA;
constexpr uint8_t kCr1FId = 0x1F;
// The same number as the enable key, but used for a different purpose: readSpecial XORs it into
// the ID.
constexpr uint8_t kIdScramble = 0xEA;

constexpr uint8_t kSr8ERevisionLow = 0x8E;
constexpr uint8_t kSr8FRevisionHigh = 0x8F;
constexpr uint8_t kSrA4Clock = 0xA4;
constexpr uint8_t kSrE0Banking = 0xE0;
constexpr uint8_t kSrE8WriteBank = 0xE8;
constexpr uint8_t kSrE9ReadBank = 0xE9;
constexpr uint8_t kSrF6BankStart = 0xF6;
constexpr uint8_t kSrF9BankBit0 = 0xF9;
constexpr uint8_t kSrFCCompatibility = 0xFC;

constexpr uint8_t kSeparateBanks = 0x80;  // SR E0 bit 7
constexpr uint8_t kPacked256 = 0x04;      // SR FC bit 2
constexpr uint8_t kClockField = 0x1C;     // SR A4 bits 2-4
constexpr uint8_t kPageSelect = 0x20;     // Misc Output bit 5
constexpr uint32_t kFineBankBytes = 0x1000;
constexpr uint32_t kBankBytes = 0x10000;
constexpr uint32_t kStartUnitBytes = 4;
constexpr uint32_t kOffsetUnitBytes = 8;
// The offset register holds eight bits, so the longest line is 255 units, or 2040 bytes.
constexpr uint32_t kOffsetRegisterLimit = 1u << 8;

constexpr uint16_t kVendorInstalled = 0x6F00;
constexpr uint16_t kVendorMemory = 0x6F07;

// The position in the table is the value of SR A4 bits 2-4, so the order must not change. Eight
// entries cover all values of the three-bit field, which keeps the lookup in range.
constexpr uint32_t kClocksHz[] = {25175000, 28322000, 30000000, 32514000,
                                  36000000, 40000000, 44900000, 65000000};

constexpr std::array<uint32_t, 2> kKb256To512 = {256, 512};
constexpr std::array<uint32_t, 2> kKb512To1024 = {512, 1024};

// The last three values of a row are the board name, the chip revision and whether the chip has
// the 4 KB bank registers.
constexpr CardRow<Video7Variant> kRows[] = {
    {"video7-208-13",
     "Video Seven VGA, chip 208-13 (ID 7000h: recognised, then rejected)",
     512,
     kKb256To512,
     {"Video Seven VGA", 0x7000, false}},
    {"video7-208a",
     "Video Seven VGA, chip 208A (recognised, then rejected)",
     512,
     kKb256To512,
     {"Video Seven VGA", 0x7140, false}},
    {"video7-208b",
     "Video Seven VRAM, chip 208B",
     512,
     kKb256To512,
     {"Video Seven VRAM", 0x7151, true}},
    {"video7-vram2",
     "Video Seven VRAM II, chip 208CD",
     1024,
     kKb512To1024,
     {"Video Seven VRAM II", 0x7152, true}},
    {"video7-216bc",
     "Video Seven VGA 1024i, chip 216B/C",
     1024,
     kKb512To1024,
     {"Video Seven VGA 1024i", 0x7760, true}},
    {"video7-216d", "Video Seven chip 216D", 1024, kKb512To1024, {"Video Seven", 0x7763, true}},
    {"video7-216e", "Video Seven chip 216E", 1024, kKb512To1024, {"Video Seven", 0x7764, true}},
    {"video7-216f", "Video Seven chip 216F", 1024, kKb512To1024, {"Video Seven", 0x7765, true}},
};

VesaPersonality PersonalityOf(const Video7Variant& variant) {
  VesaPersonality personality;
  personality.version = 0x0102;
  personality.oem_string = std::string(variant.board);
  personality.modes = {{0x100, 0x66}, {0x101, 0x67}, {0x103, 0x69},
                       {0x105, 0x6A}, {0x03, 0x03},  {0x13, 0x13}};
  // The window size stays 64 KB either way, so with 4 KB units adjacent windows are 16 bank
  // numbers apart.
  personality.windows.granularity_kb = variant.bank_registers_e8 ? 4 : 64;
  return personality;
}

class Video7Card final : public ExtendedCard {
 public:
  Video7Card(const Video7Variant& variant, uint32_t vram_kb)
      : ExtendedCard(vram_kb, {0xFF, 0x0F, 0x3F}), variant_(variant) {
    ExtensionRegisterFile& sequencer = registers_.unit(VgaUnit::sequencer);
    // The counter is 16 bits wide because an 8-bit one would wrap from FFh to 0 and never end the
    // loop.
    for (uint16_t index = 0x80; index <= 0xFF; ++index) {
      sequencer.define({uint8_t(index), 0x00, 0xFF, kExtensionsGate});
    }
    // The loop has already defined both indexes as writable, so these rows come after it. With no
    // writable bits they are read-only; revision 7151h reads as 51h in SR 8E and 71h in SR 8F.
    sequencer.define({{kSr8ERevisionLow, uint8_t(variant_.revision), 0x00, kExtensionsGate},
                      {kSr8FRevisionHigh, uint8_t(variant_.revision >> 8), 0x00, kExtensionsGate}});
    const std::string banner = std::string(variant_.board) + " BIOS";
    rom_ = BuildVideoRom({{0x0080, banner}, {0x00C0, "Video Seven Inc."}});
    personality_ = PersonalityOf(variant_);
  }

  void windowMap(const VgaCore& core, WindowMap& map) const override {
    MapBankedWindow(core, BankedWindow::ReadWrite(readOffset(), writeOffset()), map);
  }

  DisplayExtensions displayExtensions() const override {
    const ExtensionRegisterFile& sequencer = registers_.unit(VgaUnit::sequencer);
    DisplayExtensions extensions;
    // SR F6 = 20h gives 20000h. These bits count in standard modes too, unlike the clock below.
    extensions.start_address_high = uint32_t((sequencer.value(kSrF6BankStart) >> 4) & 3) << 16;
    if (sequencer.value(kSrFCCompatibility) & kPacked256) {
      extensions.packed_pixel_8bpp = true;
      extensions.dot_clock_hz = kClocksHz[(sequencer.value(kSrA4Clock) & kClockField) >> 2];
    }
    return extensions;
  }

  const VesaPersonality* vesaPersonality() const override { return &personality_; }

  bool programMode(const VesaModeGeometry& mode) override {
    // setLineOffset is tested last because it writes a register; a mode refused for its depth or
    // for its line length leaves the card unchanged.
    if (mode.bits_per_pixel != 8 || core_ == nullptr || !setLineOffset(mode.line_bytes)) {
      return false;
    }
    const uint32_t clock = NearestClockIndex(kClocksHz, mode.timing.dot_clock_hz);
    // A 40 MHz mode matches entry 5 and stores 14h in the clock field.
    updateExtensionBits(VgaUnit::sequencer, kSrA4Clock, kClockField, uint8_t(clock << 2));
    // Old banks and start bits go before the packed mode comes on.
    resetBanks();
    updateExtensionBits(VgaUnit::sequencer, kSrFCCompatibility, kPacked256, kPacked256);
    return true;
  }

  // The clock field keeps its last value, which has no effect once the packed bit is clear.
  void enterStandardMode() override {
    updateExtensionBits(VgaUnit::sequencer, kSrFCCompatibility, kPacked256, 0);
    resetBanks();
  }

  // Window B does not exist here, so requests for it are ignored. With SR E0 bit 7 clear, as
  // resetBanks leaves it, SR E8 alone moves both reads and writes.
  void setWindowBank(VesaWindow window, uint32_t bank) override {
    if (window != VesaWindow::a) return;
    if (variant_.bank_registers_e8) {
      updateExtensionBits(VgaUnit::sequencer, kSrE8WriteBank, 0xFF, uint8_t(bank));
      return;
    }
    updateExtensionBits(VgaUnit::sequencer, kSrF9BankBit0, 0x01, uint8_t(bank & 1));
    // Multiplying by 5 copies bank bits 2-3 into both the write field (bits 0-1) and the read
    // field (bits 2-3). Bank 11 puts 1 in SR F9, 0Ah in SR F6 and sets the page select.
    updateExtensionBits(VgaUnit::sequencer, kSrF6BankStart, 0x0F, uint8_t(((bank >> 2) & 3) * 5));
    if (core_ != nullptr) {
      // Bank bit 1 moves up to bit 5; the rest of Misc Output must survive, as it holds clock and
      // sync settings.
      core_->setMiscOutput(uint8_t((core_->miscOutput() & ~kPageSelect) | (bank & 2) << 4));
    }
  }

  // Reports the write side, in the units setWindowBank takes: SR E8 = 10h is offset 10000h and
  // gives back 16.
  uint32_t windowBank(VesaWindow window) const override {
    if (window != VesaWindow::a) return 0;
    const uint32_t offset = writeOffset();
    return variant_.bank_registers_e8 ? offset / kFineBankBytes : offset / kBankBytes;
  }

  bool setDisplayStart(uint32_t byte_offset) override {
    const uint32_t address = byte_offset / kStartUnitBytes;
    // The address must fit 18 bits, which covers 1 MB. The test comes before the first write, so a
    // refused start leaves the old one whole.
    if (address >> 18 != 0 || core_ == nullptr) return false;
    core_->setReg(VgaUnit::crtc, vga::kCrStartAddressHigh, uint8_t(address >> 8));
    core_->setReg(VgaUnit::crtc, vga::kCrStartAddressLow, uint8_t(address));
    // Byte offset 80000h is address 20000h, so bits 4-5 become 2 and both CRTC bytes 0. The mask
    // 30h spares the bank fields.
    updateExtensionBits(VgaUnit::sequencer, kSrF6BankStart, 0x30, uint8_t((address >> 16) << 4));
    return true;
  }

  bool setLineOffset(uint32_t bytes) override {
    // Rounds up, so a line is never shorter than asked: 640 bytes give 80 units and 641 give 81. A
    // width so large that the sum wraps comes out as 0 units and is refused.
    const uint32_t units = (bytes + kOffsetUnitBytes - 1) / kOffsetUnitBytes;
    if (units == 0 || units >= kOffsetRegisterLimit || core_ == nullptr) return false;
    core_->setReg(VgaUnit::crtc, vga::kCrOffset, uint8_t(units));
    return true;
  }

  // The whole of AX must match, and an unknown function leaves the registers untouched. Answers
  // replace only the low 16 bits of a register.
  bool videoBiosCall(svga::CpuRegisters& regs) override {
    switch (regs.eax & 0xFFFF) {
      case kVendorInstalled: regs.ebx = (regs.ebx & 0xFFFF0000u) | 0x5637; return true;
      case kVendorMemory: {
        // Counts 256 KB blocks: 1024 KB gives AH = 84h, so AX returns 846Fh.
        const uint32_t ah = (vramKb() / 256) | 0x80;  // VRAM
        regs.eax = (regs.eax & 0xFFFF0000u) | ah << 8 | 0x6F;
        return true;
      }
      default: return false;
    }
  }

 protected:
  // Returning false leaves value alone. SR06 answers even while the extensions are closed, and
  // reads back the state, not the key.
  bool readSpecial(VgaUnit unit, uint8_t index, uint8_t& value) override {
    if (unit == VgaUnit::sequencer && index == kSr06ExtensionsControl) {
      value = enabled_ ? 0x01 : 0x00;
      return true;
    }
    if (unit == VgaUnit::crtc && index == kCr1FId && enabled_ && core_ != nullptr) {
      // The ID follows the start address high byte: with 12h there it reads F8h.
      value = core_->reg(VgaUnit::crtc, vga::kCrStartAddressHigh) ^ kIdScramble;
      return true;
    }
    return false;
  }

  // SR06 is handled without looking at enabled_, since it is the only way to open the extensions.
  // Returning true for CR1F swallows the write.
  bool writeSpecial(VgaUnit unit, uint8_t index, uint8_t value) override {
    if (unit == VgaUnit::sequencer && index == kSr06ExtensionsControl) {
      enabled_ = value == kEnableKey;
      return true;
    }
    // The ID register is read-only.
    return unit == VgaUnit::crtc && index == kCr1FId && enabled_;
  }

  uint32_t openGates() const override {
    return kAlwaysOpen | (enabled_ ? 1u << kExtensionsGate : 0);
  }

  // SR E0 belongs in this list because its bit 7 decides which register readOffset uses.
  void registerWritten(VgaUnit unit, uint8_t index) override {
    if (unit == VgaUnit::sequencer &&
        (index == kSrE0Banking || index == kSrE8WriteBank || index == kSrE9ReadBank ||
         index == kSrF6BankStart || index == kSrF9BankBit0)) {
      windowMapChanged();
    }
  }

  void resetChip() override { enabled_ = false; }

 private:
  uint32_t writeOffset() const {
    const ExtensionRegisterFile& sequencer = registers_.unit(VgaUnit::sequencer);
    if (variant_.bank_registers_e8) return sequencer.value(kSrE8WriteBank) * kFineBankBytes;
    return oldStyleBank(sequencer.value(kSrF6BankStart) & 3) * kBankBytes;
  }

  // In the older scheme reads and writes share bank bits 0-1, so their banks differ by multiples
  // of four: SR F6 = 04h alone reads at 40000h and writes at 0.
  uint32_t readOffset() const {
    const ExtensionRegisterFile& sequencer = registers_.unit(VgaUnit::sequencer);
    if (variant_.bank_registers_e8) {
      if (!(sequencer.value(kSrE0Banking) & kSeparateBanks)) return writeOffset();
      return sequencer.value(kSrE9ReadBank) * kFineBankBytes;
    }
    return oldStyleBank((sequencer.value(kSrF6BankStart) >> 2) & 3) * kBankBytes;
  }

  // SR F9 bit 0, the page select of Misc Output bit 5 and two bits of SR F6.
  uint32_t oldStyleBank(uint32_t high_bits) const {
    // Without a core the page select counts as 0.
    const uint32_t page = (core_ != nullptr && (core_->miscOutput() & kPageSelect)) ? 2 : 0;
    return (registers_.unit(VgaUnit::sequencer).value(kSrF9BankBit0) & 1) | page | high_bits << 2;
  }

  // Banks 0, one bank for reading and writing, start bits 0.
  void resetBanks() {
    // Both schemes are cleared whatever the variant, so the caller need not know which is in use.
    updateExtensionBits(VgaUnit::sequencer, kSrE0Banking, kSeparateBanks, 0);
    updateExtensionBits(VgaUnit::sequencer, kSrE8WriteBank, 0xFF, 0);
    updateExtensionBits(VgaUnit::sequencer, kSrE9ReadBank, 0xFF, 0);
    updateExtensionBits(VgaUnit::sequencer, kSrF9BankBit0, 0x01, 0);
    // The mask 3Fh covers both bank fields and the start bits.
    updateExtensionBits(VgaUnit::sequencer, kSrF6BankStart, 0x3F, 0);
    if (core_ != nullptr) core_->setMiscOutput(uint8_t(core_->miscOutput() & ~kPageSelect));
  }

  // Kept after construction because its banking flag is consulted on each bank access.
  Video7Variant variant_;
  VesaPersonality personality_;
  bool enabled_ = false;
};

constexpr auto kEntries = CatalogueEntries<Video7Card, kRows>();

}  // namespace

std::span<const CardRow<Video7Variant>> Video7Rows() { return kRows; }

std::unique_ptr<Card> CreateVideo7Card(const Video7Variant& variant, uint32_t vram_kb) {
  return std::make_unique<Video7Card>(variant, vram_kb);
}

std::span<const CardEntry> Video7Cards() { return kEntries; }

}  // namespace vpc
