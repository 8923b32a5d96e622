// The bits of the three flag words of GraphicsState, one named constant per bit.
//
// lib_flags is changed by interrupt-time code too (retrace tick, mouse handler), so every
// change is one read-modify-write of the whole word: `gs.lib_flags |= bit` or
// `gs.lib_flags &= ~bit`, never a copy kept across a call that may deliver interrupts.
#pragma once

#include <cstdint>

namespace svga {

// lib_flags: library states and application options.
inline constexpr uint32_t kLibRetraceTimer = 1u << 0;  ///< retrace timer installed
inline constexpr uint32_t kLibTextCached = 1u << 1;    ///< text drawn through the screen cache
inline constexpr uint32_t kLibCacheOn = 1u << 2;       ///< set and cleared with kLibCacheAllocated
inline constexpr uint32_t kLibPageLockFailed = 1u << 3;  ///< a DPMI page lock failed
inline constexpr uint32_t kLibMouseShown = 1u << 4;      ///< mouse cursor shown
inline constexpr uint32_t kLibInitialised = 1u << 8;     ///< InitGraphics succeeded
/// Option: lines leave out their first point.
inline constexpr uint32_t kLibLineSkipFirst = 1u << 9;
/// Retrace tick keeps banks around its hooks.
inline constexpr uint32_t kLibTickSavesBanks = 1u << 11;
inline constexpr uint32_t kLibDrawToImage = 1u << 12;  ///< drawing redirected into a memory image
inline constexpr uint32_t kLibDisplayStartPending = 1u << 13;  ///< display start waits for the tick
inline constexpr uint32_t kLibSplitLinePending = 1u << 14;     ///< split line waits for the tick
inline constexpr uint32_t kLibFixedTimerPeriod = 1u << 15;     ///< retrace too irregular to track
inline constexpr uint32_t kLibInsertMode = 1u << 16;           ///< text entry field inserts
inline constexpr uint32_t kLibRetraceTicked = 1u << 17;   ///< a tick has occurred since cleared
inline constexpr uint32_t kLibCacheAllocated = 1u << 18;  ///< screen cache allocated
inline constexpr uint32_t kLibModeSet = 1u << 19;         ///< a mode was set since InitGraphics
/// Option: prefer the linear framebuffer.
inline constexpr uint32_t kLibUseLinearFramebuffer = 1u << 20;
inline constexpr uint32_t kLibLinearFramebuffer = 1u << 21;  ///< the linear framebuffer is in use
inline constexpr uint32_t kLibSplitScreen = 1u << 22;        ///< a split screen is set
inline constexpr uint32_t kLibSplitNoWait = 1u << 23;  ///< option: split line without retrace wait
inline constexpr uint32_t kLibReportLog = 1u << 24;    ///< option: write the report log
inline constexpr uint32_t kLibReportEcho = 1u << 25;   ///< option: echo log entries, wait for a key
inline constexpr uint32_t kLibConvertInPlace = 1u << 26;    ///< option: PutImageConverted in place
inline constexpr uint32_t kLibReleaseConverted = 1u << 27;  ///< option: release converted copies
/// Option: InitGraphics skips the benchmark.
inline constexpr uint32_t kLibSkipBenchmark = 1u << 28;
/// Option: one bank routine for everything.
inline constexpr uint32_t kLibSafetyBanking = 1u << 29;
inline constexpr uint32_t kLibNoPageLocking = 1u << 30;  ///< option: do not lock pages through DPMI

// card_flags (8 bits): what the card and its BIOS offer.
inline constexpr uint32_t kCardVesa = 0x01;     ///< a VESA BIOS answered 4F00h
inline constexpr uint32_t kCardDac8Bit = 0x02;  ///< DAC switchable to 8 bits (capabilities bit 0)
/// 1A00h answered, or capabilities bit 1 clear.
inline constexpr uint32_t kCardVgaCompatible = 0x04;
inline constexpr uint32_t kCardBiosText = 0x08;           ///< mode attribute bit 2
inline constexpr uint32_t kCardDualBanks = 0x10;          ///< two windows
inline constexpr uint32_t kCardSeparateReadWrite = 0x20;  ///< one read and one write window
inline constexpr uint32_t kCardReversedWindows = 0x40;    ///< window B writes, window A reads
inline constexpr uint32_t kCardLogicalWidth = 0x80;       ///< 4F06h works

// mode_flags (8 bits): what the established mode offers.
inline constexpr uint32_t kModePanning = 0x01;            ///< 4F07h display start supported
inline constexpr uint32_t kModeFpuPresent = 0x02;         ///< a floating-point unit is present
inline constexpr uint32_t kModeFastBanking = 0x04;        ///< protected-mode or chip bank routines
inline constexpr uint32_t kModeLinearFramebuffer = 0x08;  ///< mode attribute bit 7
/// BIOS window description inconsistent.
inline constexpr uint32_t kModeWindowInfoInconsistent = 0x10;

}  // namespace svga
