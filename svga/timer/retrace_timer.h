// The retrace-synchronised timer. VGA cards raise no interrupt at the vertical retrace, so
// the library measures the frame period with PIT channel 0 and reprograms the PIT so that
// IRQ0 arrives shortly before each retrace. Every tick waits out the rest at input status
// 1, applies a pending display start and split line during the retrace, runs the retrace
// hooks and adjusts the period to stay locked to the display. The interrupted timer
// handler is still called about once per 65536 PIT counts, so the DOS clock keeps time.
//
// On this platform the interrupt entry is a host routine (HostRoutineEntry)
// installed as the protected-mode interrupt 8 handler with DOS 2508h. It runs on the
// host's stack; the 8 KB block in timer_stack is kept for a build that runs on DOS, where
// the entry switches to it. Chaining is a far call to the handler DOS 3508h reported,
// with the interrupted registers (docs/retrace-timer.md).
#pragma once

#include <cstdint>

#include "svga/platform/machine.h"

namespace svga {

// StartRetraceTimer results.
inline constexpr int32_t kTimerStarted = 0;         ///< byte 2, bits 0-3: what most probes set
inline constexpr int32_t kTimerNoMode = 1;          ///< cur_mode < 0
inline constexpr int32_t kTimerAlreadyRunning = 2;  ///< the banking asked for: try 64 KB banks
/// No memory for the stack, or the machine gives the entry no address or refuses the vector.
inline constexpr int32_t kTimerNoStackMemory = 3;

/// Size of the tick's own stack.
inline constexpr int32_t kTimerStackBytes = 8192;
/// The tick is meant to arrive this many PIT counts before the retrace.
inline constexpr int32_t kTickLeadCounts = 1250;
/// The previous handler keeps the DOS clock: it gets one call per this many PIT counts.
inline constexpr int32_t kBiosTickCounts = 65536;

/// Installs the timer (also the routine-table entry startRetraceTimer): allocates the
/// tick's stack, keeps the interrupt 8 vector in old_timer_vector, installs the entry,
/// calibrates, and switches waitRetrace to WaitRetraceTick. Installation failures leave
/// the vector as it was.
int32_t StartRetraceTimer();
/// With interrupts disabled, if installed: waitRetrace back to WaitRetracePoll, the stack
/// freed, lib_flags bit 0 cleared, old_timer_vector put back. The PIT goes back to the BIOS
/// rate too (divisor 0), so the DOS clock does not run fast until CloseGraphics. Interrupts
/// are enabled when it returns.
void StopRetraceTimer();
/// Frees the tick's stack without telling the machine, for a machine that is gone.
void ForgetRetraceTimer();

/// The calibration's figures. Each measured period between two retraces counts: above
/// 25000 PIT counts it stands for two frames (two samples of half the period), above 10000
/// for one; a shorter one adds its time to the sum but no sample.
struct FramePeriodSamples {
  /// Samples the calibration takes.
  static constexpr int32_t kWanted = 50;
  /// Periods measured at most, so that a display faster than the sample rule allows (every
  /// period short) still ends the calibration.
  static constexpr int32_t kMaxPeriods = 400;
  /// The average when no period was a sample: the VGA's 70 Hz frame (1193182 / 70).
  static constexpr int32_t kUnmeasuredFrameCounts = 17045;

  int32_t sum = 0;                    ///< PIT counts of every period measured
  int32_t periods = 0;                ///< periods measured
  int32_t count = 0;                  ///< samples taken
  int32_t samples[kWanted + 1] = {};  ///< the samples; the last period may add two

  /// Counts one measured period (see above).
  void add(int32_t period);
  /// True once enough samples or periods are in.
  bool complete() const { return count >= kWanted || periods >= kMaxPeriods; }
  /// sum / samples; kUnmeasuredFrameCounts when there was no sample (the jitter is then
  /// 10000 and the timer runs at that fixed period).
  int32_t average() const;
  /// Mean |sample - average| over the samples between 15000 and 24000 exclusive; 10000
  /// when there are none.
  int32_t jitter(int32_t average) const;
};

/// Measures the frame period (50 samples, interrupts disabled while sampling) and programs
/// the PIT with it: nominal_period, timer_period, timer_jitter and lib_flags bit 15 (the
/// retrace is too irregular to track: jitter above 3) are set; the first tick follows one
/// period minus kTickLeadCounts after the next retrace.
void CalibrateRetraceTimer();

/// The interrupt 8 entry. While the timer is installed and no tick is running, it runs the
/// tick (timer_busy keeps a second one out), acknowledges the interrupt controller and, once
/// timer_total has passed 65536, calls the previous handler with the interrupted registers.
/// Before the installation has finished (during the calibration) every interrupt goes to the
/// previous handler at once, which then acknowledges it: the PIT still runs at the BIOS rate.
void RetraceTimerEntry(CpuRegisters& regs);
/// One tick's work (see docs/retrace-timer.md).
void RetraceTick();

}  // namespace svga
