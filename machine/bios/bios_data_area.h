// Offsets of the BIOS data area (segment 40h) fields the machine keeps, as linear
// addresses.
#pragma once

#include <cstdint>

namespace vpc::bda {

inline constexpr uint32_t kSegment = 0x40;
inline constexpr uint32_t kBase = 0x400;

inline constexpr uint32_t kEquipment = 0x410;            // word
inline constexpr uint32_t kMemorySizeKb = 0x413;         // word
inline constexpr uint32_t kShiftFlags = 0x417;           // byte
inline constexpr uint32_t kKeyboardHead = 0x41A;         // word, offset in segment 40h
inline constexpr uint32_t kKeyboardTail = 0x41C;         // word, offset in segment 40h
inline constexpr uint32_t kKeyboardBuffer = 0x41E;       // 16 words up to 43Dh
inline constexpr uint32_t kVideoMode = 0x449;            // byte
inline constexpr uint32_t kVideoColumns = 0x44A;         // word
inline constexpr uint32_t kVideoPageSize = 0x44C;        // word, bytes
inline constexpr uint32_t kVideoPageOffset = 0x44E;      // word
inline constexpr uint32_t kCursorPositions = 0x450;      // 8 words, row:column per page
inline constexpr uint32_t kCursorShape = 0x460;          // word
inline constexpr uint32_t kActivePage = 0x462;           // byte
inline constexpr uint32_t kCrtcPort = 0x463;             // word
inline constexpr uint32_t kModeControl = 0x465;          // byte, CGA mode-select value
inline constexpr uint32_t kCgaPalette = 0x466;           // byte
inline constexpr uint32_t kTimerTicks = 0x46C;           // dword
inline constexpr uint32_t kTimerRollover = 0x470;        // byte
inline constexpr uint32_t kKeyboardBufferStart = 0x480;  // word, offset in segment 40h
inline constexpr uint32_t kKeyboardBufferEnd = 0x482;    // word, offset in segment 40h
inline constexpr uint32_t kVideoRows = 0x484;            // byte, rows - 1
inline constexpr uint32_t kCharacterHeight = 0x485;      // word, scan lines
inline constexpr uint32_t kVideoControl = 0x487;         // byte, bit 7: memory not cleared
inline constexpr uint32_t kVideoSwitches = 0x488;        // byte
inline constexpr uint32_t kVgaOptions = 0x489;           // byte, bit 3: no default palette

// The keyboard buffer as offsets within segment 40h.
inline constexpr uint16_t kKeyboardBufferStartOffset = 0x1E;
inline constexpr uint16_t kKeyboardBufferEndOffset = 0x3E;

// Ticks of the 18.2 Hz BIOS clock in 24 hours.
inline constexpr uint32_t kTicksPerDay = 0x1800B0;

}  // namespace vpc::bda
