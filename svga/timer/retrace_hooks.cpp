#include "svga/timer/retrace_hooks.h"

#include "svga/platform/interrupts.h"

namespace svga {
// The tick walks the list at interrupt time: the main program changes it with interrupts
// held off (InterruptsHeld) so that the tick never sees a half-moved list.

int32_t AddRetraceHook(RetraceHook routine) {
  if (routine == nullptr) return kHookListFull;
  InterruptsHeld held;
  for (RetraceHook& place : gs.retrace_hooks) {
    if (place == nullptr) {
      place = routine;
      return kHookDone;
    }
  }
  return kHookListFull;
}

int32_t RemoveRetraceHook(RetraceHook routine) {
  if (routine == nullptr) return kHookNotFound;
  InterruptsHeld held;
  for (int32_t index = 0; index < kRetraceHookSlots && gs.retrace_hooks[index] != nullptr;
       ++index) {
    if (gs.retrace_hooks[index] != routine) continue;
    for (int32_t next = index + 1; next < kRetraceHookSlots; ++next)
      gs.retrace_hooks[next - 1] = gs.retrace_hooks[next];
    gs.retrace_hooks[kRetraceHookSlots - 1] = nullptr;
    return kHookDone;
  }
  return kHookNotFound;
}

void RunRetraceHooks() {
  for (RetraceHook hook : gs.retrace_hooks) {
    if (hook == nullptr) return;
    hook();
  }
}

}  // namespace svga
