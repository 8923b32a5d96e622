// InitGraphics: the library's start-up. It allocates the DOS transfer buffer every VESA
// call uses, asks the VGA and VESA BIOS what is there, builds the mode tables and the math
// tables, times the machine, remembers the video mode it found and locks what interrupt
// handlers touch. With the report log on, every step is described in it.
#pragma once

#include <cstdint>

namespace svga {

// InitGraphics results.
inline constexpr int32_t kInitDone = 0;         ///< the library is ready
inline constexpr int32_t kInitAlreadyDone = 1;  ///< InitGraphics ran already; nothing changes
inline constexpr int32_t kInitNoDosMemory = 2;  ///< no conventional memory for the transfer buffer
inline constexpr int32_t kInitNoModeList = 4;   ///< no memory for the VESA mode list

// GetModeInfo results.
/// The mode is there and usable; the outputs hold its size and depth.
inline constexpr int32_t kModeInfoUsable = 0;
/// No VESA BIOS, no transfer buffer, or 4F01h failed.
inline constexpr int32_t kModeInfoNoAnswer = 1;
inline constexpr int32_t kModeInfoNotUsable = 2;  ///< outputs set to 0

/// Bytes of the conventional-memory transfer buffer for BIOS calls.
inline constexpr int32_t kTransferBufferBytes = 4096;
/// VESA mode numbers kept from the 4F00h list at most.
inline constexpr int32_t kModeListEntries = 256;
/// Characters kept of each VESA OEM text.
inline constexpr int32_t kOemTextChars = 63;

/// Starts the library: the transfer buffer, the VGA and VESA BIOS facts, the mode and math tables.
int32_t InitGraphics();

/// 4F01h for `mode`; usable means attributes bits 0, 3 and 4 and at least 8 bits per pixel.
/// The outputs (null ones are skipped) get the resolution and depth when usable, 0 when
/// not, and are left alone when the BIOS did not answer. The block stays in the transfer
/// buffer for the caller.
int32_t GetModeInfo(int32_t mode, int32_t* width, int32_t* height, int32_t* bits);

/// 4F03h: the current mode with bit 15 cleared; -1 without a VESA BIOS or when the BIOS
/// does not answer.
int32_t GetCurrentMode();

/// The OEM string, product and vendor names, to standard output.
void PrintOemInfo();

}  // namespace svga
