// The span fill against its byte loop: every length a span can take up to past the
// library-call threshold, at every alignment, touching nothing outside the span.
#include "draw/span_fill.h"

#include <gtest/gtest.h>

#include <vector>

namespace draw_test {
namespace {

TEST(SpanFill, MatchesTheByteLoopAndStaysInsideTheSpan) {
  constexpr size_t kMargin = 32;
  constexpr size_t kLongest = svga::span_detail::kLibraryFillBytes + 40;
  std::vector<uint8_t> fast(kLongest + 2 * kMargin + 16);
  std::vector<uint8_t> plain(fast.size());
  for (size_t alignment = 0; alignment < 16; ++alignment) {
    for (size_t count = 0; count <= kLongest; ++count) {
      std::fill(fast.begin(), fast.end(), 0x5A);
      std::fill(plain.begin(), plain.end(), 0x5A);
      const uint8_t colour = static_cast<uint8_t>((count * 7 + alignment) | 0x80);  // never 5Ah
      svga::FillBytes(fast.data() + kMargin + alignment, count, colour);
      svga::FillBytesReference(plain.data() + kMargin + alignment, count, colour);
      ASSERT_EQ(fast, plain) << "count " << count << " alignment " << alignment;
    }
  }
}

}  // namespace
}  // namespace draw_test
