// DOS conventional memory: the blocks handed out from segment 1000h up to the end of
// conventional memory (A000h), first fit, in paragraphs of 16 bytes.
//
// The bookkeeping is the host's (no memory control blocks in PC memory). A limit can
// shrink the arena, so tests can make DOS memory run out.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

namespace vpc {

class DosMemoryArena {
 public:
  static constexpr uint16_t kFirstSegment = 0x1000;
  static constexpr uint16_t kEndSegment = 0xA000;

  DosMemoryArena() = default;

  // The segment of a new block of `paragraphs` (at least 1), or nothing when no free run
  // is that big.
  std::optional<uint16_t> allocate(uint32_t paragraphs);
  // False when `segment` does not start a block.
  bool release(uint16_t segment);
  // The size of the block at `segment`, or nothing.
  std::optional<uint32_t> blockSize(uint16_t segment) const;
  // The largest block `allocate` could hand out now.
  uint32_t largestFree() const;

  // At most this many paragraphs from the first segment on (blocks already beyond it
  // stay); `clearLimit` gives the whole arena back.
  void setLimit(uint32_t paragraphs);
  void clearLimit();

 private:
  uint32_t end() const;

  std::map<uint32_t, uint32_t> blocks_;  // segment -> paragraphs
  uint32_t limit_paragraphs_ = kEndSegment - kFirstSegment;
};

}  // namespace vpc
