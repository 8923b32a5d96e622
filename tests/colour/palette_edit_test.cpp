/*
 * Tests changes to palette entries: single colours, flags over a range, and the generated cube and
 * random palettes. Most tests work on a Palette of their own and need no list; the flags-by-name
 * test uses the fixture because it reaches its palette through the library's list. Where untouched
 * bytes matter, the palette is first filled with a pattern that the code under test would not
 * leave by chance. The random test also runs on the shared generator, whose state it saves and
 * rewinds.
 */
#include "svga/colour/palette_edit.h"

#include <gtest/gtest.h>

#include <cstring>

#include "palette_state.h"
#include "svga/util/math_tables.h"
#include "svga/util/random.h"

namespace svga {
namespace {

using PaletteEditTest = svga_test::PaletteStateTest;

TEST(SetPaletteEntry, ClampsComponentsAndClearsOnlyTheUnsetFlag) {
  Palette palette{};
  // 0x80 stands for a bit the function has no business with; everything but PAL_UNSET must
  // survive.
  palette.entry[5].flags = PAL_UNSET | PAL_RESERVED | PAL_KEEP | 0x80;
  SetPaletteEntry(&palette, 5, 300, -5, 128);
  EXPECT_EQ(palette.entry[5].red, 255);
  EXPECT_EQ(palette.entry[5].green, 0);
  EXPECT_EQ(palette.entry[5].blue, 128);
  EXPECT_EQ(palette.entry[5].flags, PAL_RESERVED | PAL_KEEP | 0x80);
  SetPaletteEntry(&palette, 256 + 6, 1, 2, 3);  // the index keeps its low 8 bits
  EXPECT_EQ(palette.entry[6].blue, 3);
  SetPaletteEntry(nullptr, 5, 1, 2, 3);
}

// Both ends are clamped to 0..255, so 250..400 changes 250..255. The reversed range 9..8 changes
// nothing but still returns 0; its expected pair 1, 0 makes `inside` false for every index.
TEST(PaletteFlags, ChangeTheClampedRangeOnly) {
  struct Case {
    int first, last;
    int changed_first, changed_last;  // changed_first > changed_last: nothing
  } cases[] = {
      {10, 20, 10, 20}, {-5, 3, 0, 3}, {250, 400, 250, 255}, {7, 7, 7, 7}, {9, 8, 1, 0},
  };
  for (const Case& c : cases) {
    Palette palette{};
    // A bit set beforehand shows that new flags are added to the old ones, not stored over them.
    for (PaletteEntry& entry : palette.entry) entry.flags = 0x01;
    ASSERT_EQ(SetPaletteFlags(&palette, c.first, c.last, PAL_RESERVED | PAL_KEEP), 0);
    for (int i = 0; i < 256; ++i) {
      bool inside = i >= c.changed_first && i <= c.changed_last;
      EXPECT_EQ(palette.entry[i].flags, inside ? 0x01 | PAL_RESERVED | PAL_KEEP : 0x01)
          << c.first << ".." << c.last << " at " << i;
    }
    // The mask includes 0x01, which every entry has, so entries outside the range would show a
    // clear that went too far.
    ASSERT_EQ(ClearPaletteFlags(&palette, c.first, c.last, PAL_KEEP | 0x01), 0);
    for (int i = 0; i < 256; ++i) {
      bool inside = i >= c.changed_first && i <= c.changed_last;
      EXPECT_EQ(palette.entry[i].flags, inside ? PAL_RESERVED : 0x01) << i;
    }
  }
  EXPECT_EQ(SetPaletteFlags(nullptr, 0, 255, 1), 1);
  EXPECT_EQ(ClearPaletteFlags(nullptr, 0, 255, 1), 1);
}

TEST_F(PaletteEditTest, FlagsByNameWorkOnTheListedPalette) {
  EXPECT_EQ(SetPaletteFlagsByName("NOPE", 0, 255, PAL_KEEP), 1);
  ASSERT_EQ(CreatePalette("KEEPERS"), 0);
  EXPECT_EQ(SetPaletteFlagsByName("keepers", 3, 4, PAL_KEEP), 0);
  const Palette* palette = GetPalette("KEEPERS");
  // Adding a flag does not count as setting a colour, so PAL_UNSET stays.
  EXPECT_EQ(palette->entry[3].flags, PAL_UNSET | PAL_KEEP);
  EXPECT_EQ(palette->entry[5].flags, PAL_UNSET);
  EXPECT_EQ(ClearPaletteFlagsByName("KEEPERS", 0, 255, PAL_UNSET), 0);
  // The pointer was fetched before the clear, so this also shows that the change is made in place
  // in the listed block.
  EXPECT_EQ(palette->entry[3].flags, PAL_KEEP);
  EXPECT_EQ(palette->entry[5].flags, 0);
}

// The index is 2 + 42 * red + 6 * green + blue, with 6 red, 7 green and 6 blue steps, filling
// 2..253. Red and blue run from 21 in steps of 43, green from 18 in steps of 37. Steps 2, 3, 4
// give entry 108: 21 + 86 = 107, 18 + 111 = 129, 21 + 172 = 193.
TEST(MakeCubePalette, FillsTheCubeAndLeavesTheLastTwoEntries) {
  Palette palette;
  std::memset(&palette, 0x5A, sizeof palette);
  MakeCubePalette(&palette);
  struct Expected {
    int index;
    uint8_t red, green, blue;
  } cases[] = {
      {0, 2, 2, 2},         {1, 254, 254, 254},
      {2, 21, 18, 21},      {3, 21, 18, 64},
      {8, 21, 55, 21},      {44, 64, 18, 21},
      {253, 236, 240, 236}, {2 + 42 * 2 + 6 * 3 + 4, 107, 129, 193},
  };
  for (const auto& e : cases) {
    EXPECT_EQ(palette.entry[e.index].red, e.red) << e.index;
    EXPECT_EQ(palette.entry[e.index].green, e.green) << e.index;
    EXPECT_EQ(palette.entry[e.index].blue, e.blue) << e.index;
  }
  for (int i = 0; i < 254; ++i) EXPECT_EQ(palette.entry[i].flags, 0) << i;
  const PaletteEntry untouched{0x5A, 0x5A, 0x5A, 0x5A};
  for (int i : {254, 255}) {
    EXPECT_EQ(std::memcmp(&palette.entry[i], &untouched, 4), 0) << i;
  }
}

TEST(MakeRandomPalette, DrawsRedGreenBlueInOrderFromTheGenerator) {
  // The generator also changes its table as it runs; both are put back for the replay.
  numeric::BuildMathTables();
  numeric::SeedRandom(1234);
  const numeric::RandomState state = numeric::random_state;
  uint32_t table[256];
  std::memcpy(table, numeric::math_tables.random, sizeof table);
  Palette palette;
  std::memset(&palette, 0xFF, sizeof palette);
  MakeRandomPalette(&palette);
  // Rewinding the state without the table, or the reverse, would replay a different sequence.
  numeric::random_state = state;
  std::memcpy(numeric::math_tables.random, table, sizeof table);
  bool all_equal = true;
  for (const PaletteEntry& entry : palette.entry) {
    // After a mismatch && skips the remaining draws, which is harmless as the result is already
    // false. True therefore needs all 768 components to match in order.
    all_equal = all_equal && entry.red == numeric::Random(256);
    all_equal = all_equal && entry.green == numeric::Random(256);
    all_equal = all_equal && entry.blue == numeric::Random(256);
    EXPECT_EQ(entry.flags, 0);
  }
  EXPECT_TRUE(all_equal);
  // A generator stuck on one value would pass the replay, so two entries must also differ.
  EXPECT_NE(std::memcmp(&palette.entry[0], &palette.entry[1], 3), 0);
  MakeRandomPalette(nullptr);
}

}  // namespace
}  // namespace svga
