// Image-to-image copies: the clipping rules, exact bits and nibbles, and copies within one
// image that must equal a copy through a separate buffer for every depth and direction.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "image/pixel_access.h"
#include "svga/image/image_blit.h"
#include "svga/image/image_records.h"

namespace svga {
namespace {

namespace ir = image_record;
using svga_test::PixelAt;
using svga_test::SetPixel;

// Record blocks are released with std::free rather than delete, so the deleter also fits the block
// one test below takes straight from std::malloc.
struct FreeRecord {
  void operator()(ImageRecord* image) const { std::free(image); }
};
using Record = std::unique_ptr<ImageRecord, FreeRecord>;

// An unlisted record whose every byte (header aside, slack included) follows a pattern.
Record Patterned(int32_t width, int32_t height, int32_t depth, uint32_t seed) {
  // NewImageBlock fills in the header, and the loop starts after it, so depth and size stay
  // readable.
  Record image(NewImageBlock(width, height, depth, "pal"));
  const int32_t size = ImageSize(width, height, depth) + ir::kSlackBytes;
  // The seed enters both as an addend and through the XOR, so records made from different seeds
  // differ in their bytes. For i = 1000 and seed 1: 131000 + 29 + 125 = 131154, XOR 1 gives
  // 131155, and its low byte is 0x53. Equal arguments give equal pixels, which the overlap test
  // uses to make its second copy.
  for (int32_t i = ir::kHeaderBytes; i < size; ++i)
    ir::Bytes(image.get())[i] = static_cast<uint8_t>((i * 131 + seed * 29 + (i >> 3)) ^ seed);
  return image;
}

// Header, pixels and slack all go into the vector, so comparing two of these also shows a write
// past the last pixel or into the header.
std::vector<uint8_t> AllBytes(const ImageRecord* image) {
  const int32_t size = RecordSizeOf(image) + ir::kSlackBytes;
  return std::vector<uint8_t>(ir::Bytes(image), ir::Bytes(image) + size);
}

// The reference: every pixel pair that lies inside both images, read from a snapshot of
// the source taken before any pixel is written.
void ReferenceCopy(const ImageRecord* source, ImageRecord* dest, int32_t sx, int32_t sy, int32_t w,
                   int32_t h, int32_t dx, int32_t dy) {
  const std::vector<uint8_t> snapshot = AllBytes(source);
  // PixelAt wants a record, so the snapshot's bytes are viewed as one. The vector has to outlive
  // this pointer.
  const auto* from = reinterpret_cast<const ImageRecord*>(snapshot.data());
  for (int32_t j = 0; j < h; ++j) {
    for (int32_t i = 0; i < w; ++i) {
      // The sums are taken in 64 bits so that a position near the int32_t limits cannot wrap back
      // into the image.
      const int64_t x = int64_t{sx} + i, y = int64_t{sy} + j;
      const int64_t to_x = int64_t{dx} + i, to_y = int64_t{dy} + j;
      // Pairs are dropped one at a time instead of clipping the rectangle first, so this reference
      // shares no arithmetic with the code under test.
      if (x < 0 || y < 0 || x >= ir::Width(source) || y >= ir::Height(source)) continue;
      if (to_x < 0 || to_y < 0 || to_x >= ir::Width(dest) || to_y >= ir::Height(dest)) continue;
      SetPixel(dest, static_cast<int32_t>(to_x), static_cast<int32_t>(to_y),
               PixelAt(from, static_cast<int32_t>(x), static_cast<int32_t>(y)));
    }
  }
}

// The two sizes are chosen so that the source (10 x 8) is the narrower and the destination (12 x
// 6) the lower one; each can therefore be the limit in its own direction. Extents come back as
// last offsets: a width of 3 is returned as 2.
TEST(ClipImageRects, ClipsToBothImagesAsInclusiveExtents) {
  Record source = Patterned(10, 8, 8, 1);
  Record dest = Patterned(12, 6, 8, 2);
  struct Case {
    const char* what;
    int32_t sx, sy, w, h, dx, dy;
    int32_t result;
    int32_t csx, csy, cw, ch, cdx, cdy;
  };
  // Trace of "negative sx": three columns are lost, so sx becomes 0, dx becomes 3 and 7 columns
  // remain, returned as 6; the 10 rows are cut to the destination's 6, returned as 5. Rows with
  // result 1 expect all six values back exactly as passed, without the reduction to inclusive
  // extents.
  const Case cases[] = {
      {"inside both", 1, 1, 3, 2, 4, 3, 0, 1, 1, 2, 1, 4, 3},
      {"negative sx moves dx right", -3, 0, 10, 10, 0, 0, 0, 0, 0, 6, 5, 3, 0},
      {"negative dx moves sx right", 0, 0, 5, 2, -2, 0, 0, 2, 0, 2, 1, 0, 0},
      {"negative sy and dy", 0, -1, 2, 4, 0, -2, 0, 0, 1, 1, 1, 0, 0},
      {"cut at the source's right edge", 7, 0, 9, 1, 0, 0, 0, 7, 0, 2, 0, 0, 0},
      {"cut at the destination's bottom", 0, 0, 1, 8, 0, 3, 0, 0, 0, 0, 2, 0, 3},
      {"sx beyond the source", 10, 0, 1, 1, 0, 0, 1, 10, 0, 1, 1, 0, 0},
      {"dy beyond the destination", 0, 0, 1, 1, 0, 6, 1, 0, 0, 1, 1, 0, 6},
      {"zero width", 0, 0, 0, 3, 0, 0, 1, 0, 0, 0, 3, 0, 0},
      {"all left of the source", -5, 0, 5, 1, 0, 0, 1, -5, 0, 5, 1, 0, 0},
      {"huge extents do not overflow", 2, 2, INT32_MAX, INT32_MAX, 1, 1, 0, 2, 2, 7, 4, 1, 1},
      {"huge negative positions", INT32_MIN, 0, 4, 1, 0, 0, 1, INT32_MIN, 0, 4, 1, 0, 0},
  };
  for (const Case& c : cases) {
    // ClipImageRects changes its arguments in place, so each row is worked on through copies.
    int32_t sx = c.sx, sy = c.sy, w = c.w, h = c.h, dx = c.dx, dy = c.dy;
    EXPECT_EQ(ClipImageRects(source.get(), dest.get(), sx, sy, w, h, dx, dy), c.result) << c.what;
    EXPECT_EQ(sx, c.csx) << c.what;
    EXPECT_EQ(sy, c.csy) << c.what;
    EXPECT_EQ(w, c.cw) << c.what;
    EXPECT_EQ(h, c.ch) << c.what;
    EXPECT_EQ(dx, c.cdx) << c.what;
    EXPECT_EQ(dy, c.cdy) << c.what;
  }
}

TEST(BlitImageRect, EdgeCases) {
  {  // 10 x 10 from (-3, 0) to (0, 0): source columns 0..6 land in columns 3..9.
    Record source = Patterned(10, 10, 8, 3);
    Record dest(NewImageBlock(10, 10, 8, "pal"));
    // The marker 0xEE shows which pixels the copy left alone.
    std::memset(ir::Pixels(dest.get()), 0xEE, 101);
    EXPECT_EQ(BlitImageRect8(source.get(), dest.get(), -3, 0, 10, 10, 0, 0), kBlitDone);
    for (int32_t y = 0; y < 10; ++y)
      for (int32_t x = 0; x < 10; ++x)
        EXPECT_EQ(PixelAt(dest.get(), x, y), x < 3 ? 0xEEu : PixelAt(source.get(), x - 3, y));
  }
  {  // Within one image, (0, 0) to (1, 1), 4 x 4: as through a buffer.
    Record image = Patterned(6, 6, 8, 4);
    // The same seed as the image above gives the same starting pixels.
    Record expected = Patterned(6, 6, 8, 4);
    // The reference has to run before the blit, because the blit overwrites the image it reads
    // from.
    ReferenceCopy(image.get(), expected.get(), 0, 0, 4, 4, 1, 1);
    EXPECT_EQ(BlitImageRect8(image.get(), image.get(), 0, 0, 4, 4, 1, 1), kBlitDone);
    EXPECT_EQ(AllBytes(image.get()), AllBytes(expected.get()));
  }
  {  // Depth 1, 5 pixels from sx 3 to dx 6: exactly 5 bits change across the byte edge.
    Record source(NewImageBlock(16, 1, 1, nullptr));
    Record dest(NewImageBlock(16, 1, 1, nullptr));
    // Sixteen pixels at depth 1 fill two bytes, the leftmost pixel in the highest bit. An all-ones
    // source over an all-zero destination makes each copied pixel visible as a set bit.
    ir::Pixels(source.get())[0] = 0xFF;
    ir::Pixels(source.get())[1] = 0xFF;
    ir::Pixels(dest.get())[0] = 0x00;
    ir::Pixels(dest.get())[1] = 0x00;
    EXPECT_EQ(BlitImageRect1(source.get(), dest.get(), 3, 0, 5, 1, 6, 0), kBlitDone);
    EXPECT_EQ(ir::Pixels(dest.get())[0], 0x03);  // pixels 6, 7
    EXPECT_EQ(ir::Pixels(dest.get())[1], 0xE0);  // pixels 8, 9, 10
  }
  {  // 15-bit into 16-bit: the words unchanged.
    Record source = Patterned(4, 2, 15, 5);
    Record dest = Patterned(4, 2, 16, 6);
    EXPECT_EQ(BlitImageRect16(source.get(), dest.get(), 0, 0, 4, 2, 0, 0), kBlitDone);
    // 4 x 2 pixels of two bytes make 16 bytes. The seeds differ, so equality can only come from
    // the copy.
    EXPECT_EQ(0, std::memcmp(ir::Pixels(source.get()), ir::Pixels(dest.get()), 16));
  }
  {  // A source position beyond the source's width: 2, nothing touched.
    Record source = Patterned(4, 4, 8, 7);
    Record dest = Patterned(4, 4, 8, 8);
    const std::vector<uint8_t> before = AllBytes(dest.get());
    // Columns run from 0 to 3, so sx 4 is the first position outside.
    EXPECT_EQ(BlitImageRect8(source.get(), dest.get(), 4, 0, 2, 2, 0, 0), kBlitNothing);
    EXPECT_EQ(AllBytes(dest.get()), before);
  }
}

TEST(BlitImageRect, RefusesMismatchedDepthsAndNullImages) {
  Record eight = Patterned(4, 4, 8, 1);
  Record four = Patterned(4, 4, 4, 2);
  Record one = Patterned(4, 4, 1, 3);
  Record word = Patterned(4, 4, 16, 4);
  Record rgb = Patterned(4, 4, 24, 5);
  struct Case {
    const char* what;
    int32_t result;
  };
  // The calls run while the table is being built; the loop below only compares. Each rectangle is
  // a valid single pixel, so the refusal comes from the depths or the null pointer.
  const Case cases[] = {
      {"8 into 4", BlitImageRect8(eight.get(), four.get(), 0, 0, 1, 1, 0, 0)},
      {"4 into 1", BlitImageRect4(four.get(), one.get(), 0, 0, 1, 1, 0, 0)},
      {"1 into 8", BlitImageRect1(one.get(), eight.get(), 0, 0, 1, 1, 0, 0)},
      {"16 into 24", BlitImageRect16(word.get(), rgb.get(), 0, 0, 1, 1, 0, 0)},
      {"24 into 8", BlitImageRect24(rgb.get(), eight.get(), 0, 0, 1, 1, 0, 0)},
      {"8: null destination", BlitImageRect8(eight.get(), nullptr, 0, 0, 1, 1, 0, 0)},
      {"dispatch: null source", BlitImageRect(nullptr, eight.get(), 0, 0, 1, 1, 0, 0)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, kBlitWrongDepth) << c.what;
  // The 16-bit and 24-bit copies answer a null image with kBlitNothing, whereas the 8-bit copy and
  // the dispatcher above answer kBlitWrongDepth.
  EXPECT_EQ(BlitImageRect16(nullptr, word.get(), 0, 0, 1, 1, 0, 0), kBlitNothing);
  EXPECT_EQ(BlitImageRect24(rgb.get(), nullptr, 0, 0, 1, 1, 0, 0), kBlitNothing);
}

// Random rectangles, positions off both images included, every depth: within one image
// (every overlap direction) and between two images of different widths.
TEST(BlitImageRect, EqualsTheBufferedReferenceOverRandomRectangles) {
  // A fixed seed repeats the same sequence on each run, so a reported failure can be reproduced.
  std::mt19937 random(0xB117);
  auto pick = [&](int32_t low, int32_t high) {
    return std::uniform_int_distribution<int32_t>(low, high)(random);
  };
  for (const int32_t depth : {1, 4, 8, 15, 16, 24}) {
    for (int32_t trial = 0; trial < 3000; ++trial) {
      // Widths up to 37 include many that end inside a byte at depths 1 and 4.
      const int32_t width = pick(1, 37), height = pick(1, 9);
      // Positions start left of and above the image and reach past its far edges, so clipping
      // happens on all four sides.
      const int32_t sx = pick(-12, width + 3), sy = pick(-4, height + 2);
      const int32_t dx = pick(-12, width + 3);
      // Every fourth copy stays in its rows, where only the order within a row counts.
      const int32_t dy = trial % 4 == 1 ? sy : pick(-4, height + 2);
      // Zero is in range, which covers empty rectangles as well as ones larger than the image.
      const int32_t w = pick(0, width + 6), h = pick(0, height + 3);
      // Two trials in three copy within one image. Since 3 and 4 share no factor, the same-row
      // trials above meet both kinds.
      const bool same_image = trial % 3 != 0;
      Record source = Patterned(width, height, depth, trial);
      // The second image has its own size but the same depth, as mismatched depths would be
      // refused.
      Record other = Patterned(pick(1, 41), pick(1, 11), depth, trial + 7);
      ImageRecord* dest = same_image ? source.get() : other.get();
      // The expected record is a byte copy of the destination, slack included, and must be taken
      // before the blit changes it.
      Record expected(reinterpret_cast<ImageRecord*>(std::malloc(AllBytes(dest).size())));
      std::memcpy(expected.get(), dest, AllBytes(dest).size());
      ReferenceCopy(source.get(), expected.get(), sx, sy, w, h, dx, dy);
      // The result is not checked, because many of these rectangles legitimately copy nothing; the
      // bytes must then equal the untouched reference.
      BlitImageRect(source.get(), dest, sx, sy, w, h, dx, dy);
      ASSERT_EQ(AllBytes(dest), AllBytes(expected.get()))
          << "depth " << depth << " " << width << "x" << height << " (" << sx << "," << sy << ") "
          << w << "x" << h << " -> (" << dx << "," << dy << ")"
          << (same_image ? " same image" : "");
    }
  }
}

TEST(CopyRows, MovesOverlappingRowsAsMemmove) {
  for (const int32_t bytes : {3, 12, 13, 40, 64, 65, 100, 300}) {
    // Negative shifts move the run towards lower addresses and positive ones towards higher, so
    // both safe copying orders are needed. A 3-byte run shifted by 5 does not overlap at all.
    for (const int32_t shift : {-7, -1, 1, 5, 31}) {
      // Runs start at offset 40, which leaves room for the shift of -7; the longest ends at 40 +
      // 31 + 300 = 371, well inside the 864 bytes.
      std::vector<uint8_t> data(2 * 400 + 64);
      for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7 + 1);
      std::vector<uint8_t> expected = data;
      std::memmove(expected.data() + 40 + shift, expected.data() + 40, bytes);
      CopyRows(data.data() + 40, data.data() + 40 + shift, RowCopy{400, 400, bytes, 1});
      // The whole buffer is compared, so bytes written outside the run fail too.
      EXPECT_EQ(data, expected) << bytes << " bytes shifted by " << shift;
    }
  }
}

TEST(CopyBitRows, TouchesOnlyTheRunsBitsAndBytes) {
  // The run's bytes sit between guard bytes; every offset pair and length up to 3 bytes.
  for (int32_t source_bit = 0; source_bit < 8; ++source_bit) {
    for (int32_t dest_bit = 0; dest_bit < 8; ++dest_bit) {
      for (int32_t bits = 1; bits <= 24; ++bits) {
        // Passing source + 1 and dest + 1 leaves one guard byte in front. The farthest bit is 7 +
        // 23 = 30, in the fourth byte of the run, so index 5 stays a guard behind.
        uint8_t source[6] = {0x5A, 0xC3, 0x96, 0x3C, 0xF0, 0x0F};
        uint8_t dest[6] = {0xAA, 0x11, 0x22, 0x33, 0x44, 0xAA};
        uint8_t expected[6];
        std::memcpy(expected, dest, 6);
        for (int32_t i = 0; i < bits; ++i) {
          const int32_t from = source_bit + i, to = dest_bit + i;
          // Bit 0 is the highest bit of a byte. For source_bit 6, 0xC3 >> 1 has its low bit set;
          // with dest_bit 0 the mask is 0x80 and the first run byte 0x11 becomes 0x91.
          const int32_t bit = (source[1 + from / 8] >> (7 - from % 8)) & 1;
          const auto mask = static_cast<uint8_t>(0x80 >> (to % 8));
          // A zero source bit must clear the destination bit, so the run replaces bits instead of
          // merging them.
          expected[1 + to / 8] = static_cast<uint8_t>(bit ? expected[1 + to / 8] | mask
                                                          : expected[1 + to / 8] & ~mask);
        }
        CopyBitRows(source + 1, dest + 1, bits, BitRowCopy{source_bit, dest_bit, 0, 0, 1});
        ASSERT_EQ(0, std::memcmp(dest, expected, 6))
            << source_bit << " -> " << dest_bit << ", " << bits << " bits";
      }
    }
  }
}

}  // namespace
}  // namespace svga
