// Bank window tracking: which bank each window shows, which linear offsets of video memory
// that makes reachable, and the operations that move the windows.
//
// Every operation keeps, for the write window and for the read window,
//   w_win_start = w_bank << pow_adr_to_bank,   w_win_end = w_win_start + bank_size
// (likewise r_*), and then calls the active hardware routine (writeBankPtr, readBankPtr,
// bothBankPtr). With one physical window (writeBankPtr == readBankPtr at the time of the
// call) the read fields are held equal to the write fields: moving one moves the other.
//
// While drawing is redirected into a memory image (kLibDrawToImage) every operation does
// nothing at all and returns its argument: the window fields then describe the image.
#pragma once

#include <cstdint>

#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"

namespace svga {

// Select a bank (in units of bank_granularity). Each returns its argument.
/// Maps `bank` for writing.
int32_t setWriteBank(int32_t bank);
/// Maps `bank` for reading.
int32_t setReadBank(int32_t bank);
/// Maps `bank` for reading and writing.
int32_t setBothBanks(int32_t bank);

// Step one granule.
/// Maps the write bank one granule up.
void nextWriteBank();
/// Maps the write bank one granule down.
void prevWriteBank();
/// Maps the read bank one granule up.
void nextReadBank();
/// Maps the read bank one granule down.
void prevReadBank();
/// Steps both banks one granule up, from the read bank.
void nextBothBanks();
/// Steps both banks one granule down, from the read bank.
void prevBothBanks();

// Step one whole window (banks_per_window granules).
/// Moves the write window to the memory right after it.
void nextWriteWindow();
/// Moves the write window to the memory right before it.
void prevWriteWindow();
/// Moves the read window to the memory right after it.
void nextReadWindow();
/// Moves the read window to the memory right before it.
void prevReadWindow();
/// Moves both windows one window further on.
void nextBothWindows();
/// Moves both windows one window back.
void prevBothWindows();

// Make a linear offset writable / readable / both through the same bank. A window whose
// start is negative (a bank stepped below 0) is switched whatever the offset. Each
// returns its argument.
/// Maps the bank holding `offset` for writing, unless the write window holds it already.
int32_t mapWriteAddr(int32_t offset);
/// Maps the bank holding `offset` for reading, unless the read window holds it already.
int32_t mapReadAddr(int32_t offset);
/// Maps the bank holding `offset` for both, unless both windows hold it already.
int32_t mapBothAddr(int32_t offset);

// The tests the drawing kernels make before touching a byte: unsigned, so a window start
// of -1 (no bank mapped) never holds anything.
/// True when the write window holds the linear video-memory offset.
inline bool WriteWindowHolds(int32_t offset) {
  return static_cast<uint32_t>(gs.w_win_start) <= static_cast<uint32_t>(offset) &&
         static_cast<uint32_t>(offset) < static_cast<uint32_t>(gs.w_win_end);
}
/// True when the read window holds the linear video-memory offset.
inline bool ReadWindowHolds(int32_t offset) {
  return static_cast<uint32_t>(gs.r_win_start) <= static_cast<uint32_t>(offset) &&
         static_cast<uint32_t>(offset) < static_cast<uint32_t>(gs.r_win_end);
}

/// True while drawing goes into a memory image: the windows cannot move, so a kernel that
/// reaches a window end has reached the end of the image.
inline bool WindowsFixed() { return (gs.lib_flags & kLibDrawToImage) != 0; }

/// The bank that holds a linear offset (arithmetic shift).
inline int32_t BankOfOffset(int32_t offset) { return offset >> gs.pow_adr_to_bank; }

}  // namespace svga
