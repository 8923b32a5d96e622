// The window and banking steps of SetS8Mode, between reading the mode's description and
// setting the mode (windows) and after it (bank routines).
#pragma once

#include <cstdint>

#include "svga/modes/vesa_bios.h"

namespace svga::set_mode_steps {

// The window geometry, the linear framebuffer when it is asked for and offered, and the
// analysis of the two windows' attributes, with their log entries. kSetModeDone, or
// kSetModeNoWindows when the mode has no windowed access and the linear framebuffer is not
// used, or when the windows it describes cannot be used (a granularity or size of 0 or not
// a power of two, a granularity above the size, or a window outside A0000h-BFFFFh).
int32_t SetUpWindows(const vesa_bios::ModeInfo& info);

// How banks are switched: the VESA protected-mode interface when the BIOS offers it (its
// copy in pm_code), else VESA function 4F05h through interrupt 10h; safety banking when it
// is asked for while the mouse cursor runs; nothing to switch with the linear framebuffer.
// Also installs the VESA setDisplayStart and setLogicalWidth and sets max_bank.
void SetUpBankSwitching();

// Unlocks and frees the copy of the protected-mode interface; its entry points become null.
void ReleaseProtectedModeCopy();

}  // namespace svga::set_mode_steps
