/*
 * Emulates a family of ATI VGA cards, from the 18800 to the Mach64, with one class that branches
 * on the generation. Most extended state sits in a register file of its own, ext_, reached through
 * an index and data port pair; bank, start-address and clock bits are scattered over it. Guest
 * port writes and the VESA calls change the same registers, and windowMap() and
 * displayExtensions() reassemble the values from them. Changes to a bank register are announced
 * through extendedWritten(). Reset straps the memory size into bits that port writes cannot alter.
 */
#include "machine/cards/ati.h"

#include <array>
#include <string>

#include "machine/cards/banked_window.h"
#include "machine/cards/extended_card.h"
#include "machine/cards/video_rom.h"
#include "machine/vga/vga_core.h"
#include "machine/vga/vga_registers.h"

namespace vpc {
namespace {

constexpr uint16_t kExtendedIndexPort = 0x1CE;
constexpr uint16_t kExtendedDataPort = 0x1CF;
constexpr uint16_t kMach32MiscOptions = 0x36EE;
constexpr uint16_t kMach32ChipId = 0xFAEE;
constexpr uint16_t kMach64Scratch0 = 0x42EC;
constexpr uint16_t kMach64MemoryControl = 0x52EC;

constexpr uint8_t kGr50ExtendedPortLow = 0x50;  // Mach64
constexpr uint8_t kGr51ExtendedPortHigh = 0x51;
constexpr uint8_t kExtendedPortEnable = 0x80;  // GR51 bit 7

constexpr uint8_t kA3StartHigh = 0xA3;    // bit 4: start bit 17 (28800 and later)
constexpr uint8_t kADStartHigher = 0xAD;  // bits 2-3: start bits 18-19 (Mach32, Mach64)
constexpr uint8_t kAEBankHigh = 0xAE;     // bits 0-1 write, 2-3 read: bank bits 4-5
constexpr uint8_t kB0Control = 0xB0;
constexpr uint8_t kB2Bank = 0xB2;
constexpr uint8_t kB9Clock = 0xB9;
constexpr uint8_t kBBStraps = 0xBB;
constexpr uint8_t kBEDualBank = 0xBE;

constexpr uint8_t kPacked256 = 0x20;     // B0 bit 5
constexpr uint8_t kMemory28800 = 0x18;   // B0 bits 3-4
constexpr uint8_t kMemory18800 = 0x20;   // BB bit 5: 512 KB
constexpr uint8_t kSeparateRead = 0x08;  // BE bit 3
constexpr uint8_t kClockSelect2 = 0x02;  // B9 bit 1
constexpr uint32_t kBankBytes = 0x10000;
constexpr uint32_t kPackedStartUnitBytes = 8;
constexpr uint32_t kOffsetUnitBytes = 8;
constexpr uint32_t kOffsetRegisterLimit = 1u << 8;

// Indexed by three bits: Misc Output bits 2-3 give the low two, B9 bit 1 the third. Entries 0 and
// 1 are the standard VGA clocks.
constexpr uint32_t kClocksHz[] = {25175000, 28322000, 65000000, 36000000,
                                  40000000, 44900000, 50350000, 31500000};

constexpr std::array<uint32_t, 2> kKb256To512 = {256, 512};
constexpr std::array<uint32_t, 3> kKb256To1024 = {256, 512, 1024};
constexpr std::array<uint32_t, 2> kKb512To1024 = {512, 1024};
constexpr std::array<uint32_t, 3> kKb1024To4096 = {1024, 2048, 4096};
constexpr std::array<uint32_t, 2> kKb1024To2048 = {1024, 2048};

using enum AtiGeneration;

constexpr CardRow<AtiVariant> kRows[] = {
    {"ati-18800", "ATI VGA Wonder, 18800", 512, kKb256To512, {"VGA Wonder, 18800", ati18800, '1'}},
    {"ati-18800-1",
     "ATI VGA Wonder, 18800-1",
     512,
     kKb256To512,
     {"VGA Wonder, 18800-1", ati18800_1, '2'}},
    {"ati-28800-2",
     "ATI VGA Wonder, 28800-2",
     512,
     kKb256To512,
     {"VGA Wonder, 28800-2", ati28800, '3'}},
    {"ati-28800-4",
     "ATI VGA Wonder, 28800-4",
     1024,
     kKb256To1024,
     {"VGA Wonder, 28800-4", ati28800, '4'}},
    {"ati-28800-5",
     "ATI VGA Wonder XL, 28800-5",
     1024,
     kKb256To1024,
     {"VGA Wonder XL, 28800-5", ati28800, '5'}},
    {"ati-28800-6",
     "ATI VGA Wonder XL24, 28800-6",
     1024,
     kKb512To1024,
     {"VGA Wonder XL24, 28800-6", ati28800, '6'}},
    {"ati-28800-rev7",
     "ATI board whose ROM names a revision the detection does not list ('7')",
     1024,
     kKb512To1024,
     {"VGA Wonder, revision 7", ati28800, '7'}},
    {"ati-mach32",
     "ATI Mach32 (68800-3)",
     1024,
     kKb1024To2048,
     {"Mach32 (68800-3)", mach32, 'a', 0x000}},
    {"ati-mach32-6",
     "ATI Mach32 (68800-6)",
     2048,
     kKb1024To2048,
     {"Mach32 (68800-6)", mach32, 'a', 0x2F7}},
    {"ati-mach32-ax",
     "ATI Mach32 (68800AX)",
     2048,
     kKb1024To2048,
     {"Mach32 (68800AX)", mach32, 'a', 0x017}},
    {"ati-mach32-lx",
     "ATI Mach32 (68800LX)",
     1024,
     kKb1024To2048,
     {"Mach32 (68800LX)", mach32, 'a', 0x177}},
    {"ati-mach64", "ATI Mach64 (88800GX)", 2048, kKb1024To4096, {"Mach64 (88800GX)", mach64, 'a'}},
};

bool Mach(AtiGeneration generation) { return generation == mach32 || generation == mach64; }

// MISC_OPTIONS bits 2-3 and MEM_CNTL bits 0-2.
uint8_t Mach32MemoryCode(uint32_t vram_kb) {
  // Each step doubles 512 KB: 2048 KB passes 512 and 1024 and stops at code 2. The code ends at 3,
  // the most its two-bit field can hold.
  uint8_t code = 0;
  while (code < 3 && (512u << code) < vram_kb) ++code;
  return code;
}

uint8_t Mach64MemoryCode(uint32_t vram_kb) {
  if (vram_kb <= 512) return 0;
  if (vram_kb <= 1024) return 1;
  return vram_kb <= 2048 ? 2 : 3;
}

VesaPersonality PersonalityOf(const AtiVariant& variant) {
  VesaPersonality personality;
  personality.version = 0x0102;
  personality.oem_string = std::string("ATI ") + std::string(variant.board);
  personality.modes = {{0x100, 0x61}, {0x101, 0x62}, {0x103, 0x63}};
  // Mode 105h is 1024x768 in 256 colours, 768 KB of pixels; the 18800 rows stop at 512 KB.
  if (variant.generation != ati18800 && variant.generation != ati18800_1) {
    personality.modes.push_back({0x105, 0x64});
  }
  personality.modes.push_back({0x03, 0x03});
  personality.modes.push_back({0x13, 0x13});
  return personality;
}

class AtiCard final : public ExtendedCard {
 public:
  // The second index mask is wider on the Mach64, because GR50 and GR51 lie beyond index 0Fh.
  AtiCard(const AtiVariant& variant, uint32_t vram_kb)
      : ExtendedCard(vram_kb, {0x07, uint8_t(variant.generation == mach64 ? 0xFF : 0x0F), 0x3F}),
        variant_(variant) {
    // All of A0h-BFh is first plain read-write storage. The strap register is defined again
    // afterwards with the memory bits missing from its write mask: BB bit 5 on the 18800s, B0 bits
    // 3-4 from the 28800 on.
    for (uint16_t index = 0xA0; index <= 0xBF; ++index) {
      ext_.define({uint8_t(index), 0x00, 0xFF, kUngated});
    }
    if (variant_.generation == ati18800 || variant_.generation == ati18800_1) {
      ext_.define({kBBStraps, 0x00, uint8_t(~kMemory18800), kUngated});
    } else {
      ext_.define({kB0Control, 0x00, uint8_t(~kMemory28800), kUngated});
    }
    if (variant_.generation == mach64) {
      registers_.unit(VgaUnit::graphics)
          .define({{kGr50ExtendedPortLow, 0x00, 0xFF, kUngated},
                   {kGr51ExtendedPortHigh, 0x00, 0xFF, kUngated}});
    }
    const std::string revision(1, variant_.revision);
    const std::string banner = "ATI " + std::string(variant_.board) + " BIOS";
    rom_ = BuildVideoRom({{0x0010, std::string_view("\xCE\x01", 2)},
                          {0x0031, "761295520"},
                          {0x0040, "31"},
                          {0x0043, revision},
                          {0x0080, banner}});
    personality_ = PersonalityOf(variant_);
  }

  std::vector<uint16_t> ownedPorts() const override {
    std::vector<uint16_t> ports = {kExtendedIndexPort, kExtendedDataPort};
    // Wide registers are claimed byte by byte, two ports each on the Mach32 and four each on the
    // Mach64. readPort() and writePort() do not test the generation for them, so this list is what
    // keeps them off the other cards.
    if (variant_.generation == mach32) {
      ports.insert(ports.end(),
                   {kMach32MiscOptions, kMach32MiscOptions + 1, kMach32ChipId, kMach32ChipId + 1});
    }
    if (variant_.generation == mach64) {
      for (uint16_t byte = 0; byte < 4; ++byte) {
        ports.push_back(uint16_t(kMach64Scratch0 + byte));
        ports.push_back(uint16_t(kMach64MemoryControl + byte));
      }
    }
    return ports;
  }

  uint8_t readPort(uint16_t port) override {
    if (port == kExtendedIndexPort || port == kExtendedDataPort) {
      // With the pair not decoded, reads see the idle bus and writes are dropped, index included.
      if (!extendedDecoded()) return kFloatingBus;
      return port == kExtendedIndexPort ? ext_index_ : ext_.value(ext_index_);
    }
    if (port == kMach32MiscOptions) return misc_options_;
    if (port == kMach32MiscOptions + 1) return 0x00;
    if (port == kMach32ChipId) return uint8_t(variant_.chip_id);
    if (port == kMach32ChipId + 1) return uint8_t(variant_.chip_id >> 8);
    if (port >= kMach64Scratch0 && port < kMach64Scratch0 + 4) {
      return uint8_t(scratch0_ >> 8 * (port - kMach64Scratch0));
    }
    if (port >= kMach64MemoryControl && port < kMach64MemoryControl + 4) {
      return uint8_t(memory_control_ >> 8 * (port - kMach64MemoryControl));
    }
    return kFloatingBus;
  }

  void writePort(uint16_t port, uint8_t value) override {
    if (port == kExtendedIndexPort || port == kExtendedDataPort) {
      if (!extendedDecoded()) return;
      if (port == kExtendedIndexPort) {
        ext_index_ = value;
      } else if (ext_.write(ext_index_, value, kAlwaysOpen)) {
        extendedWritten(ext_index_);
      }
      return;
    }
    if (port == kMach32MiscOptions) {
      // Bits 2-3 keep the memory size strapped at reset. On a 2048 KB card the byte holds 08h, and
      // writing FFh leaves FBh.
      misc_options_ = uint8_t((misc_options_ & 0x0C) | (value & ~0x0C));
    } else if (port >= kMach64Scratch0 && port < kMach64Scratch0 + 4) {
      const int shift = 8 * (port - kMach64Scratch0);
      scratch0_ = (scratch0_ & ~(0xFFu << shift)) | uint32_t(value) << shift;
    } else if (port >= kMach64MemoryControl && port < kMach64MemoryControl + 4) {
      const int shift = 8 * (port - kMach64MemoryControl);
      // Bits 0-2, the memory size, are the BIOS's straps.
      const uint32_t writable = ~0x7u & (0xFFu << shift);
      // Writing FFh to the lowest byte on a 2048 KB card leaves FAh there: code 2 stays and bits
      // 3-7 are set. The other three bytes are fully writable.
      memory_control_ = (memory_control_ & ~writable) | ((uint32_t(value) << shift) & writable);
    }
  }

  void windowMap(const VgaCore& core, WindowMap& map) const override {
    MapBankedWindow(
        core, BankedWindow::ReadWrite(readBank() * kBankBytes, writeBank() * kBankBytes), map);
  }

  DisplayExtensions displayExtensions() const override {
    DisplayExtensions extensions;
    const uint8_t b0 = ext_.value(kB0Control);
    // Start bits 16-17 sit together in B0 bits 6-7 on the 18800s. Later chips split them between
    // B0 bit 6 and A3 bit 4, and the Machs add bits 18-19 from AD. setDisplayStart() writes the
    // same places and has to change with this.
    uint32_t high = 0;
    if (variant_.generation == ati18800 || variant_.generation == ati18800_1) {
      high = uint32_t(b0 >> 6) << 16;
    } else {
      high = uint32_t(ext_.bit(kB0Control, 6)) << 16 | uint32_t(ext_.bit(kA3StartHigh, 4)) << 17;
      if (Mach(variant_.generation)) high |= uint32_t((ext_.value(kADStartHigher) >> 2) & 3) << 18;
    }
    extensions.start_address_high = high;
    // The standard modes keep to the VGA's start unit and crystals.
    if (b0 & kPacked256) {
      extensions.packed_pixel_8bpp = true;
      extensions.start_unit_bytes = kPackedStartUnitBytes;
      // clockIndex() reads Misc Output through core_, so with no core attached the clock is left
      // unset.
      if (core_ != nullptr) extensions.dot_clock_hz = kClocksHz[clockIndex()];
    }
    return extensions;
  }

  const VesaPersonality* vesaPersonality() const override { return &personality_; }

  bool programMode(const VesaModeGeometry& mode) override {
    // setLineOffset() stands last in the test because it writes the CRTC when it succeeds. Each
    // refusal therefore happens before any register has changed.
    if (mode.bits_per_pixel != 8 || core_ == nullptr || !setLineOffset(mode.line_bytes)) {
      return false;
    }
    // The clock number is split over two registers: for 44.9 MHz it is 5, so Misc Output bits 2-3
    // become 1 and B9 bit 1 is set.
    const uint32_t clock = NearestClockIndex(kClocksHz, mode.timing.dot_clock_hz);
    core_->setMiscOutput(
        static_cast<uint8_t>((core_->miscOutput() & ~vga::kClockSelectMask) | (clock & 3) << 2));
    updateExt(kB9Clock, kClockSelect2, (clock & 4) ? kClockSelect2 : 0);
    resetBanks();
    updateExt(kB0Control, kPacked256, kPacked256);
    return true;
  }

  void enterStandardMode() override {
    // Takes back the extended bits programMode() set; Misc Output and the line offset are not
    // restored here.
    updateExt(kB0Control, kPacked256, 0);
    updateExt(kB9Clock, kClockSelect2, 0);
    resetBanks();
  }

  void setWindowBank(VesaWindow window, uint32_t bank) override {
    // One VESA window serves both directions, so calls for B are ignored and A's bank goes to the
    // read field as well as the write field. The two then agree whether or not BE turns separate
    // read banks on.
    if (window != VesaWindow::a) return;
    switch (variant_.generation) {
      case ati18800:
      case ati18800_1: updateExt(kB2Bank, 0xEE, uint8_t((bank & 7) << 1 | (bank & 7) << 5)); break;
      default:
        // The read field is split, bits 0-2 in B2 bits 5-7 and bit 3 in B2 bit 0: bank 9 gives
        // 33h.
        updateExt(kB2Bank, 0xFF, uint8_t((bank & 0x0F) << 1 | (bank & 7) << 5 | ((bank >> 3) & 1)));
        // Multiplying by 5 copies the two-bit value into bits 0-1 and bits 2-3; bank 25h has 2 on
        // top and gives 0Ah.
        if (Mach(variant_.generation)) updateExt(kAEBankHigh, 0x0F, uint8_t(((bank >> 4) & 3) * 5));
        break;
    }
  }

  uint32_t windowBank(VesaWindow window) const override {
    return window == VesaWindow::a ? writeBank() : 0;
  }

  bool setDisplayStart(uint32_t byte_offset) override {
    const uint32_t address = byte_offset / kPackedStartUnitBytes;
    const int high_bits = Mach(variant_.generation) ? 4 : 2;
    // Refuses what the start bits cannot hold before anything is written: 18 bits of 8-byte steps
    // reach 2 MB, the 20 bits of the Machs 8 MB.
    if (address >> (16 + high_bits) != 0 || core_ == nullptr) return false;
    core_->setReg(VgaUnit::crtc, vga::kCrStartAddressHigh, uint8_t(address >> 8));
    core_->setReg(VgaUnit::crtc, vga::kCrStartAddressLow, uint8_t(address));
    const uint32_t high = address >> 16;
    if (variant_.generation == ati18800 || variant_.generation == ati18800_1) {
      updateExt(kB0Control, 0xC0, uint8_t(high << 6));
      return true;
    }
    // A start at 1 MB is address 20000h, so high is 2: B0 bit 6 is cleared and A3 bit 4 set.
    updateExt(kB0Control, 0x40, uint8_t((high & 1) << 6));
    updateExt(kA3StartHigh, 0x10, uint8_t(((high >> 1) & 1) << 4));
    if (Mach(variant_.generation)) updateExt(kADStartHigher, 0x0C, uint8_t(((high >> 2) & 3) << 2));
    return true;
  }

  bool setLineOffset(uint32_t bytes) override {
    // Rounds up to whole units, so 801 bytes become 101 units, an actual line of 808. Zero and
    // anything above 2040 bytes are refused, as the register holds eight bits.
    const uint32_t units = (bytes + kOffsetUnitBytes - 1) / kOffsetUnitBytes;
    if (units == 0 || units >= kOffsetRegisterLimit || core_ == nullptr) return false;
    core_->setReg(VgaUnit::crtc, vga::kCrOffset, uint8_t(units));
    return true;
  }

 protected:
  uint32_t openGates() const override { return kAlwaysOpen; }

  void resetChip() override {
    // The file is cleared first; the straps go in afterwards with set(), since the write masks
    // keep write() out of those bits.
    ext_.reset();
    ext_index_ = 0;
    if (variant_.generation == ati18800 || variant_.generation == ati18800_1) {
      ext_.set(kBBStraps, vramKb() >= 512 ? kMemory18800 : 0);
    } else {
      uint8_t strap = 0x00;
      if (vramKb() >= 1024) {
        strap = 0x18;
      } else if (vramKb() >= 512) {
        strap = 0x10;
      }
      ext_.set(kB0Control, strap);
    }
    misc_options_ = uint8_t(Mach32MemoryCode(vramKb()) << 2);
    scratch0_ = 0;
    memory_control_ = Mach64MemoryCode(vramKb());
  }

 private:
  // The Mach64 decodes the file only at the address GR50/GR51 enable.
  bool extendedDecoded() const {
    if (variant_.generation != mach64) return true;
    const ExtensionRegisterFile& graphics = registers_.unit(VgaUnit::graphics);
    const uint8_t high = graphics.value(kGr51ExtendedPortHigh);
    // GR51 = 81h with GR50 = CEh enables the pair at 1CEh. Any other address hides it, and the
    // ports do not move to that address.
    return (high & kExtendedPortEnable) &&
           (uint16_t(high & 0x7F) << 8 | graphics.value(kGr50ExtendedPortLow)) ==
               kExtendedIndexPort;
  }

  void extendedWritten(uint8_t index) {
    // These three registers feed readBank() and writeBank(); a bank bit added in another register
    // must be listed here too, or its changes go unannounced.
    if (index == kB2Bank || index == kAEBankHigh || index == kBEDualBank) windowMapChanged();
  }

  void updateExt(uint8_t index, uint8_t mask, uint8_t bits) {
    // set() ignores the write mask, so callers must keep strap bits out of the mask they pass, as
    // resetBanks() does with B0.
    ext_.set(index, uint8_t((ext_.value(index) & ~mask) | (bits & mask)));
    extendedWritten(index);
  }

  uint32_t writeBank() const {
    // Three bits cover 512 KB in 64 KB banks, four cover 1 MB, and the Machs' two extra bits from
    // AE reach 4 MB.
    const uint8_t b2 = ext_.value(kB2Bank);
    switch (variant_.generation) {
      case ati18800:
      case ati18800_1: return (b2 >> 1) & 7;
      case ati28800: return (b2 >> 1) & 0x0F;
      default: break;
    }
    return ((b2 >> 1) & 0x0F) | uint32_t(ext_.value(kAEBankHigh) & 3) << 4;
  }

  uint32_t readBank() const {
    // The first 18800 has no separate read bank, so BE bit 3 has no effect on it.
    if (variant_.generation == ati18800 || !(ext_.value(kBEDualBank) & kSeparateRead)) {
      return writeBank();
    }
    const uint8_t b2 = ext_.value(kB2Bank);
    if (variant_.generation == ati18800_1) return b2 >> 5;
    uint32_t bank = (b2 >> 5) | uint32_t(b2 & 1) << 3;
    if (Mach(variant_.generation)) bank |= uint32_t((ext_.value(kAEBankHigh) >> 2) & 3) << 4;
    return bank;
  }

  uint32_t clockIndex() const {
    const uint32_t misc = (core_->miscOutput() & vga::kClockSelectMask) >> 2;
    return misc | (ext_.value(kB9Clock) & kClockSelect2 ? 4 : 0);
  }

  // Banks 0, one bank for reading and writing, start bits 0.
  void resetBanks() {
    updateExt(kB2Bank, 0xFF, 0);
    updateExt(kAEBankHigh, 0x0F, 0);
    updateExt(kBEDualBank, kSeparateRead, 0);
    // B0 bit 7 is a start bit on the 18800s and is left alone on later chips.
    const bool vga_wonder = variant_.generation == ati18800 || variant_.generation == ati18800_1;
    updateExt(kB0Control, vga_wonder ? 0xC0 : 0x40, 0);
    updateExt(kA3StartHigh, 0x10, 0);
    updateExt(kADStartHigher, 0x0C, 0);
  }

  AtiVariant variant_;
  VesaPersonality personality_;
  // The file behind the index and data ports. The Mach64's GR50 and GR51 live in registers_
  // instead, since they decide whether this file can be reached.
  ExtensionRegisterFile ext_;
  uint8_t ext_index_ = 0;
  uint8_t misc_options_ = 0;
  uint32_t scratch0_ = 0;
  uint32_t memory_control_ = 0;
};

constexpr auto kEntries = CatalogueEntries<AtiCard, kRows>();

}  // namespace

std::span<const CardRow<AtiVariant>> AtiRows() { return kRows; }

std::unique_ptr<Card> CreateAtiCard(const AtiVariant& variant, uint32_t vram_kb) {
  return std::make_unique<AtiCard>(variant, vram_kb);
}

std::span<const CardEntry> AtiCards() { return kEntries; }

}  // namespace vpc
