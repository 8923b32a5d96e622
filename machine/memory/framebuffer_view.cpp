#include "machine/memory/framebuffer_view.h"

namespace vpc {

namespace {

constexpr size_t kFramebufferGuardBytes = 0x10000;

size_t ApertureBytes(const VideoMemory& video_memory) {
  return video_memory.size() > kFramebufferApertureBytes ? video_memory.size()
                                                         : kFramebufferApertureBytes;
}

}  // namespace

FramebufferView::FramebufferView(VideoMemory& video_memory)
    // The whole aperture is reserved; what lies past the memory fitted stays inaccessible.
    : region_(kFramebufferGuardBytes + ApertureBytes(video_memory) + kFramebufferGuardBytes),
      view_(region_.begin() + kFramebufferGuardBytes),
      size_(video_memory.size()) {
  // Starts closed: the windows own video memory until the program touches the framebuffer.
  MapSharedAt(view_, size_, video_memory.descriptor(), 0, Protection::none, Populate::no);
}

void FramebufferView::setOpen(bool open) {
  if (open == open_) return;
  if (!Protect(view_, size_, open ? Protection::read_write : Protection::none))
    AbortWithHostError(open ? "opening the framebuffer view" : "closing the framebuffer view");
  open_ = open;
}

}  // namespace vpc
