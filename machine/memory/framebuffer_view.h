// The linear framebuffer: the whole of video memory mapped once, directly, between
// inaccessible guard pages. It shares the canonical bytes, so it needs no copying; it is
// only made inaccessible while the windows hold bytes that video memory does not.
#pragma once

#include <cstddef>
#include <cstdint>

#include "machine/memory/host_mapping.h"
#include "machine/memory/video_memory.h"

namespace vpc {

// A card decodes a framebuffer aperture of at least this size whatever memory is fitted,
// so a program may map more than the memory it has (DPMI 0800h maps what it is asked).
inline constexpr uint32_t kFramebufferApertureBytes = 4u << 20;

class FramebufferView {
 public:
  explicit FramebufferView(VideoMemory& video_memory);
  FramebufferView(const FramebufferView&) = delete;
  FramebufferView& operator=(const FramebufferView&) = delete;

  uint8_t* begin() const { return view_; }
  size_t size() const { return size_; }
  bool contains(const void* address) const { return InRange(address, view_, size_); }

  bool isOpen() const { return open_; }
  // Accessible or not; runs inside the fault handler, so it aborts instead of throwing.
  void setOpen(bool open);

 private:
  HostReservation region_;
  uint8_t* view_ = nullptr;
  size_t size_ = 0;
  bool open_ = false;
};

}  // namespace vpc
