/*
 * Models the Chips and Technologies VGA chips with one card class, whose differences come from the
 * rows of kVariants. Software reaches the extended registers in steps: set setup-control bit 4,
 * write 103h with bit 7 set, then use the index and data ports. The register file xr_ is the
 * shared state: port writes and the BIOS-side setters both change it, and the window map and
 * display extensions are worked out from it when asked for. Code that changes a mapping register
 * must also call windowMapChanged.
 */
#include "machine/cards/chips_technologies.h"

#include <string>

#include "machine/bios/video_interrupt.h"
#include "machine/cards/banked_window.h"
#include "machine/cards/extended_card.h"
#include "machine/cards/video_rom.h"
#include "machine/vga/vga_core.h"
#include "machine/vga/vga_registers.h"

namespace vpc {
namespace {

constexpr uint16_t kGlobalEnablePort = 0x102;
constexpr uint16_t kExtendedEnablePort = 0x103;
constexpr uint16_t kGlobalIdPort = 0x104;
constexpr uint16_t kColourXrIndexPort = 0x3D6;
constexpr uint16_t kMonoXrIndexPort = 0x3B6;

constexpr uint8_t kSetupMode = 0x10;      // setup-control bit 4
constexpr uint8_t kXrEnable = 0x80;       // 103h bit 7
constexpr uint8_t kXrAtMonoPorts = 0x40;  // 103h bit 6
constexpr uint8_t kGlobalId = 0xA5;
constexpr uint8_t kXrIndexMask = 0x7F;

constexpr uint8_t kXr00Version = 0x00;
constexpr uint8_t kXr04Memory = 0x04;
constexpr uint8_t kXr05ClockControl = 0x05;
constexpr uint8_t kXr0BMapping = 0x0B;
constexpr uint8_t kXr0CStartHigh = 0x0C;
constexpr uint8_t kXr0DAuxOffset = 0x0D;
constexpr uint8_t kXr10LowMap = 0x10;
constexpr uint8_t kXr11HighMap = 0x11;
constexpr uint8_t kXr28VideoInterface = 0x28;

constexpr uint8_t kDualMaps = 0x02;      // XR0B bit 1
constexpr uint8_t kPackedPixel = 0x10;   // XR28 bit 4
constexpr uint8_t kClockSelect2 = 0x01;  // XR05 bit 0

// The board's eight clocks, numbered by XR05 bit 0 above Misc Output bits 2-3.
constexpr uint32_t kClocksHz[] = {25175000, 28322000, 40000000, 65000000,
                                  36000000, 44900000, 50350000, 56644000};
constexpr uint32_t kStartUnitBytes = 4;
constexpr uint32_t kOffsetUnitBytes = 8;

constexpr uint16_t kVendorFunction = 0x5F00;

// clang-format off
constexpr ChipsVariant kVariants[] = {
    // card; name, XR00, banking, setup port, XR0D
    {{"ct-82c450", "Chips & Technologies 82C450", 256, kKb256},
     "82C450", 0x40, ChipsBanking::xr10_4k, 0x46E8, false},
    {{"ct-82c451", "Chips & Technologies 82C451", 256, kKb256},
     "82C451", 0x00, ChipsBanking::xr0b_64k, 0x46E8, false},
    {{"ct-82c452", "Chips & Technologies 82C452", 512, kKb256To1024},
     "82C452", 0x10, ChipsBanking::xr10_16k, 0x46E8, false},
    {{"ct-82c453", "Chips & Technologies 82C453", 1024, kKb512To1024},
     "82C453", 0x30, ChipsBanking::xr10_4k, 0x46E8, false},
    {{"ct-82c455", "Chips & Technologies 82C455", 256, kKb256},
     "82C455", 0x20, ChipsBanking::xr0b_64k, 0x46E8, false},
    {{"ct-82c456", "Chips & Technologies 82C456", 256, kKb256},
     "82C456", 0x50, ChipsBanking::xr0b_64k, 0x46E8, false},
    {{"ct-82c457", "Chips & Technologies 82C457", 512, kKb256To512},
     "82C457", 0x60, ChipsBanking::xr0b_64k, 0x46E8, false},
    {{"ct-65510", "Chips & Technologies 65510", 512, kKb256To512},
     "65510", 0x90, ChipsBanking::xr10_4k, 0x3C3, true},
    {{"ct-65520", "Chips & Technologies 65520", 512, kKb512To1024},
     "65520", 0x70, ChipsBanking::xr10_4k, 0x3C3, true},
    {{"ct-65530", "Chips & Technologies 65530", 1024, kKb512To1024},
     "65530", 0x80, ChipsBanking::xr10_4k, 0x3C3, true},
    {{"ct-65540", "Chips & Technologies 65540", 1024, kKb512To1024},
     "65540", 0xD0, ChipsBanking::xr10_4k, 0x3C3, true},
    {{"ct-65545", "Chips & Technologies 65545", 1024, kKb512To1024},
     "65545", 0xD8, ChipsBanking::xr10_4k, 0x3C3, true},
    {{"ct-65548", "Chips & Technologies 65548 (a version the detection does not know)",
      1024, kKb1024},
     "65548", 0xE0, ChipsBanking::xr10_4k, 0x3C3, true},
};
// clang-format on

// XR04 bits 0-1 and the size the BIOS reports in BH.
uint8_t MemoryCode(uint32_t vram_kb) {
  // 256 KB gives 0, 512 KB gives 1 and 1024 KB gives 2, the most that a row of the table lists.
  if (vram_kb >= 2048) return 3;
  if (vram_kb >= 1024) return 2;
  return vram_kb >= 512 ? 1 : 0;
}

// The VESA BIOS of the 82C452, the 82C453 and the 655xx; the ROMs of the other 82C45x
// predate VESA. One read/write window at A000h through XR10, in the chip's bank unit.
bool HasVesaBios(const ChipsVariant& variant) {
  // The auxiliary offset flag stands for the 655xx here, since those rows are the ones that set
  // it.
  return variant.version == 0x10 || variant.version == 0x30 || variant.auxiliary_offset;
}

// The constructor calls this for each variant, and vesaPersonality then holds the result back
// where the ROM has no VESA BIOS.
VesaPersonality PersonalityOf(const ChipsVariant& variant) {
  VesaPersonality personality;
  if (variant.version == 0x10) {
    personality.version = 0x0100;
  } else {
    personality.version = variant.version == 0x30 ? 0x0101 : vbe::kVersion12;
  }
  personality.oem_string = std::string("Chips and Technologies ") + variant.name;
  personality.modes = VesaModeList({0x78, 0x79, 0x7B, 0x7C});
  // Must equal the unit windowMap multiplies XR10 by, because setWindowBank stores the BIOS's bank
  // number unscaled.
  personality.windows.granularity_kb = variant.banking == ChipsBanking::xr10_16k ? 16 : 4;
  return personality;
}

class ChipsCard final : public ExtendedCard {
 public:
  ChipsCard(const ChipsVariant& variant, uint32_t vram_kb)
      : ExtendedCard(vram_kb, {0x07, 0x0F, 0x1F}), variant_(variant) {
    defineRegisters();
    const std::string banner = std::string("Chips and Technologies ") + variant_.name + " VGA BIOS";
    rom_ = BuildVideoRom({{0x0080, banner}});
    personality_ = PersonalityOf(variant_);
  }

  // Both the colour and the mono pair are claimed because 103h bit 6 can move the registers while
  // the machine runs; reads and writes at the pair not selected are turned away by xrDecoded.
  std::vector<uint16_t> ownedPorts() const override {
    return {variant_.setup_port, kGlobalEnablePort,    kExtendedEnablePort, kGlobalIdPort,
            kMonoXrIndexPort,    kMonoXrIndexPort + 1, kColourXrIndexPort,  kColourXrIndexPort + 1};
  }

  uint8_t readPort(uint16_t port) override {
    // Answered before the setup test, because this port is the way into setup mode.
    if (port == variant_.setup_port) return setup_control_;
    const bool setup = setup_control_ & kSetupMode;
    switch (port) {
      case kGlobalEnablePort: return setup ? global_enable_ : kFloatingBus;
      case kExtendedEnablePort: return setup ? extended_enable_ : kFloatingBus;
      case kGlobalIdPort: return setup ? kGlobalId : kFloatingBus;
      default: break;
    }
    // With 103h at 80h the registers answer at 3D6h/3D7h, with C0h at 3B6h/3B7h, and with 40h at
    // neither pair.
    if (!xrDecoded(port)) return kFloatingBus;
    return port == xrIndexPort() ? xr_index_ : xr_.value(xr_index_);
  }

  void writePort(uint16_t port, uint8_t value) override {
    if (port == variant_.setup_port) {
      setup_control_ = value;
      return;
    }
    const bool setup = setup_control_ & kSetupMode;
    if (port == kGlobalEnablePort) {
      if (setup) global_enable_ = value;
      return;
    }
    if (port == kExtendedEnablePort) {
      if (setup) extended_enable_ = value;
      return;
    }
    if (!xrDecoded(port)) return;
    if (port == xrIndexPort()) {
      // Bit 7 of the index is dropped, so 8Bh selects XR0B.
      xr_index_ = value & kXrIndexMask;
      return;
    }
    // xrDecoded has already checked the enable bit, so the register file is told that its gate is
    // open.
    xr_.write(xr_index_, value, kAlwaysOpen);
    // These are the registers windowMap reads. One that it comes to depend on later must be added
    // here, or port writes to it would not announce the changed window.
    if (xr_index_ == kXr0BMapping || xr_index_ == kXr10LowMap || xr_index_ == kXr11HighMap) {
      windowMapChanged();
    }
  }

  void windowMap(const VgaCore& core, WindowMap& map) const override {
    const uint8_t mapping = xr_.value(kXr0BMapping);
    BankedWindow banks;
    if (variant_.banking == ChipsBanking::xr0b_64k) {
      // XR0B bits 0-1 pick one of four 64 KB banks, so 2 shows video memory from 20000h.
      banks = BankedWindow::Single((mapping & 0x03) * 0x10000u);
    } else {
      // XR10 at 10h starts the window at 10000h in 4 KB units but at 40000h in 16 KB units.
      const uint32_t granularity = variant_.banking == ChipsBanking::xr10_16k ? 0x4000 : 0x1000;
      const uint32_t low = xr_.value(kXr10LowMap) * granularity;
      const uint32_t high = xr_.value(kXr11HighMap) * granularity;
      // XR11 has an effect only with dual maps on; otherwise XR10 places the whole window.
      banks = (mapping & kDualMaps) ? BankedWindow::Halves(low, high) : BankedWindow::Single(low);
    }
    MapBankedWindow(core, banks, map);
  }

  DisplayExtensions displayExtensions() const override {
    DisplayExtensions extensions;
    // XR0C bits 0-1 become bits 16-17 of the start address, above CR0C and CR0D.
    extensions.start_address_high = uint32_t(xr_.value(kXr0CStartHigh) & 0x03) << 16;
    extensions.offset_high = uint32_t(xr_.value(kXr0DAuxOffset) & 0x01) << 8;
    extensions.packed_pixel_8bpp = xr_.bit(kXr28VideoInterface, 4);
    // The standard modes keep to the VGA's two crystals.
    if (extensions.packed_pixel_8bpp && core_ != nullptr) {
      // Misc Output clock 1 with XR05 bit 0 set gives entry 5, 44.9 MHz.
      const uint32_t misc = (core_->miscOutput() & vga::kClockSelectMask) >> 2;
      extensions.dot_clock_hz = kClocksHz[misc | (xr_.bit(kXr05ClockControl, 0) ? 4 : 0)];
    }
    return extensions;
  }

  const VesaPersonality* vesaPersonality() const override {
    return HasVesaBios(variant_) ? &personality_ : nullptr;
  }

  bool programMode(const VesaModeGeometry& mode) override {
    const uint32_t offset_units = mode.line_bytes / kOffsetUnitBytes;
    // The checks come before the first register write, so a refused mode changes nothing. A line
    // of 2048 bytes is 256 units, which needs the ninth offset bit and is refused on a chip
    // without it.
    if (mode.bits_per_pixel != 8 || mode.line_bytes % kOffsetUnitBytes != 0 ||
        offset_units >= offsetLimit() || core_ == nullptr) {
      return false;
    }
    // The index is split over two registers: 6 puts 2 in the Misc Output clock bits and sets XR05
    // bit 0.
    const uint32_t clock = NearestClockIndex(kClocksHz, mode.timing.dot_clock_hz);
    core_->setMiscOutput(
        static_cast<uint8_t>((core_->miscOutput() & ~vga::kClockSelectMask) | (clock & 3) << 2));
    update(kXr05ClockControl, kClockSelect2, (clock & 4) ? kClockSelect2 : 0);
    resetBanks();
    // Only the ninth offset bit is written, as the BIOS has already loaded CR13 with the standard
    // registers.
    update(kXr0DAuxOffset, 0x01, uint8_t(offset_units >> 8));
    update(kXr28VideoInterface, kPackedPixel, kPackedPixel);
    return true;
  }

  // Takes back the extension bits programMode sets. The clock bits in Misc Output are left alone,
  // since they belong to the standard registers.
  void enterStandardMode() override {
    update(kXr28VideoInterface, kPackedPixel, 0);
    update(kXr05ClockControl, kClockSelect2, 0);
    update(kXr0DAuxOffset, 0x01, 0);
    resetBanks();
  }

  void setWindowBank(VesaWindow window, uint32_t bank) override {
    // Window B does not exist in this BIOS, so requests for it are dropped. The bank is cut to the
    // register's eight bits: 100h selects bank 0.
    if (window == VesaWindow::a) update(kXr10LowMap, 0xFF, uint8_t(bank));
  }

  uint32_t windowBank(VesaWindow window) const override {
    return window == VesaWindow::a ? xr_.value(kXr10LowMap) : 0;
  }

  bool setDisplayStart(uint32_t byte_offset) override {
    // Offset 40005h becomes address 10001h: 1 in XR0C, 00h in CR0C and 01h in CR0D. The odd byte
    // is lost to the rounding down.
    const uint32_t address = byte_offset / kStartUnitBytes;
    // Sixteen CRTC bits and two in XR0C make 18, which in units of 4 bytes reach 1 MB.
    if (address >> 18 != 0 || core_ == nullptr) return false;
    core_->setReg(VgaUnit::crtc, vga::kCrStartAddressHigh, uint8_t(address >> 8));
    core_->setReg(VgaUnit::crtc, vga::kCrStartAddressLow, uint8_t(address));
    update(kXr0CStartHigh, 0x03, uint8_t(address >> 16));
    return true;
  }

  bool setLineOffset(uint32_t bytes) override {
    // Rounds up so that a line is never shorter than asked: 1001 bytes become 126 units, or 1008
    // bytes.
    const uint32_t units = (bytes + kOffsetUnitBytes - 1) / kOffsetUnitBytes;
    if (units == 0 || units >= offsetLimit() || core_ == nullptr) return false;
    core_->setReg(VgaUnit::crtc, vga::kCrOffset, uint8_t(units));
    update(kXr0DAuxOffset, 0x01, uint8_t(units >> 8));
    return true;
  }

  bool videoBiosCall(svga::CpuRegisters& regs) override {
    if ((regs.eax & 0xFFFF) != kVendorFunction) return false;
    // AX returns 005Fh, BL the version from XR00 and BH the memory code, with the upper halves of
    // EAX and EBX kept. An 82C453 with 1 MB answers BX = 0230h.
    regs.eax = (regs.eax & 0xFFFF0000u) | 0x005F;
    const uint32_t bx = uint32_t(MemoryCode(vramKb())) << 8 | xr_.value(kXr00Version);
    regs.ebx = (regs.ebx & 0xFFFF0000u) | bx;
    return true;
  }

 protected:
  uint32_t openGates() const override { return kAlwaysOpen; }

  void resetChip() override {
    xr_.reset();
    // Follows the reset because the strap depends on the fitted memory. It uses set, as the write
    // mask FCh keeps bits 0-1 from ordinary writes.
    xr_.set(kXr04Memory, MemoryCode(vramKb()));
    setup_control_ = 0x08;  // VGA enabled, not in setup mode
    global_enable_ = 0x01;
    // The extended registers start hidden, so software has to pass through setup mode before it
    // can use them.
    extended_enable_ = 0x00;
    xr_index_ = 0;
  }

 private:
  void defineRegisters() {
    // Each row holds the index, the reset value and the bits a write can change; the version, with
    // mask 00h, is read-only.
    xr_.define({
        {kXr00Version, variant_.version, 0x00},
        {0x01, 0x00, 0x00},         // configuration straps
        {0x02, 0x00, 0xFF},         // CPU interface
        {0x03, 0x00, 0xFF},         // ROM interface
        {kXr04Memory, 0x00, 0xFC},  // bits 0-1: memory-size strap
        {0x05, 0x00, 0xFF},         // clock control
        {0x06, 0x00, 0xFF},         // palette control
        {kXr0BMapping, 0x00, 0xFF},
        {0x0E, 0x00, 0xFF},  // text mode control
        {kXr28VideoInterface, 0x00, 0xFF},
    });
    // The chips that bank through XR0B are not given these registers.
    if (variant_.banking != ChipsBanking::xr0b_64k) {
      xr_.define({
          {kXr0CStartHigh, 0x00, 0x03},
          {kXr10LowMap, 0x00, 0xFF},
          {kXr11HighMap, 0x00, 0xFF},
      });
    }
    // Bit 0 is the ninth bit of the line offset, which offsetLimit allows for on the same flag.
    if (variant_.auxiliary_offset) xr_.define({kXr0DAuxOffset, 0x00, 0x03});
  }

  uint16_t xrIndexPort() const {
    return (extended_enable_ & kXrAtMonoPorts) ? kMonoXrIndexPort : kColourXrIndexPort;
  }

  bool xrDecoded(uint16_t port) const {
    if (!(extended_enable_ & kXrEnable)) return false;
    return port == xrIndexPort() || port == xrIndexPort() + 1;
  }

  // CR13, and XR0D bit 0 as its ninth bit on the 655xx.
  uint32_t offsetLimit() const { return variant_.auxiliary_offset ? 1u << 9 : 1u << 8; }

  // Machine-side read-modify-write of the bits in `mask` (the BIOS model), whatever the
  // extended-register enable says; straps and the version keep their value.
  void update(uint8_t index, uint8_t mask, uint8_t bits) {
    // Skipping registers the variant lacks lets resetBanks and enterStandardMode serve the whole
    // family without testing the banking type.
    if (!xr_.decodes(index)) return;
    xr_.write(index, static_cast<uint8_t>((xr_.value(index) & ~mask) | (bits & mask)), kAlwaysOpen);
    // Announced after every update, whichever register changed, so the callers need not know which
    // ones affect the window.
    windowMapChanged();
  }

  // One window through XR10 at bank 0, start bits 0.
  void resetBanks() {
    update(kXr0BMapping, kDualMaps, 0);
    update(kXr10LowMap, 0xFF, 0);
    update(kXr11HighMap, 0xFF, 0);
    update(kXr0CStartHigh, 0x03, 0);
  }

  ChipsVariant variant_;
  VesaPersonality personality_;
  ExtensionRegisterFile xr_;
  uint8_t setup_control_ = 0x08;
  uint8_t global_enable_ = 0x01;
  uint8_t extended_enable_ = 0x00;
  // Kept between accesses: a write to the index port chooses the register that later data reads
  // and writes reach.
  uint8_t xr_index_ = 0;
};

}  // namespace

std::unique_ptr<Card> CreateChipsCard(const ChipsVariant& variant, uint32_t vram_kb) {
  return std::make_unique<ChipsCard>(variant, vram_kb);
}

std::span<const ChipsVariant> ChipsVariants() { return kVariants; }

namespace {
// Placed after the class because the factory in each entry constructs a ChipsCard and needs its
// full definition.
constexpr auto kCards = CatalogueRows<ChipsCard, kVariants>();
}  // namespace

std::span<const CardEntry> ChipsTechnologiesCards() { return kCards; }

}  // namespace vpc
