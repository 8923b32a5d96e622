/*
 * Keeps the canonical bytes in a shared memory object with one read-write mapping, and keeps an
 * attached client in step with them. Byte reads come from the client, writes change the canonical
 * bytes and are then reported, and a pointer to the whole block is announced before it is handed
 * out. With no client, accesses use the mapping directly.
 */
#include "machine/memory/video_memory.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace vpc {

uint32_t VideoMemory::CheckedSize(uint32_t size_bytes) {
  if (size_bytes == 0 || size_bytes % kVideoMemoryGranularity != 0 ||
      size_bytes > kVideoMemoryMaxSize) {
    throw std::invalid_argument("video memory of " + std::to_string(size_bytes) +
                                " bytes: the size must be a non-zero multiple of 4 KB up to " +
                                std::to_string(kVideoMemoryMaxSize >> 20) + " MB");
  }
  RequireFourKilobytePages();
  return size_bytes;
}

// Members are built in declaration order: the size is checked before the object is created, and
// the descriptor exists before it is mapped.
VideoMemory::VideoMemory(uint32_t size_bytes)
    : size_(CheckedSize(size_bytes)),
      memory_("vpc-video-memory", size_),
      mapping_(memory_.descriptor(), size_, Protection::read_write),
      data_(mapping_.begin()) {}

VideoMemory::~VideoMemory() = default;

const uint8_t* VideoMemory::data() const {
  if (client_) client_->beforeRead();
  return data_;
}

uint8_t* VideoMemory::data() {
  if (client_) client_->beforeDirectWrite();
  return data_;
}

uint8_t VideoMemory::read(uint32_t offset) const {
  const uint32_t wrapped = offset % size_;
  return client_ ? client_->newestByte(wrapped) : data_[wrapped];
}

void VideoMemory::write(uint32_t offset, uint8_t value) {
  const uint32_t wrapped = offset % size_;
  data_[wrapped] = value;
  if (client_) client_->afterWrite(wrapped, 1);
}

void VideoMemory::fill(uint32_t offset, uint32_t length, uint8_t value) {
  if (length > size_) length = size_;
  uint32_t position = offset % size_;
  while (length > 0) {
    // Stops at the end of memory, so the client never gets a wrapping range. With size 0x1000,
    // offset 0xF00 and length 0x200, it fills 0x100 bytes at 0xF00, then 0x100 at 0.
    const uint32_t piece = std::min(length, size_ - position);
    std::memset(data_ + position, value, piece);
    if (client_) client_->afterWrite(position, piece);
    length -= piece;
    position = 0;
  }
}

void VideoMemory::setClient(VideoMemoryClient* client) {
  if (client != nullptr && client_ != nullptr && client != client_)
    throw std::logic_error("video memory is already mapped by another address space");
  client_ = client;
}

}  // namespace vpc
