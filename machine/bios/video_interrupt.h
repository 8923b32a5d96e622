// Interrupt 10h as the machine's video BIOS and its VESA BIOS extension answer it: the
// function numbers, flags and answers both sides of the call agree on. The library keeps
// the caller's side of the same numbers in svga/platform/video_interrupt.h (neither side
// may include the other's headers); tests of the machine use these.
#pragma once

#include <cstdint>

namespace vpc {

namespace int10 {

inline constexpr uint8_t kInterrupt = 0x10;
// AH = 00h (set mode): AL bit 7 keeps video memory; the BIOS keeps it in 40:87h bit 7.
inline constexpr uint8_t kKeepMemory = 0x80;
inline constexpr uint8_t kTextMode = 0x03;
inline constexpr uint8_t kGraphicsMode = 0x13;
// 40:89h bit 3: the mode set leaves the palette alone.
inline constexpr uint8_t kNoDefaultPalette = 0x08;
// AH of every VESA BIOS function.
inline constexpr uint8_t kVesaFunctions = 0x4F;

}  // namespace int10

namespace vbe {

// AL after a function the BIOS has; AH is the status.
inline constexpr uint8_t kSupported = 0x4F;
inline constexpr uint16_t kOk = 0x004F;
inline constexpr uint16_t kFailed = 0x014F;
inline constexpr uint16_t kNotSupported = 0x024F;   // VBE 2.0
inline constexpr uint16_t kInvalidInMode = 0x034F;  // VBE 2.0

inline constexpr uint16_t kControllerInfo = 0x4F00;
inline constexpr uint16_t kModeInfo = 0x4F01;
inline constexpr uint16_t kSetMode = 0x4F02;
inline constexpr uint16_t kCurrentMode = 0x4F03;
inline constexpr uint16_t kWindowControl = 0x4F05;
inline constexpr uint16_t kLogicalScanline = 0x4F06;
inline constexpr uint16_t kDisplayStart = 0x4F07;
inline constexpr uint16_t kDacWidth = 0x4F08;
inline constexpr uint16_t kPaletteData = 0x4F09;
inline constexpr uint16_t kProtectedModeInterface = 0x4F0A;

// BCD versions of the controller information block.
inline constexpr uint16_t kVersion12 = 0x0102;
inline constexpr uint16_t kVersion20 = 0x0200;

// 4F02h BX bits.
inline constexpr uint16_t kKeepMemory = 0x8000;
inline constexpr uint16_t kLinearFramebuffer = 0x4000;

}  // namespace vbe

}  // namespace vpc
