// SetBankingMethod: programs the detected chip's own bank switching after a mode is set
// and makes the chip's bank routines the active ones.
#pragma once

#include <cstdint>

namespace svga {

// `method` bits, as the test program's banking question answers them.
inline constexpr int32_t kMethodAttempt64KBit = 0x01;  ///< "Attempt 64kb banks"
inline constexpr int32_t kMethodSimplestBit = 0x02;    ///< "Simplest possible"

/// Runs chipSetup for the requested method, then derives the bank geometry (bank_mask,
/// banks_per_window, pow_adr_to_bank, max_bank from total_vram), installs chipWriteBank,
/// chipReadBank and chipBothBanks as writeBankPtr, readBankPtr and bothBankPtr (when the
/// probe asked for the chip's own routines and the set-up provided them; otherwise the
/// active routines stay), selects bank 0 through bothBankPtr, starts both windows at 0,
/// sets the screen cache page to the window, and merges ChipFlags into the flag words:
/// the window bits into card_flags (replacing what the VESA layout said when the chip's
/// routines were installed), 04h into mode_flags, bytes 2 and 3 into chip_capabilities and
/// chip_method_requests. w_bank and r_bank become 0, the bank the windows now show.
/// 1 when there is no chipSetup (nothing changes), else 0.
int32_t SetBankingMethod(int32_t method);

}  // namespace svga
