/*
 * Changes the logical screen width and display start and saves and restores bank positions,
 * through the VESA BIOS or direct VGA register writes. The vesa routines return 0 on success and
 * update gs only after the BIOS accepts the call. vesaSetDisplayStart relies on logx and logy
 * being set beforehand. The crtc routines write registers only and leave gs alone.
 */
#include "display/mode_services.h"

#include "banking/bank_tracking.h"
#include "core/flags.h"
#include "core/graphics_state.h"
#include "display/vesa_bios.h"
#include "platform/ports.h"

namespace svga {
namespace {

namespace vb = vesa_bios;

constexpr uint16_t kCrtcIndexPort = 0x3D4;
constexpr uint16_t kInputStatusPort = 0x3DA;
constexpr uint16_t kAttributePort = 0x3C0;
constexpr uint8_t kPanningRegisterScreenOn = 0x33;
constexpr uint8_t kCrtcStartHigh = 0x0C;
constexpr uint8_t kCrtcStartLow = 0x0D;
constexpr uint8_t kCrtcOffset = 0x13;
constexpr int32_t kMcgaWidth = 320;

bool SlotInRange(int32_t index) { return index >= 0 && index < kSavedBankSlots; }

void WriteCrtc(uint8_t index, uint32_t value) {
  // One word write fills the index port and the data port after it; value is cut to 8 bits.
  OutWord(kCrtcIndexPort, static_cast<uint16_t>(index | ((value & 0xFF) << 8)));
}

// The floor quotient and remainder, so that negative positions wrap the way repeated
// adding of the divisor does.
int64_t FloorDivide(int64_t value, int64_t divisor) {
  // Division truncates toward zero, so -1 / 640 gives 0; the correction makes it -1.
  int64_t quotient = value / divisor;
  if (value % divisor != 0 && (value < 0) != (divisor < 0)) --quotient;
  return quotient;
}

}  // namespace

// The status read makes the attribute port take the next write as an index, so it must come first.
void WritePixelPanning(uint8_t panning) {
  (void)InByte(kInputStatusPort);
  OutByte(kAttributePort, kPanningRegisterScreenOn);
  OutByte(kAttributePort, panning);
}

int32_t vesaSetLogicalWidth(int32_t pixels) {
  RealModeRegs regs;
  regs.ax = vb::kLogicalScanline;
  regs.bx = 0;
  regs.cx = static_cast<uint16_t>(pixels);
  if (vb::Call(regs) != vb::kAnswerOk) return 1;
  // The BIOS may grant another width than asked for, so its answer is kept.
  gs.logx = regs.cx;
  gs.bpr = regs.bx;
  gs.logy = gs.vram_size / (gs.bpr != 0 ? gs.bpr : 1);
  return 0;
}

int32_t mcgaSetLogicalWidth(int32_t pixels) { return pixels == kMcgaWidth ? 0 : 1; }

int32_t vesaSetDisplayStart(int32_t x, int32_t y) {
  if (gs.logx <= 0 || gs.logy <= 0) return 1;
  // With logx 640 and logy 480, (-1, 0) becomes column 639 of row 479.
  const int64_t rows = FloorDivide(x, gs.logx);
  const int64_t column = int64_t{x} - rows * gs.logx;
  const int64_t row_unwrapped = int64_t{y} + rows;
  const int64_t row = row_unwrapped - FloorDivide(row_unwrapped, gs.logy) * gs.logy;

  RealModeRegs regs;
  regs.ax = vb::kDisplayStart;
  regs.bx = 0;
  regs.cx = static_cast<uint16_t>(column);
  regs.dx = static_cast<uint16_t>(row);
  if (vb::Call(regs) != vb::kAnswerOk) return 1;
  WritePixelPanning(static_cast<uint8_t>(x & 3));
  // The position is kept as requested, before wrapping.
  gs.disp_x = x;
  gs.disp_y = y;
  return 0;
}

int32_t mcgaSetDisplayStart(int32_t, int32_t y) { return y; }

void saveBanksBanked(int32_t index) {
  if (!SlotInRange(index)) return;
  gs.saved_w_bank[index] = gs.w_bank;
  gs.saved_r_bank[index] = gs.r_bank;
}

void restoreBanksBanked(int32_t index) {
  if (!SlotInRange(index)) return;
  // A bank already in place is not set again.
  if (gs.w_bank != gs.saved_w_bank[index]) setWriteBank(gs.saved_w_bank[index]);
  if (gs.r_bank != gs.saved_r_bank[index]) setReadBank(gs.saved_r_bank[index]);
}

void saveBanksNone(int32_t) {}
void restoreBanksNone(int32_t) {}

void SetLogicalSize(int32_t width) {
  if (width <= 0) return;
  gs.logx = gs.bpr = width;
  gs.logy = gs.vram_size / width;
}

void crtcOffsetK8(uint32_t width) { WriteCrtc(kCrtcOffset, width / 8); }

void crtcOffsetK4(uint32_t width) { WriteCrtc(kCrtcOffset, width / 4); }

// Splits 19 bits into 8 high, 8 low and 3 panning bits: 0x12345 gives 0x24, 0x68 and 5.
void crtcStart19(uint32_t offset) {
  WriteCrtc(kCrtcStartHigh, offset >> 11);
  WriteCrtc(kCrtcStartLow, offset >> 3);
  WritePixelPanning(static_cast<uint8_t>(offset & 7));
}

// With two panning bits, 0x12345 gives 0x48, 0xD1 and 1.
void crtcStart18(uint32_t offset) {
  WriteCrtc(kCrtcStartHigh, offset >> 10);
  WriteCrtc(kCrtcStartLow, offset >> 2);
  WritePixelPanning(static_cast<uint8_t>(offset & 3));
}

}  // namespace svga
