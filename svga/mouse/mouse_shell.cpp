/*
 * Moves the cursor's settings between the shared state gs and a KeptCursor. TakeDownCursor copies
 * them out before it closes the mouse, and RestoreCursor starts the mouse again and replays them
 * on top. ForgetMouse keeps nothing and only lets go of the driver and the stack.
 */
#include "svga/mouse/mouse_shell.h"

#include <cstdlib>
#include <cstring>

#include "svga/core/graphics_state.h"
#include "svga/image/image_list.h"
#include "svga/mouse/mouse_cursor.h"
#include "svga/mouse/mouse_images.h"
#include "svga/mouse/mouse_redraw.h"
#include "svga/platform/real_mode.h"

namespace svga {

KeptCursor TakeDownCursor() {
  KeptCursor kept;
  if ((gs.mouse_flags & kMouseEnabled) == 0) return kept;
  const char* name = FindImageName(gs.mouse_image);
  if (name == nullptr) return kept;
  kept.enabled = true;
  // At most 15 characters are copied into the zeroed array, so a longer name is cut but still
  // terminated.
  std::strncpy(kept.image_name, name, sizeof(kept.image_name) - 1);
  kept.key = gs.mouse_key;
  kept.hot_x = gs.mouse_hot_x;
  kept.hot_y = gs.mouse_hot_y;
  kept.x = gs.mouse_x;
  kept.y = gs.mouse_y;
  kept.show_level = gs.mouse_show_level;
  // An image of the application's own stays listed; the built-in one is made again.
  MouseClose();
  return kept;
}

void RestoreCursor(const KeptCursor& kept) {
  if (!kept.enabled || MouseInit() != kMouseDone) return;
  if (std::strcmp(kept.image_name, kMouseImageName) != 0) {
    MouseSetImage(GetImage(kept.image_name), kept.key);
  } else {
    gs.mouse_key = kept.key;
  }
  MouseSetHotSpot(kept.hot_x, kept.hot_y);
  MouseMoveTo(kept.x, kept.y);
  if (kept.show_level >= 0) {
    MouseForceShow();
  }
  // Written last, so the kept level replaces whatever the calls above left; a negative one skips
  // MouseForceShow.
  gs.mouse_show_level = kept.show_level;
}

void ForgetMouse(bool machine_attached) {
  if ((gs.mouse_flags & kMouseEnabled) == 0) return;
  if (machine_attached) {
    RealModeRegs regs;  // reset: the driver drops the handler
    RealModeInt(0x33, regs, regs);
  }
  // The pointer is to the block's last byte, so free() needs the address kMouseStackBytes - 1
  // lower.
  if (gs.mouse_stack != nullptr) std::free(gs.mouse_stack - (kMouseStackBytes - 1));
  gs.mouse_stack = nullptr;
}

}  // namespace svga
