/*
 * Carries out the mode set, display start and line length in CRTC registers and leaves the
 * extension bits to the derived chip's virtuals. A mode set turns the packed mode on first, since
 * that may change the unit the line length is counted in, and turns it off again if the line does
 * not fit. The clock is picked last, once nothing can fail.
 */
#include "machine/cards/packed_mode_card.h"

#include "machine/cards/crystal_clocks.h"
#include "machine/vga/vga_core.h"
#include "machine/vga/vga_registers.h"

namespace vpc {
namespace {

constexpr uint32_t kOffsetRegisterLimit = 1u << 8;

// The frequencies the clock chips of these boards offered.
constexpr uint32_t kClocksHz[] = {25175000, 28322000, 36000000, 40000000,
                                  44900000, 50350000, 65000000, 75000000};

}  // namespace

// Doubleword mode wins over word mode, so it is tested first.
uint32_t CrtcUnitBytes(const VgaCore& core) {
  if (core.reg(VgaUnit::crtc, vga::kCrUnderlineLocation) & vga::kDoublewordMode) return 4;
  if (!(core.reg(VgaUnit::crtc, vga::kCrModeControl) & vga::kByteMode)) return 2;
  return 1;
}

// A chip that answers 0 defers to the CRTC. Without a core the result stays 0, so setDisplayStart
// checks core_ before it divides.
uint32_t PackedModeCard::startBytesPerCount() const {
  const uint32_t unit = startUnitBytes();
  return unit != 0 || core_ == nullptr ? unit : CrtcUnitBytes(*core_);
}

std::span<const uint32_t> PackedModeCard::clocksHz() const { return kClocksHz; }

DisplayExtensions PackedModeCard::displayExtensions() const {
  DisplayExtensions extensions;
  extensions.packed_pixel_8bpp = packedMode();
  if (extensions.packed_pixel_8bpp) extensions.dot_clock_hz = packedClockHz();
  if (core_ == nullptr) return extensions;
  extensions.start_address_high = startHigh() << 16;
  extensions.start_unit_bytes = startUnitBytes();
  return extensions;
}

bool PackedModeCard::programMode(const VesaModeGeometry& mode) {
  if (mode.bits_per_pixel != 8 || core_ == nullptr) return false;
  enterPackedMode();
  // CR13 counts two address units: 640 bytes are 80 counts in doubleword mode but 320 in byte
  // mode, past the 255 it holds.
  const uint32_t line_unit = 2 * CrtcUnitBytes(*core_);
  if (mode.line_bytes % line_unit != 0 || !setLineOffset(mode.line_bytes)) {
    leavePackedMode();
    return false;
  }
  selectClock(mode.timing.dot_clock_hz);
  return true;
}

void PackedModeCard::selectClock(uint32_t dot_clock_hz) {
  const std::span<const uint32_t> clocks = clocksHz();
  packed_clock_hz_ = clocks[NearestClockIndex(clocks, dot_clock_hz)];
}

void PackedModeCard::enterStandardMode() { leavePackedMode(); }

// With 4-byte units and two extension bits, offset 80000h is address 20000h: CR0C and CR0D get 0,
// the extension bits 2. A remainder below one unit is dropped.
bool PackedModeCard::setDisplayStart(uint32_t byte_offset) {
  if (core_ == nullptr) return false;
  const uint32_t address = byte_offset / startBytesPerCount();
  if (address >> (16 + startHighBits()) != 0) return false;
  core_->setReg(VgaUnit::crtc, vga::kCrStartAddressHigh, uint8_t(address >> 8));
  core_->setReg(VgaUnit::crtc, vga::kCrStartAddressLow, uint8_t(address));
  setStartHigh(address >> 16);
  return true;
}

// Rounds up, so a line is at least as long as asked; programMode tests for an exact fit
// beforehand.
bool PackedModeCard::setLineOffset(uint32_t bytes) {
  if (core_ == nullptr) return false;
  const uint32_t line_unit = 2 * CrtcUnitBytes(*core_);
  const uint32_t units = (bytes + line_unit - 1) / line_unit;
  if (units == 0 || units >= kOffsetRegisterLimit) return false;
  core_->setReg(VgaUnit::crtc, vga::kCrOffset, uint8_t(units));
  return true;
}

void CrystalPackedModeCard::selectClock(uint32_t dot_clock_hz) {
  if (core_ != nullptr) SelectCrystal(*core_, dot_clock_hz);
}

uint32_t CrystalPackedModeCard::packedClockHz() const {
  return core_ != nullptr ? SelectedCrystalHz(*core_) : 0;
}

}  // namespace vpc
