/*
 * Keeps the allocated blocks in a map ordered by segment and finds free memory as the gaps between
 * neighbours. Nothing records free space itself, so releasing a block is enough to join it with
 * the gaps around it. `allocate` and `largestFree` walk the map the same way, and both take their
 * upper bound from `end`, which follows the current limit.
 */
#include "machine/dos/dos_memory_arena.h"

#include <algorithm>

namespace vpc {

uint32_t DosMemoryArena::end() const {
  return std::min<uint32_t>(kEndSegment, kFirstSegment + limit_paragraphs_);
}

std::optional<uint16_t> DosMemoryArena::allocate(uint32_t paragraphs) {
  if (paragraphs == 0) return std::nullopt;
  uint32_t gap_start = kFirstSegment;
  for (const auto& [segment, size] : blocks_) {
    if (segment >= gap_start && segment - gap_start >= paragraphs &&
        gap_start + paragraphs <= end())
      break;
    gap_start = std::max(gap_start, segment + size);
  }
  // Reached with the first gap that fits or, when none did, with the space behind the last block,
  // which still has to be tested.
  if (gap_start + paragraphs > end()) return std::nullopt;
  blocks_[gap_start] = paragraphs;
  return static_cast<uint16_t>(gap_start);
}

bool DosMemoryArena::release(uint16_t segment) { return blocks_.erase(segment) == 1; }

std::optional<uint32_t> DosMemoryArena::blockSize(uint16_t segment) const {
  const auto block = blocks_.find(segment);
  if (block == blocks_.end()) return std::nullopt;
  return block->second;
}

uint32_t DosMemoryArena::largestFree() const {
  uint32_t largest = 0;
  uint32_t gap_start = kFirstSegment;
  for (const auto& [segment, size] : blocks_) {
    // After `setLimit` a block may start beyond `end`, so the gap before it is cut there.
    const uint32_t gap_end = std::min(segment, end());
    if (gap_end > gap_start) largest = std::max(largest, gap_end - gap_start);
    gap_start = std::max(gap_start, segment + size);
  }
  if (end() > gap_start) largest = std::max(largest, end() - gap_start);
  return largest;
}

void DosMemoryArena::setLimit(uint32_t paragraphs) { limit_paragraphs_ = paragraphs; }

void DosMemoryArena::clearLimit() { limit_paragraphs_ = kEndSegment - kFirstSegment; }

}  // namespace vpc
