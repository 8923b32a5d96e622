/*
 * Draws reference figures with the library's own routines into memory blocks that stand in for the
 * screen. The drawing routines work on the library's global state, so a FigureMachine must exist
 * first, and each new LibraryImage redirects later drawing to itself.
 */
#include "end_to_end/library_figures.h"

#include "end_to_end/in_process_run.h"
#include "svga/core/flags.h"
#include "svga/modes/library_state.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/lines.h"
#include "svga/platform/machine.h"
#include "svga/targets/image_target.h"
#include "svga/view/view.h"

namespace end_to_end {

FigureMachine::FigureMachine() {
  svga::ResetLibraryState();
  std::string error;
  pc_ = vpc::VirtualPc::Create(vpc::MachineConfig{}, error);
  if (pc_) svga::AttachMachine(pc_.get());
}

// The body runs before pc_ is destroyed, so the library lets go of the machine while it still
// exists.
FigureMachine::~FigureMachine() {
  svga::AttachMachine(nullptr);
  svga::ResetLibraryState();
}

LibraryImage::LibraryImage(int32_t width, int32_t height)
    : width_(width), height_(height), block_(kHeaderBytes + size_t(width) * height) {
  // The block is the header followed by one byte per pixel: 640x480 takes 20 + 307200 bytes.
  auto* image = reinterpret_cast<svga::ImageRecord*>(block_.data());
  svga::image_header::Write(image, width, height, 8);
  svga::gs.page_origin = 0;
  // The standard colormap only matters on a screen; the image takes no palette.
  svga::gs.lib_flags |= svga::kLibModeSet;
  svga::gs.lib_flags &= ~svga::kLibDrawToImage;
  svga::UseImageAsScreen(image);
  // The view is clamped to the logical size in force before the image became the screen.
  svga::SetView(0, 0, width - 1, height - 1);
}

LibraryImage LineFan(int32_t width, int32_t height) {
  LibraryImage image(width, height);
  svga::ClearView(0);
  for (int32_t i = 0; i < 50; ++i) {
    svga::DrawLine(i * width / 85, 0, (i + 35) * width / 85, height - 1, i, svga::kLinePlain);
  }
  return image;
}

LibraryImage NestedRectangles(int32_t logical_width, int32_t logical_height,
                              int32_t physical_width) {
  LibraryImage image(logical_width, logical_height);
  svga::ClearView(1);
  // Narrowing the view keeps the next clear off the columns from physical_width on, which stay 1.
  svga::SetView(0, 0, physical_width - 1, logical_height - 1);
  svga::ClearView(0);
  for (int32_t i = 0; i < logical_height / 2; i += 2) {
    // With height 480 and physical width 640, the last i is 238: (238, 238)-(401, 241) in colour
    // 119.
    svga::DrawRectangle(i, i, physical_width - i - 1, logical_height - i - 1, i / 2,
                        svga::kLinePlain);
  }
  return image;
}

}  // namespace end_to_end
