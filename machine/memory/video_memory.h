// The card's video RAM: one block, shared by the windows, the linear framebuffer and the
// renderer. Backed by a shared memory object so that views of it can be mapped.
#pragma once

#include <cstddef>
#include <cstdint>

#include "machine/memory/host_mapping.h"

namespace vpc {

inline constexpr uint32_t kVideoMemoryGranularity = 0x1000;
// Far more than any card of the period had; keeps every offset and framebuffer address
// comfortably inside 32 bits.
inline constexpr uint32_t kVideoMemoryMaxSize = 256u << 20;

// Told by the video memory when its canonical bytes are about to be read or written from
// outside the views (the renderer, the BIOS). The address space implements it: the
// windows may hold newer bytes than the canonical copy, and must see what is written.
class VideoMemoryClient {
 public:
  // The canonical bytes are about to be read: bring in what the windows hold.
  virtual void beforeRead() = 0;
  // The newest copy of one byte: in a window slot the program may have written since,
  // otherwise the canonical byte (`offset` already wrapped).
  virtual const uint8_t& newestByte(uint32_t offset) const = 0;
  // A writable pointer to the canonical bytes is being handed out; the writes it makes
  // cannot be seen, so the windows must take the bytes afresh before the program uses them.
  virtual void beforeDirectWrite() = 0;
  // [offset, offset + length) was just written through `write` or `fill` (no wrap).
  virtual void afterWrite(uint32_t offset, uint32_t length) = 0;

 protected:
  ~VideoMemoryClient() = default;
};

class VideoMemory {
 public:
  // `size_bytes`: a multiple of 4 KB, at least 4 KB, at most kVideoMemoryMaxSize;
  // anything else throws std::invalid_argument.
  explicit VideoMemory(uint32_t size_bytes);
  ~VideoMemory();
  VideoMemory(const VideoMemory&) = delete;
  VideoMemory& operator=(const VideoMemory&) = delete;

  uint32_t size() const { return size_; }
  uint32_t pages() const { return size_ / kVideoMemoryGranularity; }
  // The canonical contents, including every byte written through any view so far. Read
  // through the const overload (the renderer does); the non-const one is for bulk writes
  // and makes the windows reload before they are used.
  const uint8_t* data() const;
  uint8_t* data();
  // File descriptor of the shared memory object, for mapping further views.
  int descriptor() const { return memory_.descriptor(); }

  // Machine-side access; offsets wrap at the end of video memory, as the address lines
  // of the chips do. Reads see the program's writes through the windows at once, writes
  // show in the windows at once, in whichever order the two come.
  uint8_t read(uint32_t offset) const;
  void write(uint32_t offset, uint8_t value);
  // Sets `length` bytes from `offset` on (wrapping; at most the whole memory once).
  void fill(uint32_t offset, uint32_t length, uint8_t value);

  // The address space that maps this memory (at most one at a time); nullptr detaches.
  void setClient(VideoMemoryClient* client);

 private:
  friend class WindowViews;  // copies between the canonical bytes and the windows

  static uint32_t CheckedSize(uint32_t size_bytes);

  uint32_t size_;
  SharedMemory memory_;
  SharedMapping mapping_;
  uint8_t* data_;
  VideoMemoryClient* client_ = nullptr;
};

}  // namespace vpc
