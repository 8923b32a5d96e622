/*
 * Models an SVGA chip whose nine registers sit behind one index/data port pair, with a VESA
 * personality that describes its windows, framebuffer and protected-mode interface. programMode
 * loads the clock, overflow, window and bank registers and then turns on packed pixels; windowMap
 * and displayExtensions decode those same registers for the core. Port writes and the BIOS-side
 * setters end in registerChanged, which tells an attached core that its window map is out of date.
 * Display start and line offset are split between the CRTC and the chip, so their setters need an
 * attached core.
 */
#include "machine/cards/generic_vesa_card.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "machine/bios/video_interrupt.h"
#include "machine/cards/banked_window.h"
#include "machine/cards/video_rom.h"
#include "machine/vesa/crtc_programming.h"
#include "machine/vga/vga_core.h"
#include "machine/vga/vga_registers.h"

namespace vpc {
namespace {

constexpr uint8_t kIndexMask = 0x0F;

constexpr uint8_t kChipId = 0x00;
constexpr uint8_t kModeControl = 0x01;
constexpr uint8_t kBankA = 0x02;
constexpr uint8_t kBankB = 0x03;
constexpr uint8_t kBankHigh = 0x04;
constexpr uint8_t kWindowControl = 0x05;
constexpr uint8_t kStartHigh = 0x06;
constexpr uint8_t kOverflow = 0x07;
constexpr uint8_t kClockSelect = 0x08;

constexpr uint8_t kChipIdValue = 0x56;
constexpr uint8_t kPackedPixel = 0x01;
constexpr uint8_t kAReads = 0x01;
constexpr uint8_t kAWrites = 0x02;
constexpr uint8_t kBReads = 0x04;
constexpr uint8_t kBWrites = 0x08;
constexpr uint8_t kBHigh = 0x10;
constexpr uint8_t kAHigh = 0x80;
constexpr int kGranularityShift = 5;
constexpr uint8_t kGranularity64k = 2;
// Works out to 43h: window A reads and writes, window B is closed, and banks count in 64 KB steps.
constexpr uint8_t kWindowControlPowerOn =
    kAReads | kAWrites | (kGranularity64k << kGranularityShift);
constexpr uint8_t kOffsetHighMask = 0x03;
constexpr uint8_t kVerticalTotalBit10 = 0x10;
constexpr uint8_t kDisplayEndBit10 = 0x20;
constexpr uint8_t kRetraceStartBit10 = 0x40;
constexpr uint8_t kLineCompareBit10 = 0x80;

constexpr uint32_t kWindowBytes = 0x10000;
constexpr uint32_t kWindowBHighBase = 0xB0000;
// Twelve bits: eight in the window's own bank register and four in its nibble of kBankHigh.
constexpr uint32_t kBankRegisterMask = 0x0FFF;
constexpr uint32_t kStartUnitBytes = 4;
// Twenty bits, 16 in the CRTC and 4 in kStartHigh; in 4-byte units they reach 4 MB.
constexpr uint32_t kStartRegisterLimit = 1u << 20;
constexpr uint32_t kOffsetUnitBytes = 8;
// Ten bits in 8-byte units, so the longest line is 1023 * 8 = 8184 bytes.
constexpr uint32_t kOffsetRegisterLimit = 1u << 10;

// Clock select 0 leaves the clock to Misc Output.
constexpr std::array<uint32_t, 8> kClocksHz = {0,        25175000, 28322000, 40000000,
                                               50000000, 65000000, 75000000, 108000000};

constexpr uint8_t kReadOnly = kWindowExists | kWindowReadable;
constexpr uint8_t kWriteOnly = kWindowExists | kWindowWritable;

// A VESA BIOS on a chip no probe knows, and variants whose BIOS describes its windows
// differently: OEM string, version, windows, framebuffer and protected-mode interface.
// clang-format off
constexpr GenericVesaVariant kVariants[] = {
    // 4 MB by default, so that a 4 MB framebuffer mapping fits the card.
    {{"vesa", "VESA BIOS 2.0 on an unknown SVGA chip: linear framebuffer, protected-mode interface",
      4096, kKb512To4096},
     "Virtual PC SVGA, VBE 2.0", vbe::kVersion20,
     {kWindowReadWrite, 0, 64, 64, 0xA000, 0}, true, true},
    {{"vesa-1window-4k", "VESA BIOS 1.2, one window in 4 KB steps", 1024, kKb512To4096},
     "Virtual PC SVGA, one 4 KB window", vbe::kVersion12,
     {kWindowReadWrite, 0, 4, 64, 0xA000, 0}, false, false},
    {{"vesa-1window-16k", "VESA BIOS 2.0 without framebuffer, one window in 16 KB steps",
      1024, kKb512To4096},
     "Virtual PC SVGA, one 16 KB window", vbe::kVersion20,
     {kWindowReadWrite, 0, 16, 64, 0xA000, 0}, false, true},
    {{"vesa-2windows", "VESA BIOS 2.0, two read/write windows at A000h and B000h",
      1024, kKb512To4096},
     "Virtual PC SVGA, windows at A000h and B000h", vbe::kVersion20,
     {kWindowReadWrite, kWindowReadWrite, 64, 64, 0xA000, 0xB000}, false, true},
    {{"vesa-separate-rw", "VESA BIOS 1.2, window A writes and window B reads, both at A000h",
      1024, kKb512To4096},
     "Virtual PC SVGA, write window A, read window B", vbe::kVersion12,
     {kWriteOnly, kReadOnly, 64, 64, 0xA000, 0xA000}, false, false},
    {{"vesa-reversed-rw", "VESA BIOS 2.0, window A reads and window B writes, both at A000h",
      1024, kKb512To4096},
     "Virtual PC SVGA, read window A, write window B", vbe::kVersion20,
     {kReadOnly, kWriteOnly, 64, 64, 0xA000, 0xA000}, false, true},
    {{"vesa-a-rw-b-ro", "VESA BIOS 1.2, window A reads and writes, window B only reads, 4 KB steps",
      1024, kKb512To4096},
     "Virtual PC SVGA, window B read-only", vbe::kVersion12,
     {kWindowReadWrite, kReadOnly, 4, 64, 0xA000, 0xA000}, false, false},
    {{"vesa-inconsistent", "VESA BIOS 1.2 with a window B that can be neither read nor written",
      1024, kKb512To4096},
     "Virtual PC SVGA, window B without access", vbe::kVersion12,
     {kWindowReadWrite, kWindowExists, 64, 64, 0xA000, 0xA000}, false, false},
};
// clang-format on

VesaPersonality PersonalityOf(const GenericVesaVariant& model) {
  VesaPersonality personality;
  personality.version = model.version;
  personality.oem_string = model.oem_string;
  // These strings belong to the VBE 2.0 answer, so a 1.2 personality keeps the defaults.
  if (model.version >= vbe::kVersion20) {
    personality.oem_software_revision = 0x0100;
    personality.vendor_name = "Virtual PC";
    personality.product_name = "Generic SVGA";
    personality.product_revision = "Rev. 1.00";
  }
  // The chip's internal mode numbers for the VESA modes; the VGA modes keep their own.
  personality.modes = VesaModeList({0x60, 0x61, 0x62, 0x63, 0x64});
  personality.windows = model.windows;
  personality.linear_framebuffer = model.linear_framebuffer;
  personality.protected_mode_interface = model.protected_mode;
  if (model.protected_mode) {
    // The bank and start code touches the chip's pair and the CRTC.
    personality.protected_mode_ports = {kGenericVesaIndexPort, kGenericVesaDataPort, 0x3D4, 0x3D5};
  }
  return personality;
}

uint8_t GranularityCode(uint16_t granularity_kb) {
  switch (granularity_kb) {
    case 4: return 0;
    case 16: return 1;
    default: return kGranularity64k;  // the chip's own unit for answers it cannot follow
  }
}

// Turns the BIOS description into the register value that makes the hardware match it. For
// "vesa-separate-rw", A gives kAWrites (02h), B gives kBReads (04h) and 64 KB granularity gives
// 40h, in all 46h.
uint8_t WindowControlFor(const VesaWindowLayout& layout) {
  const auto access = [](uint8_t attributes, uint8_t reads, uint8_t writes) {
    // A window that exists without read or write access also yields 0, so the chip cannot tell it
    // from an absent one.
    if (!(attributes & kWindowExists)) return uint8_t{0};
    return uint8_t(((attributes & kWindowReadable) ? reads : 0) |
                   ((attributes & kWindowWritable) ? writes : 0));
  };
  uint8_t control = access(layout.a_attributes, kAReads, kAWrites) |
                    access(layout.b_attributes, kBReads, kBWrites);
  if ((layout.b_attributes & kWindowExists) && layout.b_segment == 0xB000) control |= kBHigh;
  if ((layout.a_attributes & kWindowExists) && layout.a_segment == 0xB000) control |= kAHigh;
  return uint8_t(control | (GranularityCode(layout.granularity_kb) << kGranularityShift));
}

}  // namespace

GenericVesaCard::GenericVesaCard(const GenericVesaVariant& variant, uint32_t vram_kb)
    : GenericVesaCard(PersonalityOf(variant), vram_kb) {}

GenericVesaCard::GenericVesaCard(VesaPersonality personality, uint32_t vram_kb)
    : personality_(std::move(personality)) {
  // The third field is the port write mask. The ID register has 00h there, so ports cannot change
  // it, and kOverflow leaves out bits 2-3, which hold nothing. Indexes 09h-0Fh stay undecoded and
  // read as 0.
  registers_.define({
      {kChipId, kChipIdValue, 0x00},
      {kModeControl, 0x00, kPackedPixel},
      {kBankA, 0x00, 0xFF},
      {kBankB, 0x00, 0xFF},
      {kBankHigh, 0x00, 0xFF},
      {kWindowControl, kWindowControlPowerOn, 0xFF},
      {kStartHigh, 0x00, 0x0F},
      {kOverflow, 0x00, 0xF3},
      {kClockSelect, 0x00, 0x07},
  });
  // The memory size only goes into the banner here; windowMap asks the core for the real size.
  const std::string banner = personality_.oem_string + ", " + std::to_string(vram_kb) + " KB";
  rom_ = BuildVideoRom({{0x0080, "Virtual PC SVGA BIOS"}, {0x00A0, banner}});
}

void GenericVesaCard::reset() {
  registers_.reset();
  index_ = 0;
}

std::vector<uint16_t> GenericVesaCard::ownedPorts() const {
  return {kGenericVesaIndexPort, kGenericVesaDataPort};
}

uint8_t GenericVesaCard::readPort(uint16_t port) {
  if (port == kGenericVesaIndexPort) return index_;
  return registers_.value(index_);
}

void GenericVesaCard::writePort(uint16_t port, uint8_t value) {
  if (port == kGenericVesaIndexPort) {
    // Only four index bits exist, so writing 12h selects register 02h, and reading the index port
    // back gives 02h.
    index_ = value & kIndexMask;
    return;
  }
  // A write to an undecoded index returns false and causes no refresh.
  if (registers_.write(index_, value, kAlwaysOpen)) registerChanged(index_);
}

// Goes past the write mask, so callers must pass only bits the register implements.
void GenericVesaCard::setRegister(uint8_t index, uint8_t value) {
  registers_.set(index, value);
  registerChanged(index);
}

void GenericVesaCard::registerChanged(uint8_t index) {
  // Banks, windows and the mode bit change what the windows show; the others the display
  // and its timing, which the core takes afresh with the map.
  if (index != kChipId && core_ != nullptr) core_->windowMapChanged();
}

// Decodes bits 5-6 of the window control; codes 2 and 3 both mean 64 KB.
uint32_t GenericVesaCard::granularityBytes() const {
  switch ((registers_.value(kWindowControl) >> kGranularityShift) & 3) {
    case 0: return 0x1000;
    case 1: return 0x4000;
    default: return 0x10000;
  }
}

// Rebuilds the map from nothing on each call, so leaving early means that the windows not yet
// added stay unmapped. Window A is placed first, then window B if it has any access.
void GenericVesaCard::windowMap(const VgaCore& core, WindowMap& map) const {
  map = WindowMap{};
  const uint32_t vram_size = core.videoMemorySize();
  if (!(core.miscOutput() & vga::kRamEnable) || vram_size == 0) return;
  const MemoryWindow area = OpenWindow(core);
  const uint32_t area_end = area.base + area.size_bytes;
  const uint8_t control = registers_.value(kWindowControl);
  const uint32_t granularity = granularityBytes();

  // Moves a window to B0000h if the open VGA area covers that address. With 128 KB open at A0000h
  // it gets B0000h and 64 KB; with only 64 KB open there, the area ends at B0000h, so the helper
  // returns false and leaves its arguments alone.
  const auto high_window = [&](uint32_t& base, uint32_t& length) {
    if (kWindowBHighBase < area.base || kWindowBHighBase >= area_end) return false;
    base = kWindowBHighBase;
    length = std::min(area_end - kWindowBHighBase, kWindowBytes);
    return true;
  };
  // A window shows at most 64 KB, even when the VGA area is 128 KB.
  const uint32_t a_length = std::min(area.size_bytes, kWindowBytes);
  uint32_t a_base = area.base;
  uint32_t a_mapped = a_length;
  // The helper runs only when kAHigh is set and then replaces base and length. If it fails, window
  // A is not mapped, but window B still gets its turn.
  if (!(control & kAHigh) || high_window(a_base, a_mapped)) {
    // The bank counts in granularity steps, not window sizes: bank 3 at 4 KB granularity starts at
    // byte 3000h.
    map.map(a_base, a_mapped, int64_t{windowBank(VesaWindow::a)} * granularity, vram_size,
            control & kAReads, control & kAWrites);
  }

  if (!(control & (kBReads | kBWrites))) return;
  uint32_t b_base = area.base;
  uint32_t b_length = a_length;
  if ((control & kBHigh) && !high_window(b_base, b_length)) return;
  map.map(b_base, b_length, int64_t{windowBank(VesaWindow::b)} * granularity, vram_size,
          control & kBReads, control & kBWrites);
}

// Places the chip's extra bits where they join the VGA counters: start address bits 16-19, offset
// bits 8-9, and bit 10 (400h) of the vertical values.
DisplayExtensions GenericVesaCard::displayExtensions() const {
  const uint8_t overflow = registers_.value(kOverflow);
  DisplayExtensions extensions;
  extensions.start_address_high = uint32_t(registers_.value(kStartHigh) & 0x0F) << 16;
  extensions.offset_high = uint32_t(overflow & kOffsetHighMask) << 8;
  extensions.vertical_total_high = (overflow & kVerticalTotalBit10) ? 0x400 : 0;
  extensions.vertical_display_end_high = (overflow & kDisplayEndBit10) ? 0x400 : 0;
  extensions.vertical_retrace_start_high = (overflow & kRetraceStartBit10) ? 0x400 : 0;
  extensions.line_compare_high = (overflow & kLineCompareBit10) ? 0x400 : 0;
  extensions.packed_pixel_8bpp = registers_.value(kModeControl) & kPackedPixel;
  extensions.dot_clock_hz = kClocksHz[registers_.value(kClockSelect) & 0x07];
  return extensions;
}

uint32_t GenericVesaCard::linearFramebufferBase() const {
  return personality_.linear_framebuffer ? kGenericVesaFramebufferBase : 0;
}

// All checks come before the first register write, so a refused mode leaves the chip as it was.
bool GenericVesaCard::programMode(const VesaModeGeometry& mode) {
  if (mode.bits_per_pixel != 8) return false;
  // The dot clock must match an entry exactly. The search skips entry 0, which is no frequency, so
  // a mode with a zero clock is refused.
  const auto clock = std::find(kClocksHz.begin() + 1, kClocksHz.end(), mode.timing.dot_clock_hz);
  if (clock == kClocksHz.end()) return false;
  const CrtcCounts counts = CountsOf(mode);
  if (mode.line_bytes % kOffsetUnitBytes != 0 || counts.offset_register >= kOffsetRegisterLimit)
    return false;
  const auto bit10 = [](uint32_t value, uint8_t flag) {
    return (value & 0x400) ? flag : uint8_t{0};
  };
  setRegister(kClockSelect, uint8_t(clock - kClocksHz.begin()));
  setRegister(kOverflow, uint8_t(((counts.offset_register >> 8) & kOffsetHighMask) |
                                 bit10(counts.vertical_total_register, kVerticalTotalBit10) |
                                 bit10(counts.vertical_display_end_register, kDisplayEndBit10) |
                                 bit10(counts.vertical_retrace_start_register, kRetraceStartBit10) |
                                 kLineCompareBit10));
  setRegister(kWindowControl, WindowControlFor(personality_.windows));
  setRegister(kBankA, 0);
  setRegister(kBankB, 0);
  setRegister(kBankHigh, 0);
  setRegister(kStartHigh, 0);
  // Comes last because each setRegister notifies the core: packed pixels start only once clock,
  // overflow, windows and banks suit the mode.
  setRegister(kModeControl, kPackedPixel);
  return true;
}

void GenericVesaCard::enterStandardMode() {
  // Starts after the ID register so that it keeps its value. Zero clears packed pixels and hands
  // the clock back to Misc Output. The plain set() calls notify nobody; the single registerChanged
  // below covers the whole batch.
  for (uint8_t index = kModeControl; index <= kClockSelect; ++index) registers_.set(index, 0);
  registers_.set(kWindowControl, kWindowControlPowerOn);
  registerChanged(kModeControl);
}

void GenericVesaCard::setWindowBank(VesaWindow window, uint32_t bank) {
  // Higher bits are dropped, so bank 1000h becomes bank 0.
  bank &= kBankRegisterMask;
  const uint8_t high = registers_.value(kBankHigh);
  if (window == VesaWindow::a) {
    registers_.set(kBankA, uint8_t(bank));
    // The two windows share kBankHigh, so each keeps the other's nibble. Bank 123h for window A
    // stores 23h in kBankA and 1 in the low nibble; for window B the 1 goes to the high nibble.
    registers_.set(kBankHigh, uint8_t((high & 0xF0) | (bank >> 8)));
  } else {
    registers_.set(kBankB, uint8_t(bank));
    registers_.set(kBankHigh, uint8_t((high & 0x0F) | ((bank >> 8) << 4)));
  }
  // One notice after both halves are stored, so the core does not see a half-changed bank.
  registerChanged(kBankHigh);
}

uint32_t GenericVesaCard::windowBank(VesaWindow window) const {
  const uint8_t high = registers_.value(kBankHigh);
  if (window == VesaWindow::a) return registers_.value(kBankA) | uint32_t(high & 0x0F) << 8;
  return registers_.value(kBankB) | uint32_t(high >> 4) << 8;
}

bool GenericVesaCard::setDisplayStart(uint32_t byte_offset) {
  // Rounds down to a 4-byte unit, so offset 7 starts at byte 4. Offset 100000h gives address
  // 40000h: both CRTC bytes are 0 and kStartHigh is 4. Offsets from 4 MB up are refused.
  const uint32_t address = byte_offset / kStartUnitBytes;
  if (address >= kStartRegisterLimit || core_ == nullptr) return false;
  core_->setReg(VgaUnit::crtc, vga::kCrStartAddressHigh, uint8_t(address >> 8));
  core_->setReg(VgaUnit::crtc, vga::kCrStartAddressLow, uint8_t(address));
  setRegister(kStartHigh, uint8_t(address >> 16));
  return true;
}

bool GenericVesaCard::setLineOffset(uint32_t bytes) {
  // Rounds up so that a line is never shorter than asked: 1025 bytes take 129 units, or 1032
  // bytes. Zero and anything above 8184 bytes are refused.
  const uint32_t units = (bytes + kOffsetUnitBytes - 1) / kOffsetUnitBytes;
  if (units == 0 || units >= kOffsetRegisterLimit || core_ == nullptr) return false;
  core_->setReg(VgaUnit::crtc, vga::kCrOffset, uint8_t(units));
  // Keeps the vertical bits that programMode stored in the same register. For 2048 bytes the
  // offset is 100h: the CRTC gets 00h and bit 0 is set here.
  setRegister(kOverflow, uint8_t((registers_.value(kOverflow) & ~kOffsetHighMask) | (units >> 8)));
  return true;
}

// The span points at static data, so it stays valid after the call.
std::span<const GenericVesaVariant> GenericVesaVariants() { return kVariants; }

std::unique_ptr<Card> CreateGenericVesaCard(const GenericVesaVariant& variant, uint32_t vram_kb) {
  return std::make_unique<GenericVesaCard>(variant, vram_kb);
}

namespace {
constexpr auto kCards = CatalogueRows<GenericVesaCard, kVariants>();
}  // namespace

std::span<const CardEntry> GenericVesaCards() { return kCards; }

// Builds a card from a caller's own personality instead of a row of kVariants; the personality is
// moved along, not copied.
std::unique_ptr<Card> CreateGenericVesaCard(VesaPersonality personality, uint32_t vram_kb) {
  return std::make_unique<GenericVesaCard>(std::move(personality), vram_kb);
}

}  // namespace vpc
