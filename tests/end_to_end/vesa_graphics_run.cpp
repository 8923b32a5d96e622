#include "end_to_end/vesa_graphics_run.h"

#include "svga/chips/detect_chipset.h"
#include "svga/modes/close_graphics.h"
#include "svga/modes/init_graphics.h"
#include "svga/modes/set_s8_mode.h"
#include "svga/view/view.h"
#include "test/test_program.h"
#include "test/test_routines.h"

namespace end_to_end {

ConsoleRun RunVesaGraphics(const std::string& card, int32_t scanline_method,
                           int32_t display_offset_method, KeyWaitObserver& observer) {
  return RunOnMachine(card, 0, observer, [&] {
    // Detection finds no chip, but leaves its video memory estimate (256 KB), which the
    // logical width test divides by the width.
    svga::DetectChipset();
    svga::InitGraphics();
    if (svga::SetS8Mode(svgatest::kDefaultMode, 0) != svga::kSetModeDone) return kModeNotSet;
    svga::ClearView(0);
    svgatest::ApplyScanlineMethod(scanline_method);
    svgatest::ApplyDisplayOffsetMethod(display_offset_method);
    const int32_t memory_bytes = svgatest::RunGraphicsTests();
    svga::CloseGraphics();
    return memory_bytes;
  });
}

}  // namespace end_to_end
