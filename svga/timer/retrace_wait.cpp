#include "svga/timer/retrace_wait.h"

#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/platform/interrupts.h"
#include "svga/platform/ports.h"

namespace svga {
namespace {

// WaitRetraceTick gives up when this many retraces pass without a tick: the timer's
// interrupt has stopped (masked, or its vector taken over), and waiting longer would hang.
constexpr int32_t kRetracesWithoutTick = 4;

constexpr uint16_t kCrtcIndex = 0x3D4;
constexpr uint16_t kCrtcData = 0x3D5;
constexpr uint16_t kAttributeIndexAndData = 0x3C0;
constexpr uint8_t kCrtcStartHigh = 0x0C;
constexpr uint8_t kCrtcStartLow = 0x0D;
// Attribute register 13h (horizontal pixel panning) with the palette address source bit,
// so that the screen stays on.
constexpr uint8_t kAttributePanningIndex = 0x33;

void WriteCrtc(uint8_t index, uint8_t value) {
  OutByte(kCrtcIndex, index);
  OutByte(kCrtcData, value);
}

}  // namespace

int32_t WaitForStatus(uint8_t bits, StatusBits until) {
  for (int32_t unmet = 0; unmet < kRetraceWaitPasses; ++unmet) {
    const uint8_t status = InByte(kInputStatus1Port) & bits;
    if (until == StatusBits::set ? status == bits : status == 0) return unmet;
  }
  return kRetraceWaitPasses;
}

void WaitRetracePoll() {
  WaitForStatus(kStatusVerticalRetrace, StatusBits::clear);
  WaitForStatus(kStatusVerticalRetrace, StatusBits::set);
}

void WaitRetraceEndPoll() {
  WaitForStatus(kStatusVerticalRetrace, StatusBits::set);
  WaitForStatus(kStatusVerticalRetrace, StatusBits::clear);
}

void WaitRetraceTick() {
  if ((gs.lib_flags & kLibRetraceTimer) == 0) return;
  if (!InterruptsEnabled()) {
    WaitRetracePoll();
    return;
  }
  gs.lib_flags &= ~kLibRetraceTicked;
  // Each pass reads input status 1: the ticks arrive at the interrupt windows the reads
  // open, and the retraces they count bound a wait for a timer that has stopped.
  bool in_retrace = true;
  int32_t retraces = 0;
  for (int32_t pass = 0; pass < kRetraceWaitPasses; ++pass) {
    const bool retrace = (InByte(kInputStatus1Port) & kStatusVerticalRetrace) != 0;
    if ((gs.lib_flags & kLibRetraceTicked) != 0) return;
    if (retrace && !in_retrace && ++retraces >= kRetracesWithoutTick) return;
    in_retrace = retrace;
  }
}

void WaitRetrace() {
  if (gs.routines.waitRetrace != nullptr) {
    gs.routines.waitRetrace();
  } else if ((gs.lib_flags & kLibRetraceTimer) != 0) {
    WaitRetraceTick();
  } else {
    WaitRetracePoll();
  }
}

void SetDisplayStartNow(int32_t offset) {
  // The CRTC latches the start address at the retrace: written during the active display,
  // the whole of it takes effect at once.
  WaitForStatus(kStatusDisplayInactive, StatusBits::clear);
  const InterruptsHeld held;
  WriteCrtc(kCrtcStartLow, static_cast<uint8_t>((offset >> 2) & 0xFF));
  WriteCrtc(kCrtcStartHigh, static_cast<uint8_t>((offset >> 10) & 0xFF));
  // The status reads of the wait also put the attribute flip-flop on the index.
  gs.spin_count += WaitForStatus(kStatusVerticalRetrace, StatusBits::set);
  OutByte(kAttributeIndexAndData, kAttributePanningIndex);
  OutByte(kAttributeIndexAndData, static_cast<uint8_t>(2 * (offset & 3)));
}

}  // namespace svga
