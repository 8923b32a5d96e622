// The span fill against its byte loop: every length up to past the library-call threshold,
// at every phase of a 64-byte line, touching nothing outside the span; in the form built
// for 32-byte vector stores too, where the processor has them.
#include "svga/draw/span_fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace draw_test {
namespace {

using Fill = void (*)(uint8_t* first, size_t count, uint8_t colour);

#if defined(__x86_64__)
[[gnu::target("avx2")]] void FillBytesWide(uint8_t* first, size_t count, uint8_t colour) {
  svga::FillBytes(first, count, colour);
}
#endif

void ExpectSameAsByteLoop(Fill fill) {
  constexpr size_t kMargin = 64;
  constexpr size_t kLongest = svga::span_detail::kLibraryFillBytes + 40;
  std::vector<uint8_t> fast(kLongest + 3 * kMargin);
  std::vector<uint8_t> plain(fast.size());
  // The buffers' own alignment is unknown: 64 phases from an aligned address cover all.
  const auto aligned = [](std::vector<uint8_t>& buffer) {
    return buffer.data() + (64 - reinterpret_cast<uintptr_t>(buffer.data()) % 64);
  };
  for (size_t phase = 0; phase < 64; ++phase) {
    for (size_t count = 0; count <= kLongest; count += (count < 300 ? 1 : 7)) {
      std::fill(fast.begin(), fast.end(), 0x5A);
      std::fill(plain.begin(), plain.end(), 0x5A);
      const uint8_t colour = static_cast<uint8_t>((count * 7 + phase) | 0x80);  // never 5Ah
      fill(aligned(fast) + phase, count, colour);
      svga::FillBytesReference(aligned(plain) + phase, count, colour);
      // From the aligned start on, both hold the span at the same place.
      const std::vector<uint8_t> fast_region(aligned(fast), aligned(fast) + kLongest + kMargin);
      const std::vector<uint8_t> plain_region(aligned(plain), aligned(plain) + kLongest + kMargin);
      ASSERT_EQ(fast_region, plain_region) << "count " << count << " phase " << phase;
      ASSERT_TRUE(std::all_of(fast.begin(), fast.begin() + (aligned(fast) - fast.data()),
                              [](uint8_t b) { return b == 0x5A; }));
      ASSERT_TRUE(std::all_of(fast.begin() + (aligned(fast) - fast.data()) + kLongest + kMargin,
                              fast.end(), [](uint8_t b) { return b == 0x5A; }));
    }
  }
}

TEST(SpanFill, MatchesTheByteLoopAndStaysInsideTheSpan) { ExpectSameAsByteLoop(svga::FillBytes); }

#if defined(__x86_64__)
TEST(SpanFill, WideStoreFormMatchesTheByteLoop) {
  if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "no 32-byte vector stores here";
  ExpectSameAsByteLoop(FillBytesWide);
}
#endif

}  // namespace
}  // namespace draw_test
