/*
 * Models a banked SVGA chip as extra sequencer registers on top of the shared extended card, and
 * lists its boards for the catalogue. SR06 and SR10 decide what windowMap() shows and SR07 what
 * displayExtensions() reports; the VESA entry points work by editing those same registers and the
 * CRTC. Guest port writes and BIOS calls therefore act on one state. programMode(),
 * setDisplayStart() and setLineOffset() need core_ to be set and return false without it.
 */
#include "machine/cards/genoa.h"

#include <array>
#include <string>

#include "machine/cards/banked_window.h"
#include "machine/cards/extended_card.h"
#include "machine/cards/genoa_signature.h"
#include "machine/vga/vga_core.h"
#include "machine/vga/vga_registers.h"

namespace vpc {
namespace {

constexpr uint8_t kSr06Bank = 0x06;
constexpr uint8_t kSr07Control = 0x07;
constexpr uint8_t kSr10Memory = 0x10;

constexpr uint8_t kBanksOn = 0x40;       // SR06 bit 6
constexpr uint8_t kSeparateRead = 0x04;  // SR10 bit 2
constexpr uint8_t kPacked256 = 0x01;     // SR07 bit 0
constexpr uint8_t kClockField = 0x06;    // SR07 bits 1-2
constexpr uint32_t kBankBytes = 0x10000;
constexpr uint32_t kPackedStartUnitBytes = 8;
constexpr uint32_t kOffsetUnitBytes = 8;
// Exclusive limit: the longest line is 255 units of 8 bytes, 2040 bytes.
constexpr uint32_t kOffsetRegisterLimit = 1u << 8;

// The position in this table is the value of SR07 bits 1-2, so the order matters and a fifth entry
// would not fit the field.
constexpr uint32_t kClocksHz[] = {25175000, 28322000, 36000000, 40000000};

constexpr std::array<uint32_t, 2> kKb256To512 = {256, 512};
constexpr std::array<uint32_t, 1> kKb512 = {512};

constexpr CardRow<GenoaVariant> kRows[] = {
    {"genoa-6100", "Genoa 6100 (GVGA)", 256, kKb256To512, {"Genoa 6100", 0x22}},
    {"genoa-6200", "Genoa 6200/6300 (GVGA)", 512, kKb256To512, {"Genoa 6200", 0x00}},
    {"genoa-6400", "Genoa 6400 (GVGA)", 512, kKb512, {"Genoa 6400", 0x11}},
};

VesaPersonality PersonalityOf(const GenoaVariant& variant) {
  VesaPersonality personality;
  personality.version = 0x0101;
  personality.oem_string = std::string(variant.board);
  personality.modes = {{0x100, 0x7E}, {0x101, 0x5C}, {0x103, 0x5E}, {0x03, 0x03}, {0x13, 0x13}};
  return personality;
}

class GenoaCard final : public ExtendedCard {
 public:
  GenoaCard(const GenoaVariant& variant, uint32_t vram_kb)
      : ExtendedCard(vram_kb, {0x1F, 0x0F, 0x1F}), variant_(variant) {
    registers_.unit(VgaUnit::sequencer)
        .define({
            {kSr06Bank, 0x00, 0x7F, kUngated},
            {kSr07Control, 0x00, 0xFF, kUngated},
            {0x08, 0x00, 0xFF, kUngated},
            {kSr10Memory, 0x00, 0xFF, kUngated},
        });
    const std::string banner = std::string(variant_.board) + " VGA BIOS";
    rom_ = BuildGenoaRom(variant_.board_id, banner);
    personality_ = PersonalityOf(variant_);
  }

  void windowMap(const VgaCore& core, WindowMap& map) const override {
    const ExtensionRegisterFile& sequencer = registers_.unit(VgaUnit::sequencer);
    const uint8_t banks = sequencer.value(kSr06Bank);
    if (!(banks & kBanksOn)) return Card::windowMap(core, map);
    // With SR06 at 51h, writes go to bank 2 (20000h); reads go to bank 1 (10000h) if SR10 bit 2 is
    // set and follow the writes otherwise.
    const uint32_t write = ((banks >> 3) & 7) * kBankBytes;
    const uint32_t read =
        (sequencer.value(kSr10Memory) & kSeparateRead) ? (banks & 7) * kBankBytes : write;
    MapBankedWindow(core, BankedWindow::ReadWrite(read, write), map);
  }

  DisplayExtensions displayExtensions() const override {
    DisplayExtensions extensions;
    const uint8_t control = registers_.unit(VgaUnit::sequencer).value(kSr07Control);
    if (control & kPacked256) {
      extensions.packed_pixel_8bpp = true;
      extensions.start_unit_bytes = kPackedStartUnitBytes;
      extensions.dot_clock_hz = kClocksHz[(control & kClockField) >> 1];
    }
    return extensions;
  }

  const VesaPersonality* vesaPersonality() const override { return &personality_; }

  bool programMode(const VesaModeGeometry& mode) override {
    // setLineOffset() stands last in the test because it already writes the CRTC offset; a mode
    // refused for its depth leaves the registers alone.
    if (mode.bits_per_pixel != 8 || core_ == nullptr || !setLineOffset(mode.line_bytes)) {
      return false;
    }
    const uint32_t clock = NearestClockIndex(kClocksHz, mode.timing.dot_clock_hz);
    // The mask takes in both bank fields, so the mode starts at bank 0 with banking on.
    updateExtensionBits(VgaUnit::sequencer, kSr06Bank, 0x7F, kBanksOn);
    updateExtensionBits(VgaUnit::sequencer, kSr10Memory, kSeparateRead, 0);
    updateExtensionBits(VgaUnit::sequencer, kSr07Control, kClockField | kPacked256,
                        uint8_t(clock << 1 | kPacked256));
    return true;
  }

  void enterStandardMode() override {
    updateExtensionBits(VgaUnit::sequencer, kSr07Control, kClockField | kPacked256, 0);
    // Dropping bit 6 sends windowMap() back to the plain VGA mapping, and the bank fields go to 0
    // with it.
    updateExtensionBits(VgaUnit::sequencer, kSr06Bank, 0x7F, 0);
    updateExtensionBits(VgaUnit::sequencer, kSr10Memory, kSeparateRead, 0);
  }

  void setWindowBank(VesaWindow window, uint32_t bank) override {
    if (window != VesaWindow::a) return;
    // Multiplying by 9 copies the bank into bits 0-2 and bits 3-5: bank 3 gives 1Bh, or 5Bh with
    // the enable bit. Reads and writes then share the bank whatever SR10 bit 2 says. Bank numbers
    // above 7 wrap.
    updateExtensionBits(VgaUnit::sequencer, kSr06Bank, 0x7F, uint8_t(kBanksOn | (bank & 7) * 9));
  }

  uint32_t windowBank(VesaWindow window) const override {
    if (window != VesaWindow::a) return 0;
    return (registers_.unit(VgaUnit::sequencer).value(kSr06Bank) >> 3) & 7;
  }

  bool setDisplayStart(uint32_t byte_offset) override {
    // Rounds down to a whole unit. Byte 64000 is unit 8000 (1F40h), so 1Fh goes to the high
    // register and 40h to the low one; offsets from 80000h (512 KB) up need a 17th bit and are
    // refused.
    const uint32_t address = byte_offset / kPackedStartUnitBytes;
    if (address >> 16 != 0 || core_ == nullptr) return false;
    core_->setReg(VgaUnit::crtc, vga::kCrStartAddressHigh, uint8_t(address >> 8));
    core_->setReg(VgaUnit::crtc, vga::kCrStartAddressLow, uint8_t(address));
    return true;
  }

  bool setLineOffset(uint32_t bytes) override {
    // Rounds up so that a line is not shorter than asked: 801 bytes take 101 units.
    const uint32_t units = (bytes + kOffsetUnitBytes - 1) / kOffsetUnitBytes;
    if (units == 0 || units >= kOffsetRegisterLimit || core_ == nullptr) return false;
    core_->setReg(VgaUnit::crtc, vga::kCrOffset, uint8_t(units));
    return true;
  }

 protected:
  uint32_t openGates() const override { return kAlwaysOpen; }

  void registerWritten(VgaUnit unit, uint8_t index) override {
    // windowMap() depends on these two registers; SR07 affects only the display side.
    if (unit == VgaUnit::sequencer && (index == kSr06Bank || index == kSr10Memory)) {
      windowMapChanged();
    }
  }

 private:
  GenoaVariant variant_;
  VesaPersonality personality_;
};

constexpr auto kEntries = CatalogueEntries<GenoaCard, kRows>();

}  // namespace

std::span<const CardRow<GenoaVariant>> GenoaRows() { return kRows; }

std::unique_ptr<Card> CreateGenoaCard(const GenoaVariant& variant, uint32_t vram_kb) {
  return std::make_unique<GenoaCard>(variant, vram_kb);
}

std::span<const CardEntry> GenoaCards() { return kEntries; }

}  // namespace vpc
