// The per-mode services SetS8Mode puts into the routine table: the logical scanline length,
// panning, and keeping the mapped banks around interrupt-time drawing, in their VESA, linear
// framebuffer and 320x200 forms. The standard-VGA CRTC routines are in chips/vga_crtc.h.
#pragma once

#include <cstdint>

namespace svga {

/// setLogicalWidth, VESA: 4F06h BL = 0 with CX = pixels. When the BIOS answers 004Fh, logx =
/// CX, bpr = BX and logy = vram_size / bpr (bpr 0 divides by 1); result 0. Otherwise 1 and
/// nothing changes. The pages and the screen_* copies are not recomputed.
int32_t vesaSetLogicalWidth(int32_t pixels);
/// setLogicalWidth, 320x200: 0 for 320, else 1; nothing changes.
int32_t mcgaSetLogicalWidth(int32_t pixels);

/// setDisplayStart, VESA: (x, y) is brought onto the logical screen (x wraps into 0..logx - 1
/// carrying whole rows into y, y wraps into 0..logy - 1), 4F07h BL = 0 is called with it,
/// then pixel panning = x AND 3 of the x given goes to attribute register 13h. disp_x and
/// disp_y take the values given. 1 (nothing changed) when the BIOS refuses or no logical
/// screen is established; 0 otherwise.
int32_t vesaSetDisplayStart(int32_t x, int32_t y);
/// setDisplayStart, 320x200: does nothing and returns y.
int32_t mcgaSetDisplayStart(int32_t x, int32_t y);

// saveBanks / restoreBanks of banked modes: index 0..9 (1 the mouse cursor, 2 the retrace
// tick); other indexes are ignored. restoreBanks re-selects only a bank that differs, the
// write bank first.
/// saveBanks of banked modes.
void saveBanksBanked(int32_t index);
/// restoreBanks of banked modes.
void restoreBanksBanked(int32_t index);
// The linear framebuffer and the 320x200 mode have no banks to keep.
/// saveBanks without banks: nothing.
void saveBanksNone(int32_t index);
/// restoreBanks without banks: nothing.
void restoreBanksNone(int32_t index);

/// logx = bpr = width and logy = vram_size / width, without touching the hardware. A width
/// of 0 or less changes nothing.
void SetLogicalSize(int32_t width);

}  // namespace svga
