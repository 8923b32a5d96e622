#include "svga/modes/close_graphics.h"

#include <cstdlib>

#include "svga/colour/conversion_list.h"
#include "svga/colour/palette_list.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/image/image_list.h"
#include "svga/modes/set_s8_mode_steps.h"
#include "svga/modes/vesa_bios.h"
#include "svga/mouse/mouse_cursor.h"
#include "svga/platform/dos_memory.h"
#include "svga/platform/page_locking.h"
#include "svga/targets/screen_cache.h"
#include "svga/timer/pit_timer.h"
#include "svga/timer/retrace_timer.h"

namespace svga {
namespace {

namespace vb = vesa_bios;

constexpr uint16_t kBiosTextMode = 0x0003;
constexpr int32_t kHighestBiosMode = 0xFF;

void SetBiosMode(uint16_t mode) {
  RealModeRegs regs;
  regs.ax = mode;
  vb::Call(regs);
}

// The mode found at start-up through the VESA BIOS; a BIOS that refuses its own standard
// mode number gets it through the standard BIOS call, and without a mode to go back to the
// screen returns to text mode 3.
void RestoreStartMode() {
  if ((gs.card_flags & kCardVesa) != 0 && gs.start_mode >= 0) {
    if (vb::SetMode(static_cast<uint16_t>(gs.start_mode)) == vb::kAnswerOk) return;
    if (gs.start_mode <= kHighestBiosMode) {
      SetBiosMode(static_cast<uint16_t>(gs.start_mode));
      return;
    }
  }
  SetBiosMode(kBiosTextMode);
}

}  // namespace

void CloseGraphics() {
  if ((gs.lib_flags & kLibInitialised) == 0) return;
  UnlockAll();

  // The mode restoring below calls the BIOS, but nothing that needs the buffer.
  if (gs.xfer_buf_sel != 0) FreeDosMemory(gs.xfer_buf_sel);
  gs.xfer_buf_sel = 0;
  gs.xfer_buf_seg = 0;
  gs.xfer_buf_size = 0;

  if ((gs.lib_flags & kLibCacheAllocated) != 0) {
    std::free(gs.cache_buf);
    gs.cache_buf = nullptr;
  }
  DisableCacheKeep();

  if ((gs.lib_flags & kLibRetraceTimer) != 0) StopRetraceTimer();
  MouseClose();
  UnloadImages(1);
  UnloadPalettes(1);
  FreeConversionTables();

  set_mode_steps::ReleaseProtectedModeCopy();
  std::free(gs.edge_table);
  gs.edge_table = nullptr;
  gs.edge_table_rows = 0;
  std::free(gs.edge_pool);
  gs.edge_pool = nullptr;
  gs.edge_pool_size = 0;

  if ((gs.lib_flags & kLibModeSet) != 0) RestoreStartMode();
  SetTimerDivisor(0);
  gs.cur_mode = -1;
  gs.graph_on = -1;
}

}  // namespace svga
