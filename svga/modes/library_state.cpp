/*
 * Brings the library back to its program-start state in two phases. First the timer, locks, lists
 * and blocks are released while gs still holds the flags and pointers needed to find them; then
 * the global records are overwritten with fresh values. An attached machine decides whether
 * hardware is undone or merely forgotten.
 */
#include "svga/modes/library_state.h"

#include <cstdlib>

#include "svga/chips/chip_driver.h"
#include "svga/chips/chip_identity.h"
#include "svga/chips/register_access.h"
#include "svga/chips/video_bios.h"
#include "svga/colour/conversion_list.h"
#include "svga/colour/palette_list.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/image/image_list.h"
#include "svga/modes/set_s8_mode_steps.h"
#include "svga/mouse/mouse_shell.h"
#include "svga/platform/machine.h"
#include "svga/platform/page_locking.h"
#include "svga/platform/platform_state.h"
#include "svga/targets/screen_cache.h"
#include "svga/timer/retrace_timer.h"
#include "svga/util/math_tables.h"
#include "svga/util/random.h"

namespace svga {

void ResetLibraryState() {
  if (MachineAttached()) {
    // Nothing reaches the machine unless there is something to undo there.
    if ((gs.lib_flags & kLibRetraceTimer) != 0) StopRetraceTimer();
    set_mode_steps::ReleaseProtectedModeCopy();
    UnlockAll();
  } else {
    ForgetRetraceTimer();
    std::free(gs.pm_code);
    std::free(gs.locked_list);
  }
  ForgetMouse(MachineAttached());
  DisableCache();
  UnloadImages(1);
  FreeConversionTables();
  UnloadPalettes(1);
  ClearCurrentPalette();
  ResetPlatformState();

  // Assigning a fresh record frees nothing, so this has to come after the releases above, which
  // read their pointers and flags from gs.
  gs = GraphicsState{};
  chip_identity = ChipIdentity{};
  chip_driver = ChipDriver{};
  chip_shadows = ChipShadows{};
  HiddenDacValue = 0;
  VideoRegsIn = {};
  VideoRegsOut = {};
  numeric::random_state = numeric::RandomState{};
  numeric::math_tables = numeric::MathTables{};
}

}  // namespace svga
