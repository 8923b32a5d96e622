// Video memory and an address space over it, with helpers to describe windows, for the
// memory_* tests. No other device is involved.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/memory/address_space.h"
#include "machine/memory/video_memory.h"
#include "machine/memory/window_map.h"

namespace vpc::testing {

inline constexpr uint32_t kBank = 0x10000;

// One window of `length` bytes at `linear`, reading from `read_offset` and writing to
// `write_offset` (kUnmappedPage leaves that direction empty).
inline WindowMap WindowAt(uint32_t linear, uint32_t length, int64_t read_offset,
                          int64_t write_offset, uint32_t vram_size) {
  WindowMap map;
  if (read_offset >= 0) map.map(linear, length, read_offset, vram_size, true, false);
  if (write_offset >= 0) map.map(linear, length, write_offset, vram_size, false, true);
  return map;
}

struct MemoryMachine {
  static constexpr uint32_t kDefaultVideoBytes = 256 * 1024;

  explicit MemoryMachine(uint32_t video_bytes = kDefaultVideoBytes)
      : video_memory(video_bytes), memory(video_memory, Rom()) {}

  static std::vector<uint8_t> Rom() { return {0x55, 0xAA, 0x40, 'T', 'E', 'S', 'T'}; }

  // A 64 KB window at A0000h showing `read_bank` for reads and `write_bank` for writes.
  void showBanks(int64_t read_bank, int64_t write_bank) {
    memory.setWindowMap(WindowAt(kWindowAreaBase, kBank, read_bank * kBank, write_bank * kBank,
                                 video_memory.size()));
    memory.synchronize();
  }
  uint8_t* writeView(uint32_t linear = kWindowAreaBase) {
    return memory.hostAddress(linear, svga::MemoryAccess::write);
  }
  uint8_t* readView(uint32_t linear = kWindowAreaBase) {
    return memory.hostAddress(linear, svga::MemoryAccess::read);
  }
  // What the renderer sees.
  uint8_t canonical(uint32_t offset) const {
    const VideoMemory& canonical_memory = video_memory;
    return canonical_memory.data()[offset];
  }

  VideoMemory video_memory;
  AddressSpace memory;
};

}  // namespace vpc::testing
