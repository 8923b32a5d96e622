// The per-frame routines the retrace tick runs, in order, after it has applied the display
// changes. Hooks run at interrupt time with interrupts disabled and must not call DOS;
// with lib_flags bit 11 set they may switch banks, because the tick puts the interrupted
// program's banks back afterwards. The list persists across installations of the timer.
#pragma once

#include <cstdint>

#include "svga/core/graphics_state.h"

namespace svga {

inline constexpr int32_t kHookDone = 0;      ///< done
inline constexpr int32_t kHookListFull = 1;  ///< AddRetraceHook: all 17 places used
inline constexpr int32_t kHookNotFound = 1;  ///< RemoveRetraceHook

/// Puts `routine` into the first empty place of retrace_hooks. A null routine is not a
/// hook (it would end the list): result 1 as for a full list.
int32_t AddRetraceHook(RetraceHook routine);
/// Removes the first place holding `routine`; the hooks after it move up one place and the
/// last place becomes empty.
int32_t RemoveRetraceHook(RetraceHook routine);
/// Calls the hooks from the front up to the first empty place.
void RunRetraceHooks();

}  // namespace svga
