// The bank-switch routines SetS8Mode installs as writeBankPtr, readBankPtr and bothBankPtr
// when the VESA BIOS switches the banks: through the copy of the protected-mode interface
// (4F0Ah) when it is in use, otherwise VESA function 4F05h through interrupt 10h. Each
// takes a bank number in units of the window granularity and does nothing for a bank below
// 0 or above max_bank.
#pragma once

#include <cstdint>

namespace svga {

// VESA window numbers of function 4F05h (BL).
inline constexpr uint16_t kVesaWindowA = 0;  ///< window A
inline constexpr uint16_t kVesaWindowB = 1;  ///< window B

// Through pm_set_window with BX = window, DX = bank, AX = 0. A machine that refuses the
// copied code (it does not recognise it) does not cost the switch: the routine makes the
// 4F05h routines stand in for the protected-mode ones from then on (all three pointers,
// mode_flags 04h cleared) and switches through interrupt 10h.
/// Maps `bank` into window A.
void vesaWindowA(int32_t bank);
void vesaWindowB(int32_t bank);   ///< byte 2, bits 0-2: what some probes set
void vesaWindowAB(int32_t bank);  ///< byte 2, bits 0-3: what most probes set

/// One set-window call through pm_set_window. False when there is no copy or the machine
/// refuses it.
bool SetWindowProtectedMode(uint16_t window, int32_t bank);
/// 4F05h BH = 1: the bank the BIOS reports for `window`. False when it does not answer 004Fh.
bool ReadWindowBank(uint16_t window, int32_t& bank);
/// Puts the 4F05h routine in place of each protected-mode one among writeBankPtr,
/// readBankPtr and bothBankPtr and clears mode_flags 04h.
void UseRealModeWindowRoutines();

// Through interrupt 10h; the interrupt flag is kept across the BIOS call.
/// Maps `bank` into window A.
void intWindowA(int32_t bank);
/// Maps `bank` into window B.
void intWindowB(int32_t bank);
/// Maps `bank` into both windows.
void intWindowAB(int32_t bank);

/// The linear framebuffer and the 320x200 mode have no banks.
void dummyBank(int32_t bank);

}  // namespace svga
