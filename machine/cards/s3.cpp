/*
 * Models two generations of S3 chips with one card class, where Later() guards the registers the
 * 911 and 924 lack. Bank, start address, line offset and vertical timing values are split between
 * standard CRTC fields and extension bits: the setters scatter a value over them, while
 * displayExtensions and bankRegisters put the pieces together again. Two lock registers open
 * groups of extension registers to programs. A mode set first checks that the line fits, then
 * clears the banks and sets the clock, mapping, offset and overflow bits, and turns on packed
 * pixels last.
 */
#include "machine/cards/s3.h"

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

constexpr uint8_t kS3VgaGate = 1;            // CR38 = 48h: CR31-CR3C
constexpr uint8_t kSystemControlGate = 2;    // CR39 = A0h or A5h: CR40-CR4F
constexpr uint8_t kSystemExtensionGate = 3;  // CR39 = A5h: CR50 and up

constexpr uint8_t kCr30ChipId = 0x30;
constexpr uint8_t kCr31MemoryConfiguration = 0x31;
constexpr uint8_t kCr35BankLock = 0x35;
constexpr uint8_t kCr36Configuration1 = 0x36;
constexpr uint8_t kCr37Configuration2 = 0x37;
constexpr uint8_t kCr38Lock1 = 0x38;
constexpr uint8_t kCr39Lock2 = 0x39;
constexpr uint8_t kCr3AMiscellaneous = 0x3A;
constexpr uint8_t kCr42ModeControl = 0x42;
constexpr uint8_t kCr43ExtendedMode = 0x43;
constexpr uint8_t kCr51SystemControl2 = 0x51;
constexpr uint8_t kCr58LinearControl = 0x58;
constexpr uint8_t kCr5EVerticalOverflow = 0x5E;

constexpr uint8_t kEnhancedMapping = 0x01;  // CR31 bit 0: CR35/CR51 banks in effect
constexpr uint8_t kStartBits16 = 0x30;      // CR31 bits 4-5
constexpr uint8_t kBankBits = 0x0F;         // CR35 bits 0-3
constexpr uint8_t kBankBits45 = 0x0C;       // CR51 bits 2-3
constexpr uint8_t kStartBits18 = 0x03;      // CR51 bits 0-1
constexpr uint8_t kOffsetBits89 = 0x30;     // CR51 bits 4-5
constexpr uint8_t kOffsetBit8Old = 0x04;    // CR43 bit 2 (911/924)
constexpr uint8_t kPackedPixel = 0x10;      // CR3A bit 4
constexpr uint8_t kClockSelect = 0x0F;      // CR42 bits 0-3
constexpr uint8_t kLinearEnable = 0x10;     // CR58 bit 4
// CR5E: bit 0 vertical total, 1 display end, 2 blank start, 4 retrace start, 6 line
// compare, each bit 10.
constexpr uint8_t kVerticalTotal10 = 0x01;
constexpr uint8_t kDisplayEnd10 = 0x02;
constexpr uint8_t kBlankStart10 = 0x04;
constexpr uint8_t kRetraceStart10 = 0x10;
constexpr uint8_t kLineCompare10 = 0x40;

constexpr uint32_t kBankBytes = 0x10000;
constexpr uint32_t kStartUnitBytes = 4;
constexpr uint32_t kOffsetUnitBytes = 8;
// Value of bit 10, the weight each CR5E bit adds to its vertical count.
constexpr uint32_t kTenBitLimit = 1024;
constexpr uint32_t kS3FramebufferBase = 0xE0000000;

// The clock chip's sixteen frequencies, as CR42 bits 0-3 number them.
constexpr std::array<uint32_t, 16> kClocksHz = {
    25175000,  28322000,  40000000, 72000000, 50000000,  77000000, 36000000, 44900000,
    130000000, 120000000, 80000000, 31500000, 110000000, 65000000, 75000000, 108000000};

// True for the 801 and everything after it. It stands for ten offset bits, 20 start bits, six bank
// bits and the CR50 and higher registers.
bool Later(const S3Variant& variant) { return variant.generation == S3Generation::s3_801; }

// CR36 as the straps set it.
uint8_t Configuration1(const S3Variant& variant, uint32_t vram_kb) {
  // The size code shrinks as memory grows, and above 3 MB it stays 0. The bus strap fills bits
  // 0-1: an 801 with 2 MB and strap 3 reads 80h + 0Ch + 03h = 8Fh, a 911 with 1 MB reads 0Fh.
  uint8_t memory = 0;
  if (!Later(variant)) {
    memory = vram_kb <= 512 ? 0x20 : 0x00;
  } else if (vram_kb <= 512) {
    memory = 0xE0;
  } else if (vram_kb <= 1024) {
    memory = 0xC0;
  } else if (vram_kb <= 2048) {
    memory = 0x80;
  } else if (vram_kb <= 3072) {
    memory = 0x40;
  }
  return static_cast<uint8_t>(memory | 0x0C | (variant.bus_strap & 0x03));
}

// Internal mode numbers of the S3 BIOS for the VESA modes.
VesaPersonality PersonalityOf(const S3Variant& variant) {
  VesaPersonality personality;
  personality.version = variant.vbe_version;
  personality.oem_string = std::string("S3 Incorporated. ") + variant.name;
  // The vendor, product and revision strings came with VBE 2.0, so the older BIOSes leave them
  // unset.
  if (variant.vbe_version >= 0x0200) {
    personality.vendor_name = "S3 Incorporated.";
    personality.product_name = variant.name;
    personality.product_revision = "Rev. 1.00";
  }
  personality.modes = {{0x100, 0x68}, {0x101, 0x69}, {0x103, 0x6B}, {0x105, 0x6D}};
  // The 911/924 ran 1280x1024 in 16 colours only.
  if (Later(variant)) personality.modes.push_back({0x107, 0x6F});
  personality.modes.push_back({0x03, 0x03});
  personality.modes.push_back({0x13, 0x13});
  personality.windows.granularity_kb = 64;
  personality.linear_framebuffer = variant.linear_framebuffer;
  return personality;
}

class S3Card final : public ExtendedCard {
 public:
  S3Card(const S3Variant& variant, uint32_t vram_kb)
      : ExtendedCard(vram_kb, {0x07, 0x0F, 0xFF}), variant_(variant) {
    defineRegisters();
    const std::string banner = std::string("S3 86C") + variant_.name + " Video BIOS";
    rom_ = BuildVideoRom({{0x0080, banner}, {0x00C0, "Copyright S3 Incorporated"}});
    personality_ = PersonalityOf(variant_);
  }

  void windowMap(const VgaCore& core, WindowMap& map) const override {
    MapBankedWindow(core, BankedWindow::Single(bank() * kBankBytes), map);
  }

  // Gathers the high bits the picture needs beyond the standard CRTC registers. Start bits 16-17
  // come from CR31 and 18-19 from CR51: CR31 = 20h with CR51 = 01h gives 20000h + 40000h = 60000h.
  DisplayExtensions displayExtensions() const override {
    const ExtensionRegisterFile& crtc = registers_.unit(VgaUnit::crtc);
    DisplayExtensions extensions;
    const uint8_t configuration = crtc.value(kCr31MemoryConfiguration);
    extensions.start_address_high = uint32_t((configuration >> 4) & 3) << 16;
    if (Later(variant_)) {
      const uint8_t control = crtc.value(kCr51SystemControl2);
      extensions.start_address_high |= uint32_t(control & kStartBits18) << 18;
      // CR51 bits 4-5 become offset bits 8-9, so 10h there adds 256 counts of 8 bytes, or 2 KB, to
      // the line. The older chips have a single such bit, in CR43.
      extensions.offset_high = uint32_t((control >> 4) & 3) << 8;
      const uint8_t overflow = crtc.value(kCr5EVerticalOverflow);
      if (overflow & kVerticalTotal10) extensions.vertical_total_high = kTenBitLimit;
      if (overflow & kDisplayEnd10) extensions.vertical_display_end_high = kTenBitLimit;
      if (overflow & kRetraceStart10) extensions.vertical_retrace_start_high = kTenBitLimit;
      if (overflow & kLineCompare10) extensions.line_compare_high = kTenBitLimit;
    } else if (crtc.value(kCr43ExtendedMode) & kOffsetBit8Old) {
      extensions.offset_high = 0x100;
    }
    extensions.packed_pixel_8bpp = crtc.value(kCr3AMiscellaneous) & kPackedPixel;
    // Misc Output clock select 3 hands the clock to CR42.
    if (core_ != nullptr &&
        (core_->miscOutput() & vga::kClockSelectMask) == vga::kClockSelectMask) {
      extensions.dot_clock_hz = kClocksHz[crtc.value(kCr42ModeControl) & kClockSelect];
    }
    return extensions;
  }

  // The base is fixed, and 0 stands for a board without a linear framebuffer.
  uint32_t linearFramebufferBase() const override {
    return variant_.linear_framebuffer ? kS3FramebufferBase : 0;
  }

  const VesaPersonality* vesaPersonality() const override { return &personality_; }

  bool programMode(const VesaModeGeometry& mode) override {
    const uint32_t units = mode.line_bytes / kOffsetUnitBytes;
    // Everything that can fail is tested before the first register is written, so a refused mode
    // leaves the chip as it was. The line has to be a whole number of 8-byte units: 1024 bytes are
    // 128 units.
    if (mode.bits_per_pixel != 8 || mode.line_bytes % kOffsetUnitBytes != 0 ||
        units >= offsetLimit() || core_ == nullptr) {
      return false;
    }
    resetBanks();
    // The index into the table is also the code CR42 takes, so the table's order matters. A 65 MHz
    // dot clock finds entry 13 and writes 0Dh.
    const uint32_t clock = NearestClockIndex(kClocksHz, mode.timing.dot_clock_hz);
    core_->setMiscOutput(uint8_t(core_->miscOutput() | vga::kClockSelectMask));
    updateExtensionBits(VgaUnit::crtc, kCr42ModeControl, kClockSelect, uint8_t(clock));
    // Without this bit bank() reports 0 whatever CR35 and CR51 hold, and the BIOS could not move
    // the window.
    updateExtensionBits(VgaUnit::crtc, kCr31MemoryConfiguration, kEnhancedMapping,
                        kEnhancedMapping);
    writeOffset(units);
    if (Later(variant_)) {
      const VesaModeTiming& timing = mode.timing;
      uint8_t overflow = 0;
      // Each test uses the number as its CRTC register stores it: the total less 2, the display
      // end less 1, the sync start as it is. With 1066 total lines, 1024 shown and sync at 1025,
      // bits 0, 4 and 6 are set, giving 51h; display end is 1023 and still fits ten bits.
      if (timing.vertical_total - 2u >= kTenBitLimit) overflow |= kVerticalTotal10;
      if (timing.vertical_display - 1u >= kTenBitLimit) overflow |= kDisplayEnd10 | kBlankStart10;
      if (timing.vertical_sync_start >= kTenBitLimit) overflow |= kRetraceStart10;
      if (timing.vertical_display >= kTenBitLimit) overflow |= kLineCompare10;
      updateExtensionBits(VgaUnit::crtc, kCr5EVerticalOverflow, 0xFF, overflow);
      // The enable follows the mode request, so a banked mode set also switches off a linear
      // framebuffer left on by the mode before.
      updateExtensionBits(VgaUnit::crtc, kCr58LinearControl, kLinearEnable,
                          mode.linear_framebuffer ? kLinearEnable : 0);
    }
    updateExtensionBits(VgaUnit::crtc, kCr3AMiscellaneous, kPackedPixel, kPackedPixel);
    return true;
  }

  // Undoes what programMode and the setters put in extension bits. An offset or overflow bit left
  // behind would be added to the standard registers and distort the next VGA mode.
  void enterStandardMode() override {
    updateExtensionBits(VgaUnit::crtc, kCr3AMiscellaneous, kPackedPixel, 0);
    updateExtensionBits(VgaUnit::crtc, kCr31MemoryConfiguration, kEnhancedMapping, 0);
    updateExtensionBits(VgaUnit::crtc, kCr42ModeControl, kClockSelect, 0);
    updateExtensionBits(VgaUnit::crtc, kCr43ExtendedMode, kOffsetBit8Old, 0);
    updateExtensionBits(VgaUnit::crtc, kCr51SystemControl2, kOffsetBits89, 0);
    updateExtensionBits(VgaUnit::crtc, kCr5EVerticalOverflow, 0xFF, 0);
    updateExtensionBits(VgaUnit::crtc, kCr58LinearControl, kLinearEnable, 0);
    resetBanks();
  }

  // Splits the bank: bits 0-3 go to CR35 and bits 4-5 to CR51 bits 2-3. Shifting right by two
  // lines bit 4 up with bit 2, so bank 25h writes 5 to CR35 and 08h to CR51, which bankRegisters
  // reads back as 5 + 20h.
  void setWindowBank(VesaWindow window, uint32_t bank) override {
    if (window != VesaWindow::a) return;
    updateExtensionBits(VgaUnit::crtc, kCr35BankLock, kBankBits, uint8_t(bank));
    updateExtensionBits(VgaUnit::crtc, kCr51SystemControl2, kBankBits45, uint8_t(bank >> 2));
  }

  // Returns what the registers hold, even while the enhanced mapping is off and the window shows
  // bank 0.
  uint32_t windowBank(VesaWindow window) const override {
    return window == VesaWindow::a ? bankRegisters() : 0;
  }

  // The start counts 4 bytes whatever the CRTC mode. Twenty address bits cover 4 MB on the later
  // chips and eighteen cover 1 MB on the 911/924; anything beyond is refused before a register
  // changes. Offset 300000h is address C0000h: CR0C, CR0D and the CR31 bits get 0 and CR51 bits
  // 0-1 get 3.
  bool setDisplayStart(uint32_t byte_offset) override {
    const uint32_t address = byte_offset / kStartUnitBytes;
    if (address >> (Later(variant_) ? 20 : 18) != 0 || core_ == nullptr) return false;
    core_->setReg(VgaUnit::crtc, vga::kCrStartAddressHigh, uint8_t(address >> 8));
    core_->setReg(VgaUnit::crtc, vga::kCrStartAddressLow, uint8_t(address));
    updateExtensionBits(VgaUnit::crtc, kCr31MemoryConfiguration, kStartBits16,
                        uint8_t(((address >> 16) & 3) << 4));
    updateExtensionBits(VgaUnit::crtc, kCr51SystemControl2, kStartBits18,
                        uint8_t((address >> 18) & 3));
    return true;
  }

  // Rounds up to whole 8-byte units, so 1001 bytes give 126 units or 1008 bytes. Zero is refused,
  // as is a count past the offset bits the generation has.
  bool setLineOffset(uint32_t bytes) override {
    const uint32_t units = (bytes + kOffsetUnitBytes - 1) / kOffsetUnitBytes;
    if (units == 0 || units >= offsetLimit() || core_ == nullptr) return false;
    writeOffset(units);
    return true;
  }

 protected:
  uint32_t openGates() const override {
    const ExtensionRegisterFile& crtc = registers_.unit(VgaUnit::crtc);
    uint32_t gates = 0;
    // The mask leaves bits 0, 1, 4 and 5 out, so 48h opens the gate and so does 7Bh.
    if ((crtc.value(kCr38Lock1) & 0xCC) == 0x48) gates |= 1u << kS3VgaGate;
    const uint8_t lock2 = crtc.value(kCr39Lock2);
    // A0h to A3h open CR40-CR4F alone. A5h fails this test, because bit 2 is set, and so needs its
    // own line, which opens both groups.
    if ((lock2 & 0xFC) == 0xA0) gates |= 1u << kSystemControlGate;
    if (lock2 == 0xA5) gates |= 1u << kSystemControlGate | 1u << kSystemExtensionGate;
    return gates;
  }

  // Lists the registers bank() is computed from: the mapping enable and the two halves of the bank
  // number. CR51 also holds start and offset bits, so some of these map changes turn out to change
  // nothing.
  void registerWritten(VgaUnit unit, uint8_t index) override {
    if (unit == VgaUnit::crtc && (index == kCr31MemoryConfiguration || index == kCr35BankLock ||
                                  index == kCr51SystemControl2)) {
      windowMapChanged();
    }
  }

  // CR36 is defined as 0 and cannot be written by programs; the strap value, which needs the
  // memory size, is put in here.
  void resetChip() override {
    registers_.unit(VgaUnit::crtc).set(kCr36Configuration1, Configuration1(variant_, vramKb()));
  }

 private:
  void defineRegisters() {
    ExtensionRegisterFile& crtc = registers_.unit(VgaUnit::crtc);
    // Each row gives index, initial value, writable bits and gate. The ID and the strap registers
    // have no writable bits, and CR38 and CR39 are ungated because they are the keys: behind a
    // gate of their own they could not be reached to open it.
    crtc.define({
        {kCr30ChipId, variant_.id, 0x00, kUngated},
        {kCr31MemoryConfiguration, 0x00, 0xFF, kS3VgaGate},
        {0x32, 0x00, 0xFF, kS3VgaGate},  // backward compatibility 1
        {0x33, 0x00, 0xFF, kS3VgaGate},  // backward compatibility 2
        {0x34, 0x00, 0xFF, kS3VgaGate},  // backward compatibility 3
        {kCr35BankLock, 0x00, 0x3F, kS3VgaGate},
        {kCr36Configuration1, 0x00, 0x00, kUngated},
        {kCr37Configuration2, 0x0F, 0x00, kUngated},
        {kCr38Lock1, 0x00, 0xFF, kUngated},
        {kCr39Lock2, 0x00, 0xFF, kUngated},
        {kCr3AMiscellaneous, 0x00, 0xFF, kS3VgaGate},
        {0x3B, 0x00, 0xFF, kS3VgaGate},          // start display FIFO
        {0x3C, 0x00, 0xFF, kS3VgaGate},          // interlace retrace start
        {0x40, 0x00, 0xFF, kSystemControlGate},  // system configuration
        {kCr42ModeControl, 0x00, 0xFF, kSystemControlGate},
        {kCr43ExtendedMode, 0x00, 0xFF, kSystemControlGate},
    });
    // Ends the list here for the 911/924, whose CR50 and higher registers are left undefined.
    if (!Later(variant_)) return;
    crtc.define({
        {0x50, 0x00, 0xFF, kSystemExtensionGate},  // extended system control 1
        {kCr51SystemControl2, 0x00, 0xFF, kSystemExtensionGate},
        {0x53, 0x00, 0xFF, kSystemExtensionGate},  // extended memory control 1
        {kCr58LinearControl, 0x00, 0xFF, kSystemExtensionGate},
        {0x59, uint8_t(kS3FramebufferBase >> 24), 0xFF, kSystemExtensionGate},
        {0x5A, uint8_t(kS3FramebufferBase >> 16), 0xFF, kSystemExtensionGate},
        {kCr5EVerticalOverflow, 0x00, 0xFF, kSystemExtensionGate},
    });
  }

  // First count that no longer fits: 1024 units or 8 KB a line on the later chips, 512 units or 4
  // KB on the 911/924.
  uint32_t offsetLimit() const { return Later(variant_) ? 1u << 10 : 1u << 9; }

  // Callers have checked core_ and the limit. The low eight bits go to CR13 and the rest to the
  // extension: 300 units are 12Ch, so CR13 gets 2Ch and CR51 gets 10h, or on a 911/924 CR43 gets
  // 04h.
  void writeOffset(uint32_t units) {
    core_->setReg(VgaUnit::crtc, vga::kCrOffset, uint8_t(units));
    if (Later(variant_)) {
      updateExtensionBits(VgaUnit::crtc, kCr51SystemControl2, kOffsetBits89,
                          uint8_t(((units >> 8) & 3) << 4));
    } else {
      updateExtensionBits(VgaUnit::crtc, kCr43ExtendedMode, kOffsetBit8Old,
                          (units & 0x100) ? kOffsetBit8Old : 0);
    }
  }

  // The older chips take their bank from CR35 alone, 16 banks or 1 MB; the two bits from CR51
  // raise that to 64 banks or 4 MB.
  uint32_t bankRegisters() const {
    const ExtensionRegisterFile& crtc = registers_.unit(VgaUnit::crtc);
    uint32_t bank = crtc.value(kCr35BankLock) & kBankBits;
    if (Later(variant_)) bank |= uint32_t((crtc.value(kCr51SystemControl2) >> 2) & 3) << 4;
    return bank;
  }

  // The bank the window shows: none without the enhanced mapping.
  uint32_t bank() const {
    const bool mapped =
        registers_.unit(VgaUnit::crtc).value(kCr31MemoryConfiguration) & kEnhancedMapping;
    return mapped ? bankRegisters() : 0;
  }

  // Bank 0, start bits 0.
  void resetBanks() {
    // Goes by mask, so the other bits of these registers survive: CR35 bits 4-5, the mapping
    // enable in CR31 and the offset bits in CR51.
    updateExtensionBits(VgaUnit::crtc, kCr35BankLock, kBankBits, 0);
    updateExtensionBits(VgaUnit::crtc, kCr31MemoryConfiguration, kStartBits16, 0);
    updateExtensionBits(VgaUnit::crtc, kCr51SystemControl2, kBankBits45 | kStartBits18, 0);
  }

  S3Variant variant_;
  VesaPersonality personality_;
};

// --- The catalogue rows -------------------------------------------------------------


using Row = CardRow<S3Variant>;

// CR30 does not tell all boards apart: the 801 and 805 share A2h and differ in the bus strap that
// ends up in CR36. The generation decides which registers and limits apply, so a new row needs it
// to match the chip's register set.
constexpr Row kRows[] = {
    // name, words, memory; chip: banner name, CR30, bus strap, generation, VBE, framebuffer
    {"s3-86c911",
     "S3 86C911",
     1024,
     kKb512To1024,
     {"911", 0x81, 0x03, S3Generation::s3_911, 0x0101, false}},
    {"s3-86c924",
     "S3 86C924",
     1024,
     kKb512To1024,
     {"924", 0x82, 0x03, S3Generation::s3_911, 0x0101, false}},
    {"s3-86c801",
     "S3 86C801 (ISA)",
     1024,
     kKb512To2048,
     {"801", 0xA2, 0x03, S3Generation::s3_801, 0x0102, false}},
    {"s3-86c805",
     "S3 86C805 (local bus)",
     1024,
     kKb512To2048,
     {"805", 0xA2, 0x01, S3Generation::s3_801, 0x0102, false}},
    {"s3-86c928",
     "S3 86C928",
     2048,
     kKb1024To4096,
     {"928", 0x94, 0x01, S3Generation::s3_801, 0x0102, false}},
    {"s3-86c928pci",
     "S3 86C928 PCI",
     2048,
     kKb1024To4096,
     {"928 PCI", 0xB0, 0x01, S3Generation::s3_801, 0x0200, true}},
    {"s3-86c864",
     "S3 Vision864",
     2048,
     kKb1024To4096,
     {"864", 0xC0, 0x01, S3Generation::s3_801, 0x0200, true}},
    {"s3-86c964",
     "S3 Vision964",
     2048,
     kKb1024To4096,
     {"964", 0xD0, 0x01, S3Generation::s3_801, 0x0200, true}},
    {"s3-trio64",
     "S3 Trio64 (an ID the detection does not name)",
     1024,
     kKb1024To4096,
     {"764 Trio64", 0xE1, 0x01, S3Generation::s3_801, 0x0200, true}},
};

constexpr auto kEntries = CatalogueEntries<S3Card, kRows>();

}  // namespace

// The card keeps its own copy of the variant, so the caller's may go away afterwards.
std::unique_ptr<Card> CreateS3Card(const S3Variant& variant, uint32_t vram_kb) {
  return std::make_unique<S3Card>(variant, vram_kb);
}

std::span<const CardEntry> S3Cards() { return kEntries; }

const S3Variant* S3VariantOf(std::string_view card_name) { return RowChip(kRows, card_name); }

}  // namespace vpc
