#include "svga/modes/mode_services.h"

#include "svga/banking/bank_tracking.h"
#include "svga/chips/vga_crtc.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/modes/vesa_bios.h"
#include "svga/platform/ports.h"

namespace svga {
namespace {

namespace vb = vesa_bios;

constexpr int32_t kMcgaWidth = 320;

bool SlotInRange(int32_t index) { return index >= 0 && index < kSavedBankSlots; }

// The floor quotient and remainder, so that negative positions wrap the way repeated
// adding of the divisor does.
int64_t FloorDivide(int64_t value, int64_t divisor) {
  // Division in C++ truncates toward zero: -1 / 640 gives 0 with remainder -1, and the correction
  // makes it -1.
  int64_t quotient = value / divisor;
  if (value % divisor != 0 && (value < 0) != (divisor < 0)) --quotient;
  return quotient;
}

}  // namespace

int32_t vesaSetLogicalWidth(int32_t pixels) {
  RealModeRegs regs;
  regs.ax = vb::kLogicalScanline;
  regs.bx = 0;
  regs.cx = static_cast<uint16_t>(pixels);
  if (vb::Call(regs) != vb::kAnswerOk) return 1;
  gs.logx = regs.cx;
  gs.bpr = regs.bx;
  gs.logy = gs.vram_size / (gs.bpr != 0 ? gs.bpr : 1);
  return 0;
}

int32_t mcgaSetLogicalWidth(int32_t pixels) { return pixels == kMcgaWidth ? 0 : 1; }

int32_t vesaSetDisplayStart(int32_t x, int32_t y) {
  if (gs.logx <= 0 || gs.logy <= 0) return 1;
  // On a 640 x 480 logical screen, (-1, 0) gives rows -1 and column 639; row -1 then wraps to 479.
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
  if (gs.w_bank != gs.saved_w_bank[index]) setWriteBank(gs.saved_w_bank[index]);
  if (gs.r_bank != gs.saved_r_bank[index]) setReadBank(gs.saved_r_bank[index]);
}

void saveBanksNone(int32_t) {}
void restoreBanksNone(int32_t) {}

void SetLogicalSize(int32_t width) {
  if (width <= 0) return;
  // One value serves as both pixels and bytes per row, which fits one byte per pixel.
  gs.logx = gs.bpr = width;
  gs.logy = gs.vram_size / width;
}

}  // namespace svga
