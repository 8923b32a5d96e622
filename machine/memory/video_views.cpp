/*
 * Hands video memory back and forth between the windows and the framebuffer, closing one before
 * opening the other. The fault dispatcher drives this through handleFault, which opens the side
 * the program touched so that the access can be retried. Taking a writable pointer while the
 * windows are open closes them and sets a flag, which the next synchronize acts on.
 */
#include "machine/memory/video_views.h"

namespace vpc {

VideoViews::VideoViews(VideoMemory& video_memory, uint8_t* write_view)
    : video_memory_(video_memory),
      windows_(video_memory, write_view),
      layout_scratch_(video_memory.pages(), int8_t(kNoSlot)) {
  video_memory_.setClient(this);
  try {
    RegisterFaultHandler(this);
  } catch (...) {
    // The destructor will not run after this throw, so the client pointer must be detached here or
    // it would dangle.
    video_memory_.setClient(nullptr);
    throw;
  }
}

VideoViews::~VideoViews() {
  UnregisterFaultHandler(this);
  video_memory_.setClient(nullptr);
}

void VideoViews::setWindowMap(const WindowMap& map) {
  if (map == map_) return;
  windows_.install(ComputeWindowLayout(map, video_memory_.pages(), layout_scratch_));
  // Recorded last: if the layout throws, the old map stays on record and a repeated request is not
  // mistaken for one already applied.
  map_ = map;
}

FramebufferView& VideoViews::framebuffer() {
  if (!framebuffer_) framebuffer_ = std::make_unique<FramebufferView>(video_memory_);
  return *framebuffer_;
}

void VideoViews::dropFramebuffer() {
  if (!framebuffer_) return;
  const bool was_open = framebuffer_->isOpen();
  framebuffer_.reset();
  if (was_open) openWindows();
}

// The program writes the slots without telling: while they are open any of them may be
// newer than video memory.
void VideoViews::beforeRead() { windows_.flush(); }

const uint8_t& VideoViews::newestByte(uint32_t offset) const { return windows_.newestByte(offset); }

void VideoViews::beforeDirectWrite() {
  if (!windows_.isOpen()) return;
  closeWindows();
  reopen_windows_at_synchronize_ = true;
}

void VideoViews::afterWrite(uint32_t offset, uint32_t length) {
  windows_.copyWritten(offset, length);
}

bool VideoViews::handleFault(void* address) {
  if (framebuffer_ && framebuffer_->contains(address)) {
    // Closed protection cannot explain this fault, and claiming it would repeat the access
    // endlessly.
    if (framebuffer_->isOpen()) return false;
    openFramebuffer();
    return true;
  }
  if (!windows_.isOpen() && windows_.isShownPage(address)) {
    openWindows();
    return true;
  }
  return false;
}

void VideoViews::openWindows() {
  if (framebuffer_) framebuffer_->setOpen(false);
  windows_.reopen();
  reopen_windows_at_synchronize_ = false;
}

void VideoViews::openFramebuffer() {
  // Closing the windows writes their newer bytes back, so this must precede any access through the
  // framebuffer.
  closeWindows();
  framebuffer_->setOpen(true);
  reopen_windows_at_synchronize_ = false;
}

void VideoViews::closeWindows() { windows_.close(); }

void VideoViews::reopenAfterDirectWrite() {
  reopen_windows_at_synchronize_ = false;
  if (!framebuffer_ || !framebuffer_->isOpen()) openWindows();
}

}  // namespace vpc
