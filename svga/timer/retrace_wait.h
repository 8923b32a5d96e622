// Waiting for the display: the vertical retrace as input status 1 shows it (port 3DAh bit
// 3, bit 0 while the display is not active), the tick form that waits for the retrace
// timer instead, and the display start written so that it takes effect at the next
// retrace.
#pragma once

#include <cstdint>

namespace svga {

// Input status 1 of the colour addressing the 256-colour modes use.
/// Input status 1 at 3DAh.
inline constexpr uint16_t kInputStatus1Port = 0x3DA;
inline constexpr uint8_t kStatusDisplayInactive = 0x01;  ///< bit 0: blanked or retracing
inline constexpr uint8_t kStatusVerticalRetrace = 0x08;  ///< bit 3

/// Every wait at the status port gives up after this many reads, so a display that never
/// retraces (no mode, a broken CRTC programming) cannot hang the program or the tick. A
/// frame takes well under this many reads at any bus speed.
inline constexpr int32_t kRetraceWaitPasses = 1000000;

/// The start of the next vertical retrace: wait while bit 3 is set, then until it is set.
void WaitRetracePoll();
/// The end of a vertical retrace: wait until bit 3 is set, then while it is set.
void WaitRetraceEndPoll();
/// With the retrace timer installed: clears lib_flags bit 17 and waits until a tick sets it
/// again. Otherwise returns at once. While interrupts are disabled no tick can come, so it
/// waits for the retrace by polling instead; and a tick that stays away for several frames
/// ends the wait too.
void WaitRetraceTick();
/// The routine-table entry waitRetrace, or, before a mode has installed one, the form that
/// fits the timer's state.
void WaitRetrace();

// Reads input status 1 until all of `bits` are set (StatusBits::set) or all clear
// (StatusBits::clear), at most kRetraceWaitPasses times. Returns the reads that found the
// condition not yet met: 0 when it held at once.
/// Which state of the status bits WaitForStatus waits for.
enum class StatusBits { set, clear };
/// Reads input status 1 until the bits are as asked, at most kRetraceWaitPasses times.
int32_t WaitForStatus(uint8_t bits, StatusBits until);

/// Display start as a byte offset, applied at the next retrace: waits until the display is
/// active (bit 0 clear), writes CRTC 0Dh = bits 2..9 and 0Ch = bits 10..17 with interrupts
/// disabled, waits for the retrace (the reads are added to spin_count), then sets the pixel
/// panning (attribute register 13h) to 2 x (offset AND 3): half pixels of the 256-colour
/// modes. The interrupt flag is as it was on entry afterwards.
void SetDisplayStartNow(int32_t offset);

}  // namespace svga
