// The standard VGA register files as data: how many registers each unit implements, the
// bits each register keeps, and names for the registers and bits the core and the renderer
// read. A write is `file[index] = value & kWriteMask[index]`; indexes past the count have
// no register behind them.
#pragma once

#include <array>
#include <cstdint>

namespace vpc::vga {

// Sequencer (3C4h/3C5h).
inline constexpr int kSequencerCount = 5;
inline constexpr uint8_t kSrReset = 0x00;
inline constexpr uint8_t kSrClockingMode = 0x01;
inline constexpr uint8_t kSrMapMask = 0x02;
inline constexpr uint8_t kSrCharacterMap = 0x03;
inline constexpr uint8_t kSrMemoryMode = 0x04;
inline constexpr std::array<uint8_t, kSequencerCount> kSequencerWriteMask = {0x03, 0x3D, 0x0F, 0x3F,
                                                                             0x0E};

// SR01 bits.
inline constexpr uint8_t kEightDotCharacters = 0x01;
inline constexpr uint8_t kDotClockHalved = 0x08;
inline constexpr uint8_t kScreenOff = 0x20;
// SR04 bit 2 turns odd/even addressing off (sequential planes); bit 3 is chain-4.
inline constexpr uint8_t kSequentialAccess = 0x04;
inline constexpr uint8_t kChain4 = 0x08;

// Graphics controller (3CEh/3CFh).
inline constexpr int kGraphicsCount = 9;
inline constexpr uint8_t kGrReadMapSelect = 0x04;
inline constexpr uint8_t kGrMode = 0x05;
inline constexpr uint8_t kGrMiscellaneous = 0x06;
inline constexpr std::array<uint8_t, kGraphicsCount> kGraphicsWriteMask = {
    0x0F, 0x0F, 0x0F, 0x1F, 0x03, 0x7B, 0x0F, 0x0F, 0xFF};
// GR05 bit 3 read mode 1 (colour compare), bit 4 odd/even addressing.
inline constexpr uint8_t kReadMode1 = 0x08;
inline constexpr uint8_t kGraphicsOddEven = 0x10;
// GR05 bit 6: the shift registers hand out whole bytes (256-colour mode).
inline constexpr uint8_t kShift256 = 0x40;

// CRT controller (3D4h/3D5h or 3B4h/3B5h).
inline constexpr int kCrtcCount = 25;
inline constexpr uint8_t kCrHorizontalTotal = 0x00;
inline constexpr uint8_t kCrHorizontalDisplayEnd = 0x01;
inline constexpr uint8_t kCrVerticalTotal = 0x06;
inline constexpr uint8_t kCrOverflow = 0x07;
inline constexpr uint8_t kCrMaximumScanLine = 0x09;
inline constexpr uint8_t kCrCursorStart = 0x0A;
inline constexpr uint8_t kCrCursorEnd = 0x0B;
inline constexpr uint8_t kCrStartAddressHigh = 0x0C;
inline constexpr uint8_t kCrStartAddressLow = 0x0D;
inline constexpr uint8_t kCrCursorLocationHigh = 0x0E;
inline constexpr uint8_t kCrCursorLocationLow = 0x0F;
inline constexpr uint8_t kCrVerticalRetraceStart = 0x10;
inline constexpr uint8_t kCrVerticalRetraceEnd = 0x11;
inline constexpr uint8_t kCrVerticalDisplayEnd = 0x12;
inline constexpr uint8_t kCrOffset = 0x13;
inline constexpr uint8_t kCrUnderlineLocation = 0x14;
inline constexpr uint8_t kCrModeControl = 0x17;
inline constexpr uint8_t kCrLineCompare = 0x18;
inline constexpr std::array<uint8_t, kCrtcCount> kCrtcWriteMask = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // CR00-CR07
    0x7F, 0xFF, 0x3F, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF,  // CR08-CR0F
    0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xEF,  // CR10-CR17
    0xFF};                                           // CR18
// CR11 bit 7 write-protects CR00-CR07; CR07 bit 4 (line compare bit 8) stays writable.
inline constexpr uint8_t kProtectTiming = 0x80;
inline constexpr uint8_t kLastProtectedCrtc = 0x07;
inline constexpr uint8_t kLineCompareBit8 = 0x10;
// CR14 bit 6 doubleword addressing; CR17 bit 6 byte (set) or word (clear) addressing.
inline constexpr uint8_t kDoublewordMode = 0x40;
inline constexpr uint8_t kByteMode = 0x40;
// CR0A bit 5 turns the text cursor off.
inline constexpr uint8_t kCursorOff = 0x20;
// CR09 bit 7 doubles every scan line; bit 6 is line compare bit 9.
inline constexpr uint8_t kScanDoubling = 0x80;
inline constexpr uint8_t kLineCompareBit9 = 0x40;

// Attribute controller (3C0h/3C1h).
inline constexpr int kAttributeCount = 21;
inline constexpr uint8_t kArModeControl = 0x10;
inline constexpr uint8_t kArOverscanColour = 0x11;
inline constexpr uint8_t kArColourPlaneEnable = 0x12;
inline constexpr uint8_t kArHorizontalPanning = 0x13;
inline constexpr uint8_t kArColourSelect = 0x14;
inline constexpr std::array<uint8_t, kAttributeCount> kAttributeWriteMask = {
    0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F,  // AR00-AR07 palette
    0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F,  // AR08-AR0F palette
    0xEF, 0xFF, 0x3F, 0x0F, 0x0F};                   // AR10-AR14
// The attribute index byte: bit 5 hands the palette to the display (clear: screen blank).
inline constexpr uint8_t kPaletteAddressSource = 0x20;
// AR10 bits.
inline constexpr uint8_t kGraphicsMode = 0x01;
inline constexpr uint8_t kLineGraphics = 0x04;
inline constexpr uint8_t kBlinkEnable = 0x08;
inline constexpr uint8_t kPanningCompatibility = 0x20;
inline constexpr uint8_t kEightBitColour = 0x40;
inline constexpr uint8_t kPaletteBits54Select = 0x80;

// Miscellaneous Output bits.
inline constexpr uint8_t kColourAddressing = 0x01;
inline constexpr uint8_t kRamEnable = 0x02;
inline constexpr uint8_t kClockSelectMask = 0x0C;
// Bit 4 is not implemented on the VGA and reads back 0.
inline constexpr uint8_t kMiscWriteMask = 0xEF;

// Input status 1 bits.
inline constexpr uint8_t kDisplayDisabled = 0x01;
inline constexpr uint8_t kVerticalRetrace = 0x08;
// Input status 0: the monitor sense comparator reports a colour display.
inline constexpr uint8_t kSwitchSense = 0x10;

// Feature control keeps FC0, FC1 and the vertical sync select bit.
inline constexpr uint8_t kFeatureControlMask = 0x0B;

}  // namespace vpc::vga
