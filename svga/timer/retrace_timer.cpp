// Installing and removing the retrace timer, and its interrupt 8 entry.
#include "svga/timer/retrace_timer.h"

#include <cstdlib>

#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/platform/interrupts.h"
#include "svga/platform/machine_code.h"
#include "svga/platform/page_locking.h"
#include "svga/platform/ports.h"
#include "svga/platform/prot_mode.h"
#include "svga/timer/pit_timer.h"
#include "svga/timer/retrace_wait.h"

namespace svga {
namespace {

constexpr int kTimerVector = 0x08;
constexpr uint32_t kDosGetVector = 0x3500 | kTimerVector;
constexpr uint32_t kDosSetVector = 0x2500 | kTimerVector;
constexpr uint16_t kPicCommandPort = 0x20;
constexpr uint8_t kNonSpecificEndOfInterrupt = 0x20;

// DOS 35h/25h in the extender's protected-mode form: the vector is the protected-mode
// interrupt 8 handler, ES:EBX on reading, DS:EDX on setting. False with carry.
bool GetTimerVector(FarAddress& vector) {
  ProtModeRegs regs;
  regs.eax = kDosGetVector;
  ExtendedSegmentRegs sregs;
  SegmentRegs own;
  ReadSegmentRegs(own);
  sregs.es = sregs.ds = own.ds;
  ProtModeInt(0x21, regs, regs, sregs);
  if (regs.carry != 0) return false;
  vector = FarAddress{sregs.es, regs.ebx};
  return true;
}

bool SetTimerVector(FarAddress handler) {
  ProtModeRegs regs;
  regs.eax = kDosSetVector;
  regs.edx = handler.offset;
  ExtendedSegmentRegs sregs;
  SegmentRegs own;
  ReadSegmentRegs(own);
  sregs.es = own.ds;
  sregs.ds = handler.selector;
  ProtModeInt(0x21, regs, regs, sregs);
  return regs.carry == 0;
}

uint8_t* StackBlock() { return gs.timer_stack - (kTimerStackBytes - 1); }

}  // namespace

int32_t StartRetraceTimer() {
  if (gs.cur_mode < 0) return kTimerNoMode;
  if ((gs.lib_flags & kLibRetraceTimer) != 0) return kTimerAlreadyRunning;
  // Host code reaches the library's data through host addresses, so there is no data
  // selector for the entry to reload; what the entry needs is in gs.
  auto* stack = static_cast<uint8_t*>(std::calloc(1, kTimerStackBytes));
  if (stack == nullptr) return kTimerNoStackMemory;
  gs.timer_stack = stack + (kTimerStackBytes - 1);
  // Interrupt-time memory stays resident; a failed lock is flagged in bit 3 by LockBlock.
  LockBlock(stack, kTimerStackBytes);

  // A machine that cannot give the entry an address, or a vector that cannot be read or
  // set, leaves nothing to install: the installation's resources are missing, as for the
  // stack, and the vector stays as it was.
  const FarAddress entry = HostRoutineEntry(RetraceTimerEntry);
  FarAddress previous;
  if (IsNullEntry(entry) || !GetTimerVector(previous) || !SetTimerVector(entry)) {
    UnlockBlock(stack, kTimerStackBytes);
    std::free(stack);
    gs.timer_stack = nullptr;
    return kTimerNoStackMemory;
  }
  gs.old_timer_vector = previous;
  gs.timer_busy = 0;
  gs.tick_count = 0;
  gs.timer_total = 0;
  gs.timer_phase = 0;

  CalibrateRetraceTimer();
  gs.routines.waitRetrace = WaitRetraceTick;
  gs.lib_flags |= kLibRetraceTimer;
  return kTimerStarted;
}

void StopRetraceTimer() {
  DisableInterrupts();
  if ((gs.lib_flags & kLibRetraceTimer) != 0) {
    gs.routines.waitRetrace = WaitRetracePoll;
    UnlockBlock(StackBlock(), kTimerStackBytes);
    std::free(StackBlock());
    gs.timer_stack = nullptr;
    gs.lib_flags &= ~kLibRetraceTimer;
    // Should DOS refuse, the entry stays in the vector; with bit 0 clear it hands every
    // interrupt to the previous handler, so the DOS clock still runs.
    SetTimerVector(gs.old_timer_vector);
    // The PIT would otherwise keep interrupting at the frame rate, straight into the BIOS
    // handler, and the DOS clock would run several times too fast.
    SetTimerDivisor(0);
  }
  EnableInterrupts();
}

void ForgetRetraceTimer() {
  if (gs.timer_stack != nullptr) std::free(StackBlock());
  gs.timer_stack = nullptr;
  gs.lib_flags &= ~kLibRetraceTimer;
}

void RetraceTimerEntry(CpuRegisters& regs) {
  if ((gs.lib_flags & kLibRetraceTimer) == 0) {
    // Installed but not yet running: the PIT counts at the BIOS rate, so each interrupt is
    // one DOS clock tick. The previous handler acknowledges it itself.
    CallFarRoutine(gs.old_timer_vector, regs);
    return;
  }
  // The tick works on the library's state only; `regs` stay the interrupted program's, as
  // the previous handler must see them.
  if (gs.timer_busy == 0) {
    gs.timer_busy = 1;
    RetraceTick();
    gs.timer_busy = 0;
  }
  OutByte(kPicCommandPort, kNonSpecificEndOfInterrupt);
  if (gs.timer_total > kBiosTickCounts) {
    gs.timer_total &= kBiosTickCounts - 1;
    CallFarRoutine(gs.old_timer_vector, regs);
  }
}

}  // namespace svga
