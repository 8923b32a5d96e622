// Appending to the screen cache: one queue of 32-bit entries per cache page of video
// memory, each entry (operation << 24) | (colour << 16) | offset within the page. The
// queues, their bounds and the page unit are GraphicsState fields set up by enableCache.
#pragma once

#include <cstdint>

#include "svga/core/graphics_state.h"

namespace svga {

inline uint32_t CacheEntryBase(uint8_t colour) {
  return (static_cast<uint32_t>(gs.cache_op) << 24) | (uint32_t{colour} << 16);
}

inline int32_t CachePageOf(uint32_t offset) {
  return static_cast<int32_t>(offset >> gs.cache_page_shift);
}

inline uint32_t CacheOffsetInPage(uint32_t offset) {
  return offset & static_cast<uint32_t>(gs.cache_page_mask);
}

// The page's part of the cache buffer is full: its write pointer has reached the start of
// the next part (or the end of the block).
inline bool CacheQueueFull(int32_t page) { return gs.cache_ptr[page] >= gs.cache_start[page + 1]; }

// A page the cache has a queue for.
inline bool CachePageKnown(int32_t page) { return page >= 0 && page < gs.cache_pages; }

}  // namespace svga
