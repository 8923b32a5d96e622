/*
 * Models three generations of SVGA chips with one card class; some rows put another vendor's ROM
 * on the same chips. Two key ports feed openGates(), which opens the gated extension registers of
 * the ET4000 and later. The segment-select ports hold separate read and write banks, from which
 * windowMap() builds the window. programMode() and enterStandardMode() set clock, line offset,
 * banks and the 8-bit path in registers that displayExtensions() reads back, so the display
 * follows register contents and not a stored mode. Register numbers and field widths depend on the
 * generation, so a layout change must be made on both the reading and the writing side.
 */
#include "machine/cards/tseng.h"

#include <array>
#include <string>

#include "machine/cards/banked_window.h"
#include "machine/cards/extended_card.h"
#include "machine/cards/genoa_signature.h"
#include "machine/cards/video_rom.h"
#include "machine/vga/vga_core.h"
#include "machine/vga/vga_registers.h"

namespace vpc {
namespace {

// A bit number, not a mask: openGates() shifts 1 by it, and the register definitions name it as
// their gate.
constexpr uint8_t kKeyGate = 1;

constexpr uint16_t kHerculesPort = 0x3BF;
constexpr uint16_t kMonoModeControlPort = 0x3B8;
constexpr uint16_t kColourModeControlPort = 0x3D8;
constexpr uint16_t kSegmentSelectPort = 0x3CD;
constexpr uint16_t kSegmentSelect2Port = 0x3CB;
constexpr uint16_t kImaIndexPort = 0x217A;
constexpr uint16_t kImaDataPort = 0x217B;
constexpr uint8_t kHerculesKey = 0x03;
constexpr uint8_t kModeControlKey = 0xA0;

constexpr uint8_t kSr06StateControl = 0x06;
constexpr uint8_t kSr07AuxiliaryMode = 0x07;
constexpr uint8_t kCr23ExtendedStart = 0x23;  // ET3000
constexpr uint8_t kCr24Compatibility = 0x24;  // ET3000
constexpr uint8_t kCr32RasCas = 0x32;
constexpr uint8_t kCr33ExtendedStart = 0x33;
constexpr uint8_t kCr34Compatibility = 0x34;
constexpr uint8_t kCr37Configuration = 0x37;
constexpr uint8_t kCr3FOverflow = 0x3F;
constexpr uint8_t kImaId = 0xEC;

constexpr uint8_t kEightBitPath = 0x02;  // SR07 bit 1
constexpr uint8_t kSr07Reserved = 0x10;  // SR07 bit 4
constexpr uint8_t kClockSelect2 = 0x02;  // CR24 / CR34 bit 1
constexpr uint8_t kOffsetBit8 = 0x80;    // CR3F bit 7
constexpr uint8_t kInterleaved = 0x80;   // CR32 bit 7
constexpr uint8_t kMemoryStrap = 0x03;   // CR37 bits 0-1
constexpr uint32_t kBankBytes = 0x10000;
constexpr uint32_t kStartUnitBytes = 4;
constexpr uint32_t kOffsetUnitBytes = 8;

// The clock chip's eight frequencies, numbered by the third select line above Misc Output
// bits 2-3.
constexpr uint32_t kClocksHz[] = {25175000, 28322000, 65000000, 36000000,
                                  40000000, 44900000, 50350000, 31500000};

constexpr std::array<uint32_t, 2> kKb256To512 = {256, 512};
constexpr std::array<uint32_t, 3> kKb256To1024 = {256, 512, 1024};
constexpr std::array<uint32_t, 2> kKb512To1024 = {512, 1024};
constexpr std::array<uint32_t, 3> kKb512To2048 = {512, 1024, 2048};

constexpr TsengGeneration kEt3000 = TsengGeneration::et3000;
constexpr TsengGeneration kEt4000 = TsengGeneration::et4000;
constexpr TsengGeneration kW32 = TsengGeneration::w32;
constexpr std::string_view kTseng = "Tseng Laboratories";

constexpr CardRow<TsengVariant> kRows[] = {
    {"tseng-et3000", "Tseng Labs ET3000", 512, kKb256To512, {kEt3000, 0, false, kTseng}},
    {"tseng-et4000", "Tseng Labs ET4000", 1024, kKb256To1024, {kEt4000, 0, false, kTseng}},
    {"tseng-et4000w32", "Tseng Labs ET4000/W32", 1024, kKb512To1024, {kW32, 0x00, false, kTseng}},
    {"tseng-et4000w32i", "Tseng Labs ET4000/W32i", 1024, kKb512To2048, {kW32, 0x30, true, kTseng}},
    {"tseng-et4000w32p", "Tseng Labs ET4000/W32p", 2048, kKb512To2048, {kW32, 0x25, true, kTseng}},
    {"tseng-w32-unknown",
     "Tseng Labs W32 whose IMA ID has bit 7 set (an unknown W32)",
     1024,
     kKb512To1024,
     {kW32, 0x80, false, kTseng}},
    // Genoa's boards on Tseng chips carry Genoa's signature, with an ID the Genoa probe
    // leaves to the Tseng probe.
    {"genoa-5300",
     "Genoa 5300 (a Tseng ET3000 on a Genoa board)",
     512,
     kKb256To512,
     {kEt3000, 0, false, "Genoa", 0x33}},
    {"genoa-7900",
     "Genoa 7900 (a Tseng ET4000 on a Genoa board)",
     1024,
     kKb256To1024,
     {kEt4000, 0, false, "Genoa", 0x44}},
};

bool AtLeastEt4000(const TsengVariant& variant) {
  return variant.generation != TsengGeneration::et3000;
}

// 256 KB gives 1, 512 KB gives 2 and 1 MB or more gives 3, so 2 MB needs the interleave bit that
// resetChip() sets beside it.
uint8_t MemoryStrap(uint32_t vram_kb) {
  if (vram_kb >= 1024) return 3;
  return vram_kb >= 512 ? 2 : 1;
}

const char* ChipName(const TsengVariant& variant) {
  switch (variant.generation) {
    case TsengGeneration::et3000: return "ET3000";
    case TsengGeneration::et4000: return "ET4000";
    case TsengGeneration::w32: break;
  }
  return "ET4000/W32";
}

// VBE 1.0 on the ET3000 (its BIOS stops at 800x600), 1.2 on the later chips; one 64 KB
// read/write window, 64 KB units, both banks set together.
VesaPersonality PersonalityOf(const TsengVariant& variant) {
  VesaPersonality personality;
  personality.version = AtLeastEt4000(variant) ? 0x0102 : 0x0100;
  personality.oem_string = std::string(variant.bios_vendor) + " " + ChipName(variant) + " VGA";
  personality.modes = {{0x100, 0x2F}, {0x101, 0x2E}, {0x103, 0x30}};
  if (AtLeastEt4000(variant)) personality.modes.push_back({0x105, 0x38});
  personality.modes.push_back({0x03, 0x03});
  personality.modes.push_back({0x13, 0x13});
  return personality;
}

// core_ can be null. The methods that use it test it first, apart from clockIndex(), which leaves
// the test to displayExtensions().
class TsengCard final : public ExtendedCard {
 public:
  TsengCard(const TsengVariant& variant, uint32_t vram_kb)
      : ExtendedCard(vram_kb, {0x07, 0x0F, 0x3F}), variant_(variant) {
    defineRegisters();
    const std::string banner =
        std::string(variant_.bios_vendor) + " " + ChipName(variant_) + " VGA BIOS";
    rom_ = variant_.genoa_board_id != 0
               ? BuildGenoaRom(variant_.genoa_board_id, banner)
               : BuildVideoRom({{0x0076, banner}, {0x00C0, "Tseng Laboratories, Inc."}});
    personality_ = PersonalityOf(variant_);
  }

  // Both mode control ports are claimed because the CRTC can move between the mono and colour
  // addresses at run time; decodesModeControl() then picks the live one.
  std::vector<uint16_t> ownedPorts() const override {
    std::vector<uint16_t> ports = {kHerculesPort, kMonoModeControlPort, kColourModeControlPort,
                                   kSegmentSelectPort};
    if (w32()) ports.insert(ports.end(), {kSegmentSelect2Port, kImaIndexPort, kImaDataPort});
    return ports;
  }

  uint8_t readPort(uint16_t port) override {
    switch (port) {
      case kHerculesPort: return hercules_;
      case kMonoModeControlPort:
      case kColourModeControlPort: return decodesModeControl(port) ? mode_control_ : kFloatingBus;
      case kSegmentSelectPort: return segment_select_;
      case kSegmentSelect2Port: return segment_select_2_;
      case kImaIndexPort: return ima_index_;
      case kImaDataPort: return ima_.value(ima_index_);
      default: return kFloatingBus;
    }
  }

  void writePort(uint16_t port, uint8_t value) override {
    switch (port) {
      case kHerculesPort: hercules_ = value; return;
      case kMonoModeControlPort:
      case kColourModeControlPort:
        if (decodesModeControl(port)) mode_control_ = value;
        return;
      case kSegmentSelectPort:
        segment_select_ = value;
        windowMapChanged();
        return;
      case kSegmentSelect2Port:
        segment_select_2_ = value & 0x33;
        windowMapChanged();
        return;
      case kImaIndexPort: ima_index_ = value; return;
      // The IMA registers do not depend on the key. The index stays until rewritten, and a write
      // to ECh changes nothing since it has no writable bits.
      case kImaDataPort: ima_.write(ima_index_, value, kAlwaysOpen); return;
      default: return;
    }
  }

  void windowMap(const VgaCore& core, WindowMap& map) const override {
    // On an ET4000, 3CDh = 21h sends writes to bank 1 at 10000h and takes reads from bank 2 at
    // 20000h.
    MapBankedWindow(
        core, BankedWindow::ReadWrite(readBank() * kBankBytes, writeBank() * kBankBytes), map);
  }

  DisplayExtensions displayExtensions() const override {
    const ExtensionRegisterFile& crtc = registers_.unit(VgaUnit::crtc);
    DisplayExtensions extensions;
    if (AtLeastEt4000(variant_)) {
      // The W32 has four extra start bits, the ET4000 two. CR33 = 02h gives 20000h, above the
      // VGA's 16-bit start address.
      const uint8_t start_mask = w32() ? 0x0F : 0x03;
      extensions.start_address_high = uint32_t(crtc.value(kCr33ExtendedStart) & start_mask) << 16;
      extensions.offset_high = crtc.bit(kCr3FOverflow, 7) ? 0x100 : 0;
    } else {
      extensions.start_address_high = uint32_t(crtc.bit(kCr23ExtendedStart, 1)) << 16;
    }
    // The standard modes keep to the VGA's two crystals.
    if (registers_.unit(VgaUnit::sequencer).value(kSr07AuxiliaryMode) & kEightBitPath) {
      extensions.packed_pixel_8bpp = true;
      if (core_ != nullptr) extensions.dot_clock_hz = kClocksHz[clockIndex()];
    }
    return extensions;
  }

  const VesaPersonality* vesaPersonality() const override { return &personality_; }

  bool programMode(const VesaModeGeometry& mode) override {
    // setLineOffset() comes last because it writes registers: a mode refused for its depth or for
    // want of a core changes nothing, and setLineOffset() itself refuses before its first write.
    if (mode.bits_per_pixel != 8 || core_ == nullptr || !setLineOffset(mode.line_bytes)) {
      return false;
    }
    // The index is split: its low two bits go to Misc Output bits 2-3 and bit 2 to the
    // compatibility register. 44.9 MHz is index 5, so Misc Output gets 01b and the third select
    // line is set.
    const uint32_t clock = NearestClockIndex(kClocksHz, mode.timing.dot_clock_hz);
    core_->setMiscOutput(
        static_cast<uint8_t>((core_->miscOutput() & ~vga::kClockSelectMask) | (clock & 3) << 2));
    updateExtensionBits(VgaUnit::crtc, clockRegister(), kClockSelect2,
                        (clock & 4) ? kClockSelect2 : 0);
    resetBanks();
    updateExtensionBits(VgaUnit::sequencer, kSr07AuxiliaryMode, kEightBitPath, kEightBitPath);
    return true;
  }

  void enterStandardMode() override {
    updateExtensionBits(VgaUnit::sequencer, kSr07AuxiliaryMode, kEightBitPath, 0);
    updateExtensionBits(VgaUnit::crtc, clockRegister(), kClockSelect2, 0);
    // Left set, this bit would add 256 offset units to the line of a standard mode.
    updateExtensionBits(VgaUnit::crtc, kCr3FOverflow, kOffsetBit8, 0);
    resetBanks();
  }

  void setWindowBank(VesaWindow window, uint32_t bank) override {
    if (window != VesaWindow::a) return;
    if (AtLeastEt4000(variant_)) {
      // Multiplying by 11h copies the low four bits into both halves, so reads and writes use the
      // same bank. Bank 12h on a W32 gives 3CDh = 22h and 3CBh = 11h.
      segment_select_ = uint8_t((bank & 0x0F) * 0x11);
      if (w32()) segment_select_2_ = uint8_t(((bank >> 4) & 3) * 0x11);
    } else {
      // Here the fields are three bits wide, hence the factor 9: bank 5 gives 2Dh, which is 101b
      // twice. Bits 6-7 are kept.
      segment_select_ = uint8_t((segment_select_ & 0xC0) | (bank & 7) * 9);
    }
    windowMapChanged();
  }

  uint32_t windowBank(VesaWindow window) const override {
    return window == VesaWindow::a ? writeBank() : 0;
  }

  bool setDisplayStart(uint32_t byte_offset) override {
    // A remainder of 1 to 3 bytes is dropped. Offset 48000h becomes 12000h: 20h and 00h in the two
    // CRTC start registers and 1 in the extension bits.
    const uint32_t address = byte_offset / kStartUnitBytes;
    // The reach is 512 KB on the ET3000, 1 MB on the ET4000 and 4 MB on the W32. Testing before
    // the writes leaves the old start intact when an offset is refused.
    if (address >> (16 + startBits()) != 0 || core_ == nullptr) return false;
    core_->setReg(VgaUnit::crtc, vga::kCrStartAddressHigh, uint8_t(address >> 8));
    core_->setReg(VgaUnit::crtc, vga::kCrStartAddressLow, uint8_t(address));
    const uint8_t high = uint8_t(address >> 16);
    if (AtLeastEt4000(variant_)) {
      updateExtensionBits(VgaUnit::crtc, kCr33ExtendedStart, w32() ? 0x0F : 0x03, high);
    } else {
      updateExtensionBits(VgaUnit::crtc, kCr23ExtendedStart, 0x02, uint8_t(high << 1));
    }
    return true;
  }

  bool setLineOffset(uint32_t bytes) override {
    // Rounds up so that the line is no shorter than asked: 1001 bytes give 126 units, or 1008
    // bytes.
    const uint32_t units = (bytes + kOffsetUnitBytes - 1) / kOffsetUnitBytes;
    // The ET3000 stops at 255 units, 2040 bytes; the later chips reach 511 units, 4088 bytes.
    const uint32_t limit = AtLeastEt4000(variant_) ? 0x200 : 0x100;
    if (units == 0 || units >= limit || core_ == nullptr) return false;
    core_->setReg(VgaUnit::crtc, vga::kCrOffset, uint8_t(units));
    if (AtLeastEt4000(variant_)) {
      // 2048 bytes are 100h units, so CR13 gets 00h and this bit carries the rest. It is written
      // when clear too, or a shorter line would keep the old bit.
      updateExtensionBits(VgaUnit::crtc, kCr3FOverflow, kOffsetBit8, (units & 0x100) ? 0x80 : 0);
    }
    return true;
  }

 protected:
  uint32_t openGates() const override {
    // Both values must stand in their ports at the same time, stored in either order; writing
    // something else to one of them closes the gate again.
    const bool key = hercules_ == kHerculesKey && mode_control_ == kModeControlKey;
    return kAlwaysOpen | (key ? 1u << kKeyGate : 0);
  }

  void resetChip() override {
    hercules_ = 0;
    mode_control_ = 0;
    segment_select_ = 0;
    segment_select_2_ = 0;
    ima_index_ = 0;
    ima_.reset();
    ExtensionRegisterFile& crtc = registers_.unit(VgaUnit::crtc);
    if (AtLeastEt4000(variant_)) {
      // With 2 MB interleaved the strap describes half the memory: 2048 KB becomes 1024, giving
      // strap 3, and CR32 bit 7 stands for the doubling. Both go in through set() because the
      // guest cannot write those bits.
      const bool doubled = variant_.interleaved_2mb && vramKb() >= 2048;
      crtc.set(kCr37Configuration, MemoryStrap(doubled ? vramKb() / 2 : vramKb()));
      crtc.set(kCr32RasCas, doubled ? kInterleaved : 0);
    }
  }

 private:
  bool w32() const { return variant_.generation == TsengGeneration::w32; }
  int startBits() const { return w32() ? 4 : AtLeastEt4000(variant_) ? 2 : 1; }
  uint8_t clockRegister() const {
    return AtLeastEt4000(variant_) ? kCr34Compatibility : kCr24Compatibility;
  }

  // 3D8h is live with colour addressing and 3B8h without it; lacking a core, neither is. A key
  // write to the other port is ignored.
  bool decodesModeControl(uint16_t port) const {
    return core_ != nullptr && (port == kColourModeControlPort) == core_->colourAddressing();
  }

  // segment_select_2_ stays 0 on an ET4000, which does not own 3CBh, so one formula serves both
  // later generations. On a W32, 3CDh = 5Ah and 3CBh = 21h give write bank 1Ah and read bank 25h.
  uint32_t writeBank() const {
    if (!AtLeastEt4000(variant_)) return segment_select_ & 0x07;
    return (segment_select_ & 0x0F) | uint32_t(segment_select_2_ & 0x03) << 4;
  }

  uint32_t readBank() const {
    if (!AtLeastEt4000(variant_)) return (segment_select_ >> 3) & 0x07;
    return (segment_select_ >> 4) | uint32_t((segment_select_2_ >> 4) & 0x03) << 4;
  }

  // Reverses the split made in programMode(): Misc Output bits 01b with the select bit set give 1
  // | 4 = 5, the 44.9 MHz entry.
  uint32_t clockIndex() const {
    const uint32_t misc = (core_->miscOutput() & vga::kClockSelectMask) >> 2;
    return misc | (registers_.unit(VgaUnit::crtc).value(clockRegister()) & kClockSelect2 ? 4 : 0);
  }

  void defineRegisters() {
    ExtensionRegisterFile& crtc = registers_.unit(VgaUnit::crtc);
    ExtensionRegisterFile& sequencer = registers_.unit(VgaUnit::sequencer);
    // SR07 bit 4 is reserved and holds nothing. The sequencer decodes index bits 0-2 only,
    // so SR E7h is SR07: a chip that keeps every bit at E7h and EEh is not a Tseng chip,
    // with the key open or not.
    constexpr uint8_t kSr07Bits = static_cast<uint8_t>(~kSr07Reserved);
    if (!AtLeastEt4000(variant_)) {
      // CR1B-CR22 horizontal/vertical overflow and interlace, CR23 extended start, CR24
      // compatibility control, CR25 overflow high; SR06 and SR07.
      for (uint8_t index = 0x1B; index <= 0x25; ++index) crtc.define({index, 0x00, 0xFF, kUngated});
      sequencer.define({{kSr06StateControl, 0x00, 0xFF, kUngated},
                        {kSr07AuxiliaryMode, 0x00, kSr07Bits, kUngated}});
      return;
    }
    sequencer.define({{kSr06StateControl, 0x00, 0xFF, kUngated},
                      {kSr07AuxiliaryMode, 0x00, kSr07Bits, kKeyGate}});
    // The masks of CR32 and CR37 leave out the interleave and strap bits, which resetChip()
    // supplies.
    crtc.define({
        {kCr32RasCas, 0x00, static_cast<uint8_t>(~kInterleaved), kKeyGate},
        {kCr33ExtendedStart, 0x00, 0x0F, kKeyGate},
        {kCr34Compatibility, 0x00, 0xFF, kKeyGate},
        {0x35, 0x00, 0xFF, kKeyGate},  // overflow high
        {0x36, 0x00, 0xFF, kKeyGate},  // video system configuration 1
        {kCr37Configuration, 0x00, static_cast<uint8_t>(~kMemoryStrap), kKeyGate},
        {kCr3FOverflow, 0x00, 0xFF, kKeyGate},
    });
    if (!w32()) return;
    // The IMA port's CRTC-B and sprite registers; ECh is the chip ID.
    for (uint16_t index = 0xE0; index <= 0xEF; ++index) {
      ima_.define({uint8_t(index), 0x00, 0xFF, kUngated});
    }
    // Comes after the loop, which has already defined ECh as a plain writable index; here it gets
    // the variant's ID and no writable bits.
    ima_.define({kImaId, variant_.ima_id, 0x00, kUngated});
  }

  // Banks 0, start bits 0.
  void resetBanks() {
    segment_select_ = 0;
    segment_select_2_ = 0;
    updateExtensionBits(VgaUnit::crtc, kCr33ExtendedStart, 0x0F, 0);
    updateExtensionBits(VgaUnit::crtc, kCr23ExtendedStart, 0x02, 0);
    windowMapChanged();
  }

  TsengVariant variant_;
  VesaPersonality personality_;
  ExtensionRegisterFile ima_;
  uint8_t hercules_ = 0;
  uint8_t mode_control_ = 0;
  uint8_t segment_select_ = 0;
  uint8_t segment_select_2_ = 0;
  uint8_t ima_index_ = 0;
};

constexpr auto kEntries = CatalogueEntries<TsengCard, kRows>();

}  // namespace

// Gives the rows with their TsengVariant, whereas TsengCards() gives the catalogue entries built
// from them.
std::span<const CardRow<TsengVariant>> TsengRows() { return kRows; }

std::unique_ptr<Card> CreateTsengCard(const TsengVariant& variant, uint32_t vram_kb) {
  return std::make_unique<TsengCard>(variant, vram_kb);
}

std::span<const CardEntry> TsengCards() { return kEntries; }

}  // namespace vpc
