// The retrace tick: runs from the interrupt 8 entry shortly before each vertical retrace.
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/platform/interrupts.h"
#include "svga/platform/ports.h"
#include "svga/timer/pit_timer.h"
#include "svga/timer/retrace_hooks.h"
#include "svga/timer/retrace_timer.h"
#include "svga/timer/retrace_wait.h"
#include "svga/timer/split_screen.h"

namespace svga {
namespace {

// While the tick runs the counter holds its longest count, so that no second interrupt
// comes before the reload is written.
constexpr int32_t kHoldCount = 0xFFFF;

// A display start waits until the tick comes this much earlier, so that the start address
// is written during the active display well before the retrace; afterwards the lead
// decays again.
constexpr int32_t kPhaseStep = 600;
constexpr int32_t kPhaseApplyFrom = 400;
constexpr int32_t kPhaseDecay = 25;
// The period is only adapted once the phase has (nearly) decayed.
constexpr int32_t kPhaseAdaptUpTo = 50;

// Adaptation, in polling passes of the wait for the retrace: the tick should find the
// retrace 300 to 500 passes away.
constexpr int32_t kMissedAbove = 8000;
constexpr int32_t kEarlyAbove = 500;
constexpr int32_t kLateBelow = 300;
constexpr int32_t kStretchLimit = 1500;  // timer_period stays below nominal + this
constexpr int32_t kShrinkStep = 20;
// The saveBanks index of the retrace tick.
constexpr int32_t kTickBankSlot = 2;

void HoldCounter() {
  OutByte(kPitControlPort, kPitChannel0RateGenerator);
  OutByte(kPitChannel0Port, kHoldCount & 0xFF);
  OutByte(kPitChannel0Port, kHoldCount >> 8);
}

int32_t NextReload() {
  if ((gs.lib_flags & kLibFixedTimerPeriod) != 0) return gs.nominal_period - gs.timer_phase;
  if (gs.timer_phase > kPhaseAdaptUpTo) return gs.timer_period - gs.timer_phase;
  if (gs.spin_count > kMissedAbove || gs.spin_count == 0) {
    gs.timer_period = gs.nominal_period;  // the tick came after the retrace
  } else if (gs.spin_count > kEarlyAbove && gs.timer_period < gs.nominal_period + kStretchLimit) {
    gs.timer_period += gs.spin_count / 8;
  } else if (gs.spin_count < kLateBelow) {
    gs.timer_period -= kShrinkStep;
  }
  return gs.timer_period - gs.timer_phase;
}

// The hooks draw on the screen with the banks of their own choosing: the interrupted
// program's drawing target and banks are put back afterwards.
void RunHooksOnTheScreen() {
  const bool save_banks = (gs.lib_flags & kLibTickSavesBanks) != 0;
  const bool into_image = (gs.lib_flags & kLibDrawToImage) != 0 &&
                          gs.routines.drawToScreen != nullptr &&
                          gs.routines.resumeImageTarget != nullptr;
  if (into_image) gs.routines.drawToScreen();
  if (save_banks && gs.routines.saveBanks != nullptr) gs.routines.saveBanks(kTickBankSlot);
  RunRetraceHooks();
  if (save_banks && gs.routines.restoreBanks != nullptr) gs.routines.restoreBanks(kTickBankSlot);
  if (into_image) gs.routines.resumeImageTarget();
}

// A count of 0 is the counter's turn-over value.
int32_t CountValue(int32_t count) { return count == 0 ? 65536 : count; }

}  // namespace

void RetraceTick() {
  // The counter ran out and started again from the reload in use: how far it has come
  // since is part of this tick's time.
  const int32_t reload_in_use = CountValue(gs.timer_divisor);
  const int32_t count_at_entry = CountValue(ReadTimer());
  HoldCounter();
  gs.spin_count = 0;
  const bool were_enabled = InterruptsEnabled();
  DisableInterrupts();

  if ((gs.lib_flags & kLibDisplayStartPending) != 0) {
    if (gs.timer_phase < kPhaseApplyFrom) {
      gs.timer_phase += kPhaseStep;  // the next tick comes earlier
    } else {
      SetDisplayStartNow(gs.disp_y * gs.logx + gs.disp_x);
      gs.lib_flags &= ~kLibDisplayStartPending;
    }
  } else {
    gs.spin_count = WaitForStatus(kStatusVerticalRetrace, StatusBits::set);
    if (gs.timer_phase > 0) gs.timer_phase -= kPhaseDecay;
  }

  if ((gs.lib_flags & kLibSplitLinePending) != 0) {
    SetLineCompareNow(gs.physy < kDoubleScanBelowLines ? gs.split_line * 2 : gs.split_line);
    gs.lib_flags &= ~kLibSplitLinePending;
  }

  const int32_t reload = NextReload();
  const int32_t held_count = ReadTimer();
  SetTimerDivisor(reload);

  gs.lib_flags |= kLibRetraceTicked;
  if (were_enabled) EnableInterrupts();

  RunHooksOnTheScreen();

  gs.tick_count += 1;
  // The PIT counts from the previous reprogramming to this one: the whole reload to the
  // interrupt, the counts since, and the time the counter was held. Counting the reload
  // alone would leave out the wait for the retrace and slow the DOS clock.
  gs.timer_total += reload_in_use + (reload_in_use - count_at_entry) + (kHoldCount - held_count);
}

}  // namespace svga
