// The remap table between palettes, the colour ranking and the histogram.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "svga/colour/colour_statistics.h"
#include "svga/core/palette_types.h"

namespace svga {
namespace {

// The remap and ranking tables belong to the caller, who releases them with free, so a plain
// unique_ptr with delete would not do.
struct FreeBlock {
  void operator()(uint8_t* block) const { std::free(block); }
};
using Block = std::unique_ptr<uint8_t, FreeBlock>;

// With all entries unset, only those a test fills in can take part in the search.
Palette Unset() {
  Palette palette;
  for (PaletteEntry& entry : palette.entry) entry = {0, 0, 0, PAL_UNSET};
  return palette;
}

TEST(MakeRemapTable, MapsToTheNearestUsableEntryTheLowestOnTies) {
  Palette from = Unset();
  Palette to = Unset();
  to.entry[10] = {100, 100, 100, 0};
  to.entry[20] = {110, 100, 100, 0};
  to.entry[30] = {90, 100, 100, 0};           // as near to 100,100,100... as entry 20
  to.entry[40] = {0, 0, 0, PAL_RESERVED};     // never a target
  from.entry[0] = {105, 100, 100, 0};         // 10 and 20 tie at 5: the lower wins
  from.entry[1] = {1, 1, 1, 0};               // nearest usable is 30, not reserved 40
  from.entry[2] = {111, 100, 100, PAL_KEEP};  // kept: maps to itself
  // Entry 20 is 2 away and entry 10 is 12 away. Entry 2 above, with nearly the same colour, stays
  // at its own index only because of PAL_KEEP.
  from.entry[3] = {112, 100, 100, 0};
  Block remap(MakeRemapTable(&from, &to));
  ASSERT_NE(remap, nullptr);
  EXPECT_EQ(remap.get()[0], 10);
  EXPECT_EQ(remap.get()[1], 30);
  EXPECT_EQ(remap.get()[2], 2);
  EXPECT_EQ(remap.get()[3], 20);
  EXPECT_EQ(MakeRemapTable(nullptr, &to), nullptr);
  EXPECT_EQ(MakeRemapTable(&from, nullptr), nullptr);
}

TEST(MakeRemapTable, WithNoUsableTargetEveryEntryMapsToZero) {
  Palette from = Unset();
  from.entry[9] = {1, 2, 3, 0};
  const Palette to = Unset();
  Block remap(MakeRemapTable(&from, &to));
  ASSERT_NE(remap, nullptr);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(remap.get()[i], 0) << i;
}

TEST(RankColours, ListsByDecreasingCountThenByValue) {
  // 3 occurs three times, 1 twice and 2 once. The values that do not occur tie at zero and follow
  // in rising order, starting with 0.
  const uint8_t bytes[] = {3, 1, 3, 2, 1, 3};
  Block ranked(RankColours(bytes, 6));
  ASSERT_NE(ranked, nullptr);
  std::vector<uint8_t> expected = {3, 1, 2, 0};
  for (int v = 4; v < 256; ++v) expected.push_back(static_cast<uint8_t>(v));
  EXPECT_EQ(std::vector<uint8_t>(ranked.get(), ranked.get() + 256), expected);
  // A length of zero is valid and ranks all values as ties; a null pointer or a negative length
  // gives no table.
  Block none(RankColours(bytes, 0));
  ASSERT_NE(none, nullptr);
  for (int v = 0; v < 256; ++v) EXPECT_EQ(none.get()[v], v);
  EXPECT_EQ(RankColours(nullptr, 3), nullptr);
  EXPECT_EQ(RankColours(bytes, -1), nullptr);
}

TEST(AddHistogram, CountsTheRowsOfARectangleOnTopOfEarlierCounts) {
  // Three rows of four bytes, eight bytes apart: the bytes between rows are not counted.
  const uint8_t pixels[] = {1, 1, 2, 3, 9, 9, 9, 9, 4, 4, 4, 4, 9, 9, 9, 9, 1, 2, 3, 4};
  // The rows start at bytes 0, 8 and 16. Value 1 occurs twice in the first and once in the third,
  // so its 100 becomes 103; value 4 fills the second and ends the third, which makes 5. The array
  // stops with the last row, so no gap may be read after it.
  std::vector<uint32_t> counts(256, 0);
  counts[1] = 100;
  EXPECT_EQ(AddHistogram(counts.data(), pixels, 4, 3, 8), 0);
  EXPECT_EQ(counts[1], 103u);
  EXPECT_EQ(counts[2], 2u);
  EXPECT_EQ(counts[3], 2u);
  EXPECT_EQ(counts[4], 5u);
  EXPECT_EQ(counts[9], 0u);
  EXPECT_EQ(AddHistogram(nullptr, pixels, 4, 3, 8), 1);
  EXPECT_EQ(AddHistogram(counts.data(), nullptr, 4, 3, 8), 1);
}

}  // namespace
}  // namespace svga
