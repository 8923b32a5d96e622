// Which video-memory bytes the windows at A0000h-BFFFFh show, page by page.
#pragma once

#include <array>
#include <cstdint>

namespace vpc {

inline constexpr uint32_t kWindowAreaBase = 0xA0000;
inline constexpr uint32_t kWindowAreaSize = 0x20000;
inline constexpr uint32_t kWindowPageSize = 0x1000;
inline constexpr int kWindowPages = kWindowAreaSize / kWindowPageSize;
// A page that shows no video memory. The host page behind it is inaccessible, so a
// program that runs past the end of a window faults instead of corrupting memory.
inline constexpr int64_t kUnmappedPage = -1;

struct WindowMap {
  // Video-memory offset shown at each 4 KB page, separately for reads and for writes.
  // Offsets are multiples of 4 KB below the video memory size (the card wraps them).
  std::array<int64_t, kWindowPages> read_offset{};
  std::array<int64_t, kWindowPages> write_offset{};

  WindowMap() {
    read_offset.fill(kUnmappedPage);
    write_offset.fill(kUnmappedPage);
  }
  friend bool operator==(const WindowMap&, const WindowMap&) = default;

  // Maps `length` bytes of the window area starting at linear `linear` to video memory
  // from `offset` on, wrapping at `vram_size`.
  void map(uint32_t linear, uint32_t length, int64_t offset, uint32_t vram_size, bool for_read,
           bool for_write) {
    if (vram_size == 0 || offset < 0 || linear < kWindowAreaBase) return;
    for (uint32_t page = 0; page < length / kWindowPageSize; ++page) {
      const uint32_t index = (linear - kWindowAreaBase) / kWindowPageSize + page;
      if (index >= static_cast<uint32_t>(kWindowPages)) break;
      const int64_t target = (offset + int64_t(page) * kWindowPageSize) % vram_size;
      if (for_read) read_offset[index] = target;
      if (for_write) write_offset[index] = target;
    }
  }
};

}  // namespace vpc
