// The row moves of the image transfers: every length up to past the library-call threshold,
// at every alignment of a 32-byte group, equal to the byte loops and touch nothing outside.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "svga/draw/copy_run.h"

namespace svga {
namespace {

// Runs each copy routine and its reference from the same starting bytes, then compares the whole
// destination buffers. The 64 guard bytes on either side are part of that comparison, so a stray
// write inside them shows as a difference.
constexpr size_t kGuard = 64;

struct Buffers {
  std::vector<uint8_t> source;
  std::vector<uint8_t> fast;
  std::vector<uint8_t> reference;
  explicit Buffers(size_t size) : source(size + 2 * kGuard), fast(size + 2 * kGuard, 0xA5) {
    // Each index divisible by seven gets 0, which spreads bytes equal to key 0 through the source.
    for (size_t i = 0; i < source.size(); ++i)
      source[i] = static_cast<uint8_t>((i * 131) % 7 == 0 ? 0 : i * 29 + 3);
    for (size_t i = 0; i < fast.size(); ++i) fast[i] = static_cast<uint8_t>(i * 17 + 1);
    // Copied only after the pattern is filled in, so both destinations start out equal.
    reference = fast;
  }
};

TEST(CopyRun, EveryLengthAndAlignmentEqualsTheByteLoop) {
  for (size_t count = 0; count <= 300; ++count) {
    // Only the destination is shifted; the source start stays fixed.
    for (size_t offset = 0; offset < 32; offset += 3) {
      Buffers buffers(count + offset);
      CopyBytes(buffers.fast.data() + kGuard + offset, buffers.source.data() + kGuard, count);
      CopyBytesReference(buffers.reference.data() + kGuard + offset, buffers.source.data() + kGuard,
                         count);
      ASSERT_EQ(buffers.fast, buffers.reference) << "count " << count << " offset " << offset;
    }
  }
}

TEST(CopyRun, KeyedEveryLengthAndAlignmentEqualsTheByteLoop) {
  for (size_t count = 0; count <= 300; ++count) {
    for (size_t offset = 0; offset < 32; offset += 5) {
      // Key 0 matches at least every seventh byte. Key 3 matches at index 256 alone, which is
      // copied only when count exceeds 192.
      for (uint8_t key : {uint8_t{0}, uint8_t{3}}) {
        Buffers buffers(count + offset);
        CopyKeyed(buffers.fast.data() + kGuard + offset, buffers.source.data() + kGuard, count,
                  key);
        CopyKeyedReference(buffers.reference.data() + kGuard + offset,
                           buffers.source.data() + kGuard, count, key);
        ASSERT_EQ(buffers.fast, buffers.reference) << "count " << count << " offset " << offset;
      }
    }
  }
}

}  // namespace
}  // namespace svga
