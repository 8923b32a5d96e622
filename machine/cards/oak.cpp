/*
 * Models the Oak VGA chips of two register generations in one card class. Unlike chips that extend
 * the sequencer, these have their own index and data port pair, so the class keeps a separate
 * register file, oak_, and the selected index. Is87 picks the layout wherever the generations
 * differ: the index width, the ID's place, the banks, the start bits and the packed mode bit. Port
 * writes go through writePort and the VESA methods through setBits; both report to oakWritten,
 * which announces a changed memory window. windowMap and displayExtensions read the registers on
 * each call.
 */
#include "machine/cards/oak.h"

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

constexpr uint16_t kIndexPort = 0x3DE;
constexpr uint16_t kDataPort = 0x3DF;

constexpr uint8_t kOak00Id = 0x00;
constexpr uint8_t kOak02Memory = 0x02;
constexpr uint8_t kOak06Clock = 0x06;
constexpr uint8_t kOak0CCompatibility = 0x0C;
constexpr uint8_t kOak0DMisc = 0x0D;
constexpr uint8_t kOak11Segments = 0x11;
constexpr uint8_t kOak12Mode = 0x12;
constexpr uint8_t kOak14Overflow = 0x14;
constexpr uint8_t kOak16Overflow2 = 0x16;
constexpr uint8_t kOak17StartHigh = 0x17;
constexpr uint8_t kOak21Mode = 0x21;
constexpr uint8_t kOak23ReadBank = 0x23;
constexpr uint8_t kOak24WriteBank = 0x24;
constexpr uint8_t kOak25BothBanks = 0x25;

// The older chips need bits 5-7 of the index port for the ID. The newer ones have registers up to
// 0x25, which five bits could not reach.
constexpr uint8_t kOldIndexMask = 0x1F;
constexpr uint8_t kNewIndexMask = 0x3F;
constexpr uint8_t kCompatibilityBits = 0x0F;  // OAK 0C bits 0-3
constexpr uint8_t kStrapBits = 0xC0;          // OAK 0D bits 6-7
constexpr uint8_t kMemoryStrap87 = 0x06;      // OAK 02 bits 1-2
constexpr uint8_t kStartBit = 0x08;           // OAK 14 / OAK 16 bit 3
constexpr uint8_t kPackedPixelOld = 0x01;     // OAK 12 bit 0
constexpr uint8_t kPackedPixel87 = 0x04;      // OAK 21 bit 2
constexpr uint8_t kClockSelect = 0x07;        // OAK 06 bits 0-2
constexpr uint8_t kBankMask87 = 0x1F;

constexpr uint32_t kBankBytes = 0x10000;
// Twice the unit that the CRTC's own addressing counts, which is why displayExtensions has to
// double the start.
constexpr uint32_t kStartUnitBytes = 8;  // in the packed mode
constexpr uint32_t kOffsetUnitBytes = 8;
constexpr uint32_t kOffsetRegisterLimit = 1u << 8;

// The clock chip's eight frequencies, as OAK 06 bits 0-2 number them.
constexpr std::array<uint32_t, 8> kClocksHz = {25175000, 28322000, 65000000, 44900000,
                                               40000000, 36000000, 50350000, 75000000};

bool Is87(const OakVariant& variant) { return variant.generation == OakGeneration::oti087; }

VesaPersonality PersonalityOf(const OakVariant& variant) {
  VesaPersonality personality;
  personality.version = 0x0102;
  personality.oem_string = std::string("OAK TECHNOLOGY ") + variant.name;
  personality.modes = {{0x100, 0x53}, {0x101, 0x54}, {0x103, 0x56},
                       {0x105, 0x59}, {0x03, 0x03},  {0x13, 0x13}};
  personality.windows.granularity_kb = 64;
  return personality;
}

class OakCard final : public ExtendedCard {
 public:
  // Registers must be defined before a port access or setBits can use them; defineRegisters picks
  // the set from variant_, which is already initialised by then.
  OakCard(const OakVariant& variant, uint32_t vram_kb)
      : ExtendedCard(vram_kb, {}), variant_(variant) {
    defineRegisters();
    const std::string banner = std::string("OAK VGA BIOS ") + variant_.name;
    rom_ = BuildVideoRom({{0x0080, banner}, {0x00C0, "Copyright Oak Technology, Inc."}});
    personality_ = PersonalityOf(variant_);
  }

  std::vector<uint16_t> ownedPorts() const override { return {kIndexPort, kDataPort}; }

  // On the older chips the ID sits above the five-bit index: ID 5 with index 0x11 reads as 0xB1.
  // The newer chips return the bare index and show the ID in register 00. Only two ports are
  // owned, so anything but the index port is the data port.
  uint8_t readPort(uint16_t port) override {
    if (port == kIndexPort) {
      return Is87(variant_) ? index_ : static_cast<uint8_t>(variant_.id << 5 | index_);
    }
    return oak_.value(index_);
  }

  void writePort(uint16_t port, uint8_t value) override {
    if (port == kIndexPort) {
      index_ = value & (Is87(variant_) ? kNewIndexMask : kOldIndexMask);
      return;
    }
    // Register 25 is a shortcut that loads both banks. They are written before register 25 itself,
    // because that last write triggers oakWritten, and by then windowMap must find the new banks
    // in 23 and 24.
    if (Is87(variant_) && index_ == kOak25BothBanks) {
      oak_.write(kOak23ReadBank, value, kAlwaysOpen);
      oak_.write(kOak24WriteBank, value, kAlwaysOpen);
    }
    if (oak_.write(index_, value, kAlwaysOpen)) oakWritten(index_);
  }

  // On the older chips any of the four compatibility bits switches the segment register off and
  // leaves the default window. Otherwise the low nibble is the read bank and the high nibble the
  // write bank: 0x21 reads from 0x10000 and writes to 0x20000. The newer chips have no such
  // switch.
  void windowMap(const VgaCore& core, WindowMap& map) const override {
    BankedWindow banks;
    if (Is87(variant_)) {
      banks = BankedWindow::ReadWrite(oak_.value(kOak23ReadBank) * kBankBytes,
                                      oak_.value(kOak24WriteBank) * kBankBytes);
    } else if (!(oak_.value(kOak0CCompatibility) & kCompatibilityBits)) {
      const uint8_t segments = oak_.value(kOak11Segments);
      banks = BankedWindow::ReadWrite((segments & 0x0F) * kBankBytes, (segments >> 4) * kBankBytes);
    }
    MapBankedWindow(core, banks, map);
  }

  DisplayExtensions displayExtensions() const override {
    DisplayExtensions extensions;
    uint32_t start_bits = 0;
    if (Is87(variant_)) {
      start_bits = uint32_t(oak_.value(kOak17StartHigh)) << 16;
      extensions.packed_pixel_8bpp = oak_.value(kOak21Mode) & kPackedPixel87;
    } else {
      // The two extra start bits are in different registers, each at bit 3, and become start bits
      // 16 and 17.
      start_bits = uint32_t(oak_.bit(kOak14Overflow, 3)) << 16 |
                   uint32_t(oak_.bit(kOak16Overflow2, 3)) << 17;
      extensions.packed_pixel_8bpp = oak_.value(kOak12Mode) & kPackedPixelOld;
    }
    extensions.start_address_high = start_bits;
    if (extensions.packed_pixel_8bpp && core_ != nullptr) {
      // The packed mode counts the start in eight bytes, twice the doublewords the CRTC's
      // addressing counts: the start registers once more, and the chip's bits twice.
      const uint32_t registers = uint32_t(core_->reg(VgaUnit::crtc, vga::kCrStartAddressHigh))
                                     << 8 |
                                 core_->reg(VgaUnit::crtc, vga::kCrStartAddressLow);
      // Take a start of 0x12345 in eight-byte units: the CRTC holds 0x2345 and start_bits is
      // 0x10000. This gives 0x2345 + 0x20000 = 0x22345, and with the CRTC's own 0x2345 added the
      // total is 0x2468A, exactly twice 0x12345.
      extensions.start_address_high = registers + 2 * start_bits;
      extensions.dot_clock_hz = kClocksHz[oak_.value(kOak06Clock) & kClockSelect];
    }
    return extensions;
  }

  // Null tells the caller that this chip's BIOS has no VESA support; in the rows that is the
  // OTI-037C and OTI-057.
  const VesaPersonality* vesaPersonality() const override {
    return variant_.vesa ? &personality_ : nullptr;
  }

  // A refused mode changes no register. The line must be a multiple of eight bytes and under 256
  // units, so 1024 passes and 2048 does not; setLineOffset does the writing.
  bool programMode(const VesaModeGeometry& mode) override {
    const uint32_t units = mode.line_bytes / kOffsetUnitBytes;
    if (mode.bits_per_pixel != 8 || mode.line_bytes % kOffsetUnitBytes != 0 ||
        units >= kOffsetRegisterLimit || core_ == nullptr) {
      return false;
    }
    resetBanks();
    const uint32_t clock = NearestClockIndex(kClocksHz, mode.timing.dot_clock_hz);
    // The clock index fills the low bits unshifted: 65 MHz is index 2 here.
    setBits(kOak06Clock, kClockSelect, uint8_t(clock));
    if (Is87(variant_)) {
      setBits(kOak21Mode, kPackedPixel87, kPackedPixel87);
    } else {
      setBits(kOak12Mode, kPackedPixelOld, kPackedPixelOld);
    }
    return true;
  }

  // Clears the packed bit of both generations without asking which chip this is, since setBits
  // skips a register the chip does not have.
  void enterStandardMode() override {
    setBits(kOak06Clock, kClockSelect, 0);
    setBits(kOak21Mode, kPackedPixel87, 0);
    setBits(kOak12Mode, kPackedPixelOld, 0);
    resetBanks();
  }

  // Reads and writes are moved together, as there is only window A. The older chips hold both
  // banks in one byte, so bank 3 is stored as 0x33 and bank bits above the low nibble are lost.
  void setWindowBank(VesaWindow window, uint32_t bank) override {
    if (window != VesaWindow::a) return;
    if (Is87(variant_)) {
      setBits(kOak23ReadBank, 0xFF, uint8_t(bank));
      setBits(kOak24WriteBank, 0xFF, uint8_t(bank));
    } else {
      setBits(kOak11Segments, 0xFF, uint8_t((bank & 0x0F) * 0x11));
    }
  }

  // Reports the write bank. A program that sets the two banks apart through the ports will not see
  // its read bank here.
  uint32_t windowBank(VesaWindow window) const override {
    if (window != VesaWindow::a) return 0;
    return Is87(variant_) ? oak_.value(kOak24WriteBank) : oak_.value(kOak11Segments) >> 4;
  }

  // The newer chips have eight more start bits, 24 in all, the older ones two more, 18 in all,
  // which is 2 MB in eight-byte units. On an older chip byte offset 0x100000 is address 0x20000:
  // the CRTC pair becomes 0, register 14 bit 3 is cleared and register 16 bit 3 is set.
  bool setDisplayStart(uint32_t byte_offset) override {
    const uint32_t address = byte_offset / kStartUnitBytes;
    if (address >> (Is87(variant_) ? 24 : 18) != 0 || core_ == nullptr) return false;
    core_->setReg(VgaUnit::crtc, vga::kCrStartAddressHigh, uint8_t(address >> 8));
    core_->setReg(VgaUnit::crtc, vga::kCrStartAddressLow, uint8_t(address));
    if (Is87(variant_)) {
      setBits(kOak17StartHigh, 0xFF, uint8_t(address >> 16));
    } else {
      setBits(kOak14Overflow, kStartBit, (address & 0x10000) ? kStartBit : 0);
      setBits(kOak16Overflow2, kStartBit, (address & 0x20000) ? kStartBit : 0);
    }
    return true;
  }

  // Rounds up to whole units, so 1 to 8 bytes give 1. Zero is refused, as is anything above 2040
  // bytes.
  bool setLineOffset(uint32_t bytes) override {
    const uint32_t units = (bytes + kOffsetUnitBytes - 1) / kOffsetUnitBytes;
    if (units == 0 || units >= kOffsetRegisterLimit || core_ == nullptr) return false;
    core_->setReg(VgaUnit::crtc, vga::kCrOffset, uint8_t(units));
    return true;
  }

 protected:
  uint32_t openGates() const override { return kAlwaysOpen; }

  void resetChip() override {
    // The straps go in after the reset, since the defined starting values have them clear. The
    // newer chips store a rising code at bits 1-2, so 1 MB is 2 and becomes 0x04; the older ones
    // use bits 6-7, where 1 MB is 0x40 and 512 KB is 0x80.
    oak_.reset();
    index_ = 0;
    if (Is87(variant_)) {
      const uint32_t kb = vramKb();
      const uint8_t code = kb >= 2048 ? 3 : kb >= 1024 ? 2 : kb >= 512 ? 1 : 0;
      oak_.set(kOak02Memory, uint8_t(code << 1));
    } else {
      const uint32_t kb = vramKb();
      oak_.set(kOak0DMisc, kb >= 1024 ? 0x40 : kb >= 512 ? 0x80 : 0x00);
    }
  }

 private:
  // The first table is common to both generations, then each adds its own. Which registers exist
  // matters beyond the ports: setBits relies on it to ignore those of the other generation.
  void defineRegisters() {
    oak_.define({
        {kOak06Clock, 0x00, 0xFF, kUngated},
        {kOak0DMisc, 0x00, static_cast<uint8_t>(~kStrapBits), kUngated},
        {kOak14Overflow, 0x00, 0xFF, kUngated},
        {kOak16Overflow2, 0x00, 0xFF, kUngated},
    });
    if (Is87(variant_)) {
      oak_.define({
          {kOak00Id, variant_.id, 0x00, kUngated},
          {kOak02Memory, 0x00, static_cast<uint8_t>(~kMemoryStrap87), kUngated},
          {kOak17StartHigh, 0x00, 0xFF, kUngated},
          {kOak21Mode, 0x00, 0xFF, kUngated},
          {kOak23ReadBank, 0x00, kBankMask87, kUngated},
          {kOak24WriteBank, 0x00, kBankMask87, kUngated},
          {kOak25BothBanks, 0x00, kBankMask87, kUngated},
      });
    } else {
      oak_.define({
          {kOak0CCompatibility, 0x00, 0xFF, kUngated},
          {kOak11Segments, 0x00, 0xFF, kUngated},
          {kOak12Mode, 0x00, 0xFF, kUngated},
      });
    }
  }

  // Replaces only the bits under the mask and keeps the rest: with 0xF5 stored, mask 0x07 and bits
  // 2 give 0xF2. An undefined index is a no-op, which lets resetBanks and enterStandardMode list
  // both generations' registers.
  void setBits(uint8_t index, uint8_t mask, uint8_t bits) {
    if (!oak_.decodes(index)) return;
    oak_.set(index, static_cast<uint8_t>((oak_.value(index) & ~mask) | (bits & mask)));
    oakWritten(index);
  }

  // Lists the registers that decide the window, plus 25, which writePort copies into the two
  // banks. Start, clock and mode registers are left out because windowMap does not use them.
  void oakWritten(uint8_t index) {
    if (index == kOak0CCompatibility || index == kOak11Segments || index == kOak23ReadBank ||
        index == kOak24WriteBank || index == kOak25BothBanks) {
      windowMapChanged();
    }
  }

  // Banks 0, start bits 0, the segment register in effect.
  void resetBanks() {
    // On the older chips clearing these bits is what lets register 11 act; with one of them set,
    // later setWindowBank calls would not move the window.
    setBits(kOak0CCompatibility, kCompatibilityBits, 0);
    setBits(kOak11Segments, 0xFF, 0);
    setBits(kOak23ReadBank, 0xFF, 0);
    setBits(kOak24WriteBank, 0xFF, 0);
    setBits(kOak14Overflow, kStartBit, 0);
    setBits(kOak16Overflow2, kStartBit, 0);
    setBits(kOak17StartHigh, 0xFF, 0);
  }

  OakVariant variant_;
  VesaPersonality personality_;
  ExtensionRegisterFile oak_;
  // The register the data port addresses. It is masked when written, so it stays below 0x20 on the
  // older chips, clear of the ID bits.
  uint8_t index_ = 0;
};

// --- The catalogue rows -------------------------------------------------------------


using Row = CardRow<OakVariant>;

// For the oti037 generation the ID must fit three bits, as readPort shifts it up by five. The
// OTI-067 and OTI-083 can both have ID 2 because it is read from different places.
constexpr Row kRows[] = {
    // name, words, memory; chip: banner name, ID, generation, VESA BIOS
    {"oak-037c",
     "Oak Technology OTI-037C",
     256,
     kKb256To512,
     {"OTI-037C", 0, OakGeneration::oti037, false}},
    {"oak-057",
     "Oak Technology OTI-057",
     512,
     kKb256To512,
     {"OTI-057", 7, OakGeneration::oti037, false}},
    {"oak-067",
     "Oak Technology OTI-067",
     512,
     kKb512To1024,
     {"OTI-067", 2, OakGeneration::oti037, true}},
    {"oak-077",
     "Oak Technology OTI-077",
     1024,
     kKb512To1024,
     {"OTI-077", 5, OakGeneration::oti037, true}},
    {"oak-083",
     "Oak Technology OTI-083",
     1024,
     kKb512To2048,
     {"OTI-083", 0x02, OakGeneration::oti087, true}},
    {"oak-087",
     "Oak Technology OTI-087",
     2048,
     kKb512To2048,
     {"OTI-087", 0x01, OakGeneration::oti087, true}},
};

constexpr auto kEntries = CatalogueEntries<OakCard, kRows>();

}  // namespace

std::unique_ptr<Card> CreateOakCard(const OakVariant& variant, uint32_t vram_kb) {
  return std::make_unique<OakCard>(variant, vram_kb);
}

std::span<const CardEntry> OakCards() { return kEntries; }

const OakVariant* OakVariantOf(std::string_view card_name) { return RowChip(kRows, card_name); }

}  // namespace vpc
