/*
 * Models five NCR VGA chips as one card class, with the differences between them held in the
 * variant: the version value and whether the BIOS offers separate read and write windows. The
 * extension registers live in the sequencer's file, and they are the only record of banks and
 * mode: the VESA methods change them, while windowMap and displayExtensions turn them into a
 * memory window and display settings. programMode and enterStandardMode both go through
 * resetBanks, so neither inherits a bank or start address from the mode before.
 */
#include "machine/cards/ncr.h"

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

// openGates reports this gate as bit 1 of its result, the value 2; the register table names it by
// number.
constexpr uint8_t kExtensionGate = 1;

constexpr uint8_t kSr05Key = 0x05;
constexpr uint8_t kSr08Version = 0x08;
constexpr uint8_t kSr18PrimaryBank = 0x18;
constexpr uint8_t kSr1CSecondaryBank = 0x1C;
constexpr uint8_t kSr1EPaging = 0x1E;
constexpr uint8_t kSr1FPixelMode = 0x1F;
constexpr uint8_t kSr20Window = 0x20;
constexpr uint8_t kSr31StartHigh = 0x31;

constexpr uint8_t kKeyOpen = 0x01;        // SR05 bit 0
constexpr uint8_t kMemoryStrap = 0x03;    // SR1E bits 0-1
constexpr uint8_t kSecondaryBank = 0x04;  // SR1E bit 2
constexpr uint8_t kPagingOn = 0x10;       // SR1E bit 4
constexpr uint8_t kPackedPixel = 0x01;    // SR1F bit 0
constexpr uint8_t kClockSelect = 0x70;    // SR1F bits 4-6
constexpr uint8_t kWindow128K = 0x01;     // SR20 bit 0
constexpr uint8_t kStartBits = 0x0F;      // SR31 bits 0-3

// Banks step by 4 KB while the window is larger, so neighbouring banks overlap: moving a 64 KB
// window on by its full size takes 16 banks.
constexpr uint32_t kGranularity = 0x1000;
constexpr uint32_t kStartUnitBytes = 4;
constexpr uint32_t kOffsetUnitBytes = 8;
constexpr uint32_t kOffsetRegisterLimit = 1u << 8;
constexpr MemoryWindow k128KWindow{0xA0000, 0x20000};

// The clock chip's eight frequencies, as SR1F bits 4-6 number them.
constexpr std::array<uint32_t, 8> kClocksHz = {25175000, 28322000, 40000000, 65000000,
                                               36000000, 44900000, 50350000, 75000000};

// The codes do not rise with the size: 512 KB is 2 and 1 MB is 1. Comparing them as numbers would
// put the sizes in the wrong order.
uint8_t MemoryStrap(uint32_t vram_kb) {
  if (vram_kb >= 1024) return 0x01;
  return vram_kb >= 512 ? 0x02 : 0x00;
}

VesaPersonality PersonalityOf(const NcrVariant& variant) {
  VesaPersonality personality;
  personality.version = variant.separate_windows ? 0x0102 : 0x0101;
  personality.oem_string = std::string("NCR ") + variant.name + " VGA";
  personality.modes = {{0x100, 0x5E}, {0x101, 0x5F}, {0x103, 0x5C},
                       {0x105, 0x62}, {0x03, 0x03},  {0x13, 0x13}};
  personality.windows.granularity_kb = 4;
  // Window A is write-only and window B read-only here, both at the same segment, so a copy within
  // video memory can read one bank and write another without switching. The other chips keep the
  // default window description.
  if (variant.separate_windows) {
    personality.windows.a_attributes = kWindowExists | kWindowWritable;
    personality.windows.b_attributes = kWindowExists | kWindowReadable;
    personality.windows.b_segment = 0xA000;
  }
  return personality;
}

class NcrCard final : public ExtendedCard {
 public:
  NcrCard(const NcrVariant& variant, uint32_t vram_kb)
      : ExtendedCard(vram_kb, {0x3F, 0x0F, 0x1F}), variant_(variant) {
    ExtensionRegisterFile& sequencer = registers_.unit(VgaUnit::sequencer);
    // Each row gives index, starting value, writable bits and gate. SR05 is ungated because it is
    // what opens the gate. The rows with a bare number only hold what is written to them: nothing
    // in this class acts on their values. SR1E leaves its strap bits out of the mask, as resetChip
    // fills them in.
    sequencer.define({
        {kSr05Key, 0x00, 0xFF, kUngated},
        {kSr08Version, variant.version, 0x00, kUngated},
        {0x10, 0x00, 0xFF, kExtensionGate},  // cursor and extended mode control
        {0x11, 0x00, 0xFF, kExtensionGate},
        {kSr18PrimaryBank, 0x00, 0xFF, kExtensionGate},
        {0x19, 0x00, 0xFF, kExtensionGate},  // primary host offset, high part
        {0x1A, 0x00, 0xFF, kExtensionGate},  // primary window address
        {0x1B, 0x00, 0xFF, kExtensionGate},
        {kSr1CSecondaryBank, 0x00, 0xFF, kExtensionGate},
        {0x1D, 0x00, 0xFF, kExtensionGate},  // secondary host offset, high part
        {kSr1EPaging, 0x00, static_cast<uint8_t>(~kMemoryStrap), kExtensionGate},
        {kSr1FPixelMode, 0x00, 0xFF, kExtensionGate},
        {kSr20Window, 0x00, 0x03, kExtensionGate},
        {kSr31StartHigh, 0x00, 0x0F, kExtensionGate},
    });
    const std::string banner = std::string("NCR ") + variant_.name + " Video BIOS";
    rom_ = BuildVideoRom({{0x0080, banner}, {0x00C0, "Copyright NCR Corporation"}});
    personality_ = PersonalityOf(variant_);
  }

  // The bank registers count only while paging is on; otherwise the default BankedWindow is
  // mapped. With SR18 at 0x10 and SR1C at 0x20, writes go to 0x10000, and reads go to 0x20000 if
  // SR1E bit 2 is set, else to 0x10000 too.
  void windowMap(const VgaCore& core, WindowMap& map) const override {
    const ExtensionRegisterFile& sequencer = registers_.unit(VgaUnit::sequencer);
    const uint8_t paging = sequencer.value(kSr1EPaging);
    BankedWindow banks;
    if (paging & kPagingOn) {
      const uint32_t primary = sequencer.value(kSr18PrimaryBank) * kGranularity;
      const uint32_t secondary = sequencer.value(kSr1CSecondaryBank) * kGranularity;
      banks = (paging & kSecondaryBank) ? BankedWindow::ReadWrite(secondary, primary)
                                        : BankedWindow::Single(primary);
    }
    // The window size is chosen apart from the banks, so the 128 KB window applies with paging on
    // or off.
    if (sequencer.value(kSr20Window) & kWindow128K) {
      MapBankedWindow(core, banks, k128KWindow, map);
    } else {
      MapBankedWindow(core, banks, map);
    }
  }

  DisplayExtensions displayExtensions() const override {
    const ExtensionRegisterFile& sequencer = registers_.unit(VgaUnit::sequencer);
    DisplayExtensions extensions;
    // Four bits land on start bits 16-19: a register value of 3 gives 0x30000.
    extensions.start_address_high = uint32_t(sequencer.value(kSr31StartHigh) & kStartBits) << 16;
    const uint8_t pixel_mode = sequencer.value(kSr1FPixelMode);
    if (pixel_mode & kPackedPixel) {
      extensions.packed_pixel_8bpp = true;
      extensions.dot_clock_hz = kClocksHz[(pixel_mode & kClockSelect) >> 4];
    }
    return extensions;
  }

  const VesaPersonality* vesaPersonality() const override { return &personality_; }

  // A refused mode returns before the first update, so the chip keeps its state. Lines must be a
  // multiple of eight bytes and shorter than 2048. The length is not written here; that is left to
  // setLineOffset.
  bool programMode(const VesaModeGeometry& mode) override {
    const uint32_t units = mode.line_bytes / kOffsetUnitBytes;
    if (mode.bits_per_pixel != 8 || mode.line_bytes % kOffsetUnitBytes != 0 ||
        units >= kOffsetRegisterLimit || core_ == nullptr) {
      return false;
    }
    resetBanks();
    // The mask covers both bits in either case, so on a chip with one window a secondary bank bit
    // left set by a program is cleared, and SR18 serves reads and writes.
    updateExtensionBits(VgaUnit::sequencer, kSr1EPaging, kPagingOn | kSecondaryBank,
                        variant_.separate_windows ? kPagingOn | kSecondaryBank : kPagingOn);
    const uint32_t clock = NearestClockIndex(kClocksHz, mode.timing.dot_clock_hz);
    // Clock index 4, which is 36 MHz in this table, gives 0x41.
    updateExtensionBits(VgaUnit::sequencer, kSr1FPixelMode, kClockSelect | kPackedPixel,
                        uint8_t(clock << 4 | kPackedPixel));
    return true;
  }

  // Only bits that programMode may set are cleared, so the strap in SR1E bits 0-1 survives.
  void enterStandardMode() override {
    updateExtensionBits(VgaUnit::sequencer, kSr1FPixelMode, kClockSelect | kPackedPixel, 0);
    updateExtensionBits(VgaUnit::sequencer, kSr1EPaging, kPagingOn | kSecondaryBank, 0);
    resetBanks();
  }

  // Window A is SR18 and window B is SR1C, matching the write and read roles the BIOS reports. On
  // a chip without separate windows a request for B is ignored. The bank is cut to eight bits, so
  // 0x101 selects bank 1.
  void setWindowBank(VesaWindow window, uint32_t bank) override {
    const bool secondary = window == VesaWindow::b && variant_.separate_windows;
    if (window == VesaWindow::b && !secondary) return;
    updateExtensionBits(VgaUnit::sequencer, secondary ? kSr1CSecondaryBank : kSr18PrimaryBank, 0xFF,
                        uint8_t(bank));
  }

  uint32_t windowBank(VesaWindow window) const override {
    if (window == VesaWindow::b && !variant_.separate_windows) return 0;
    return registers_.unit(VgaUnit::sequencer)
        .value(window == VesaWindow::b ? kSr1CSecondaryBank : kSr18PrimaryBank);
  }

  // Byte offset 0x91A28 is address 0x2468A: the CRTC pair gets 0x46 and 0x8A, and SR31 gets 2. The
  // address has 20 bits, so offsets from 4 MB up are refused with no register changed.
  bool setDisplayStart(uint32_t byte_offset) override {
    const uint32_t address = byte_offset / kStartUnitBytes;
    if (address >> 20 != 0 || core_ == nullptr) return false;
    core_->setReg(VgaUnit::crtc, vga::kCrStartAddressHigh, uint8_t(address >> 8));
    core_->setReg(VgaUnit::crtc, vga::kCrStartAddressLow, uint8_t(address));
    updateExtensionBits(VgaUnit::sequencer, kSr31StartHigh, kStartBits, uint8_t(address >> 16));
    return true;
  }

  // The length is rounded up to whole units: 1020 bytes become 128 units, or 1024 bytes. Zero and
  // lengths above 2040 are refused.
  bool setLineOffset(uint32_t bytes) override {
    const uint32_t units = (bytes + kOffsetUnitBytes - 1) / kOffsetUnitBytes;
    if (units == 0 || units >= kOffsetRegisterLimit || core_ == nullptr) return false;
    core_->setReg(VgaUnit::crtc, vga::kCrOffset, uint8_t(units));
    return true;
  }

 protected:
  // Only bit 0 of the key counts, so 0x01 and 0xFF both open the gate.
  uint32_t openGates() const override {
    return (registers_.unit(VgaUnit::sequencer).value(kSr05Key) & kKeyOpen) ? 1u << kExtensionGate
                                                                            : 0;
  }

  // The four registers windowMap depends on. The mode and start registers are absent because they
  // do not move the window.
  void registerWritten(VgaUnit unit, uint8_t index) override {
    if (unit == VgaUnit::sequencer && (index == kSr18PrimaryBank || index == kSr1CSecondaryBank ||
                                       index == kSr1EPaging || index == kSr20Window)) {
      windowMapChanged();
    }
  }

  void resetChip() override {
    registers_.unit(VgaUnit::sequencer).set(kSr1EPaging, MemoryStrap(vramKb()));
  }

 private:
  // Banks 0, the 64 KB window, start bits 0.
  void resetBanks() {
    updateExtensionBits(VgaUnit::sequencer, kSr18PrimaryBank, 0xFF, 0);
    updateExtensionBits(VgaUnit::sequencer, kSr1CSecondaryBank, 0xFF, 0);
    updateExtensionBits(VgaUnit::sequencer, kSr20Window, kWindow128K, 0);
    updateExtensionBits(VgaUnit::sequencer, kSr31StartHigh, kStartBits, 0);
  }

  // Kept by value because windowBank, setWindowBank and programMode consult separate_windows for
  // as long as the card lives.
  NcrVariant variant_;
  VesaPersonality personality_;
};

// --- The catalogue rows -------------------------------------------------------------


using Row = CardRow<NcrVariant>;

constexpr Row kRows[] = {
    // name, words, memory; chip: banner name, SR08, separate read and write windows
    {"ncr-77c21", "NCR 77C21", 1024, kKb256To1024, {"77C21", 0x10, false}},
    {"ncr-77c22", "NCR 77C22", 1024, kKb256To1024, {"77C22", 0x00, false}},
    {"ncr-77c22e", "NCR 77C22E", 1024, kKb256To1024, {"77C22E", 0x20, true}},
    {"ncr-77c22ep", "NCR 77C22E+", 1024, kKb256To1024, {"77C22E+", 0x21, true}},
    {"ncr-77c32blt", "NCR 77C32BLT", 1024, kKb256To1024, {"77C32BLT", 0x30, true}},
};

constexpr auto kEntries = CatalogueEntries<NcrCard, kRows>();

}  // namespace

std::unique_ptr<Card> CreateNcrCard(const NcrVariant& variant, uint32_t vram_kb) {
  return std::make_unique<NcrCard>(variant, vram_kb);
}

std::span<const CardEntry> NcrCards() { return kEntries; }

const NcrVariant* NcrVariantOf(std::string_view card_name) { return RowChip(kRows, card_name); }

}  // namespace vpc
