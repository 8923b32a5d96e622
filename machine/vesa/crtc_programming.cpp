/*
 * Converts a mode's dot and line timing into the values the standard VGA registers hold and loads
 * them. `CountsOf` computes the counts at full width, so that bits beyond the VGA's fields are
 * still there for other users. `LoadPackedModeRegisters` first loads a complete standard mode and
 * then replaces the registers that differ, spreading the upper bits of the vertical counts over
 * the overflow and maximum scan line registers.
 */
#include "machine/vesa/crtc_programming.h"

#include "machine/bios/video_interrupt.h"
#include "machine/vga/vga_registers.h"

namespace vpc {
namespace {

// Horizontal CRTC values count characters and not dots, so 640 dots become 80. The divisions drop
// any remainder.
constexpr uint32_t kCharacterDots = 8;
// Misc Output: colour addressing, RAM enabled, 25.175 MHz crystal, odd/even page high.
constexpr uint8_t kMiscBase = 0x23;
constexpr uint8_t kHorizontalSyncNegative = 0x40;
constexpr uint8_t kVerticalSyncNegative = 0x80;
// GR06: graphics mode with the A0000h/128 KB or the A0000h/64 KB map.
constexpr uint8_t kGraphicsMap128k = 0x01;
constexpr uint8_t kGraphicsMap64k = 0x05;
// CR14 doubleword addressing; CR17 byte mode, wrap, timing enabled.
constexpr uint8_t kUnderlineDoubleword = 0x40;
constexpr uint8_t kModeControlPacked = 0xA3;
// CR11 bit 7 protects CR00-CR07 again, as the BIOS leaves it.
constexpr uint8_t kRetraceEndProtect = 0x80;
// The low eight bits of 3FFh. Bits 8 and 9 go to the overflow and maximum scan line registers, and
// all three have to agree for the split to stay off the screen.
constexpr uint8_t kNoLineCompare = 0xFF;

// Moves one bit of a count to its place in a shared register: Bit(524, 9, 5) is 20h, since 524 is
// 20Ch.
uint8_t Bit(uint32_t value, int bit, int to) { return uint8_t(((value >> bit) & 1) << to); }

// The sync polarities tell the monitor of the period which line count to expect: 350
// lines +/-, 400 lines -/+, 480 lines -/-; 768 lines is -/- in the VESA timing, the others
// +/+.
uint8_t SyncPolarity(uint16_t height) {
  switch (height) {
    case 400: return kHorizontalSyncNegative;
    case 480:
    case 768: return kHorizontalSyncNegative | kVerticalSyncNegative;
    default: return 0;
  }
}

}  // namespace

// For 800 dots by 525 lines in total, 480 lines shown and 640 bytes a line, this gives 100
// characters, a total of 523, a display end of 479 and an offset of 80.
CrtcCounts CountsOf(const VesaModeGeometry& mode) {
  const VesaModeTiming& timing = mode.timing;
  CrtcCounts counts;
  counts.horizontal_total_characters = timing.horizontal_total / kCharacterDots;
  counts.vertical_total_register = timing.vertical_total - 2u;
  counts.vertical_display_end_register = timing.vertical_display - 1u;
  counts.vertical_retrace_start_register = timing.vertical_sync_start;
  counts.vertical_blank_start_register = timing.vertical_display;
  counts.offset_register = mode.line_bytes / 8;
  return counts;
}

void LoadPackedModeRegisters(VgaCore& vga, const VesaModeGeometry& mode, WindowArea area) {
  using namespace vga;
  const VesaModeTiming& timing = mode.timing;
  const CrtcCounts counts = CountsOf(mode);
  // Must come first: it loads a whole register set, which would overwrite the mode's own values if
  // it ran later.
  vga.loadStandardMode(int10::kGraphicsMode);
  vga.setMiscOutput(kMiscBase | SyncPolarity(mode.height));
  vga.setReg(VgaUnit::graphics, kGrMiscellaneous,
             area == WindowArea::a0000_128k ? kGraphicsMap128k : kGraphicsMap64k);

  const uint32_t display_characters = timing.horizontal_display / kCharacterDots;
  // Blanking ends with the last character of the line, 99 for a total of 100.
  const uint32_t blank_end = counts.horizontal_total_characters - 1;
  const uint32_t sync_start = timing.horizontal_sync_start / kCharacterDots;
  const uint32_t sync_end = timing.horizontal_sync_end / kCharacterDots;
  // The register holds the total less five, so 100 characters are written as 95.
  vga.setReg(VgaUnit::crtc, kCrHorizontalTotal, uint8_t(counts.horizontal_total_characters - 5));
  vga.setReg(VgaUnit::crtc, kCrHorizontalDisplayEnd, uint8_t(display_characters - 1));
  vga.setReg(VgaUnit::crtc, 0x02, uint8_t(display_characters));  // horizontal blank start
  // Only the low five bits of the blank end fit here; bit 5 goes to bit 7 of register 05h below. A
  // blank end of 99 (63h) gives 83h here and sets that bit there.
  vga.setReg(VgaUnit::crtc, 0x03, uint8_t(0x80 | (blank_end & 0x1F)));
  vga.setReg(VgaUnit::crtc, 0x04, uint8_t(sync_start));
  vga.setReg(VgaUnit::crtc, 0x05, uint8_t(Bit(blank_end, 5, 7) | (sync_end & 0x1F)));

  const uint32_t total = counts.vertical_total_register;
  const uint32_t display_end = counts.vertical_display_end_register;
  const uint32_t retrace = counts.vertical_retrace_start_register;
  const uint32_t blank = counts.vertical_blank_start_register;
  const uint32_t line_compare = 0x3FF;
  vga.setReg(VgaUnit::crtc, kCrVerticalTotal, uint8_t(total));
  // Collects bits 8 and 9 of the vertical counts. A total of 523, display end 479, retrace start
  // 490 and blank start 480 give 3Eh, with the line compare adding 10h of it.
  vga.setReg(VgaUnit::crtc, kCrOverflow,
             uint8_t(Bit(total, 8, 0) | Bit(display_end, 8, 1) | Bit(retrace, 8, 2) |
                     Bit(blank, 8, 3) | Bit(line_compare, 8, 4) | Bit(total, 9, 5) |
                     Bit(display_end, 9, 6) | Bit(retrace, 9, 7)));
  vga.setReg(VgaUnit::crtc, 0x08, 0x00);  // preset row scan
  // The low five bits stay zero, so each row is one scan line high and no line is doubled.
  vga.setReg(VgaUnit::crtc, kCrMaximumScanLine,
             uint8_t(Bit(line_compare, 9, 6) | Bit(blank, 9, 5)));
  vga.setReg(VgaUnit::crtc, kCrStartAddressHigh, 0x00);
  vga.setReg(VgaUnit::crtc, kCrStartAddressLow, 0x00);
  vga.setReg(VgaUnit::crtc, kCrVerticalRetraceStart, uint8_t(retrace));
  vga.setReg(VgaUnit::crtc, kCrVerticalRetraceEnd,
             uint8_t(kRetraceEndProtect | (timing.vertical_sync_end & 0x0F)));
  vga.setReg(VgaUnit::crtc, kCrVerticalDisplayEnd, uint8_t(display_end));
  // Cut to eight bits: a line of 2048 bytes has the offset 256 and loads 0 here, with the rest in
  // `CountsOf` for the card.
  vga.setReg(VgaUnit::crtc, kCrOffset, uint8_t(counts.offset_register));
  vga.setReg(VgaUnit::crtc, kCrUnderlineLocation, kUnderlineDoubleword);
  vga.setReg(VgaUnit::crtc, 0x15, uint8_t(blank));                       // vertical blank start
  // Eight bits, with no overflow bit elsewhere: 525 lines give 524, stored as 0Ch.
  vga.setReg(VgaUnit::crtc, 0x16, uint8_t(timing.vertical_total - 1u));  // vertical blank end
  vga.setReg(VgaUnit::crtc, kCrModeControl, kModeControlPacked);
  vga.setReg(VgaUnit::crtc, kCrLineCompare, kNoLineCompare);
  // Clears the panning so that the picture starts at the first dot of the line.
  vga.setReg(VgaUnit::attribute, kArHorizontalPanning, 0x00);
}

}  // namespace vpc
