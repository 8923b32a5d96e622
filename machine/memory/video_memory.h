// The card's video RAM: one block, shared by the windows, the linear framebuffer and the
// renderer. Backed by a shared memory object so that views of it can be mapped.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vpc {

class VideoMemory {
 public:
  explicit VideoMemory(uint32_t size_bytes);
  ~VideoMemory();
  VideoMemory(const VideoMemory&) = delete;
  VideoMemory& operator=(const VideoMemory&) = delete;

  uint32_t size() const { return size_; }
  // The canonical contents. Windows may hold newer bytes until AddressSpace::synchronize.
  uint8_t* data() { return data_; }
  const uint8_t* data() const { return data_; }
  // File descriptor of the shared memory object, for mapping further views.
  int descriptor() const { return descriptor_; }

  // Bounds-checked machine-side access; offsets wrap at the end of video memory, as the
  // address lines of the chips do.
  uint8_t read(uint32_t offset) const { return data_[offset % size_]; }
  void write(uint32_t offset, uint8_t value) { data_[offset % size_] = value; }

 private:
  uint32_t size_ = 0;
  int descriptor_ = -1;
  uint8_t* data_ = nullptr;
};

}  // namespace vpc
