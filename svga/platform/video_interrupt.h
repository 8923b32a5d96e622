// Interrupt 10h as the library calls it: the video BIOS functions and the numbers of the
// VESA BIOS extension (function numbers, flags, answers) that the chip code, the banking
// routines and the mode setting share. The virtual PC keeps the BIOS's side of the same
// numbers in machine/bios/video_interrupt.h; neither side may include the other's headers.
#pragma once

#include <cstdint>

namespace svga {

inline constexpr int kVideoInterrupt = 0x10;
inline constexpr uint16_t kSetTextMode = 0x0003;  // AH = 00h, AL = mode 03h

namespace vesa_bios {

inline constexpr uint16_t kAnswerOk = 0x004F;        // AX after a call that worked
inline constexpr uint8_t kFunctionSupported = 0x4F;  // AL when the function exists

inline constexpr uint16_t kControllerInfo = 0x4F00;
inline constexpr uint16_t kModeInfo = 0x4F01;
inline constexpr uint16_t kSetMode = 0x4F02;
inline constexpr uint16_t kCurrentMode = 0x4F03;
inline constexpr uint16_t kSetWindow = 0x4F05;
inline constexpr uint16_t kLogicalScanline = 0x4F06;
inline constexpr uint16_t kDisplayStart = 0x4F07;
inline constexpr uint16_t kProtectedModeInterface = 0x4F0A;

// BCD version of the controller information block from which the VBE 2.0 functions exist.
inline constexpr int32_t kVersion20 = 0x0200;

// 4F02h BX bits.
inline constexpr uint16_t kKeepVideoMemory = 0x8000;
inline constexpr uint16_t kUseLinearFramebuffer = 0x4000;

}  // namespace vesa_bios
}  // namespace svga
