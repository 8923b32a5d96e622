/*
 * Checks the built-in 256-colour table and its import into the palette list. The table is sampled
 * at chosen indices and then scanned whole for the properties shared by its entries. The import
 * tests run on a fixture that resets the library state and records DAC traffic, which lets them
 * prove that importing changes the list and the current palette but not the hardware.
 */
#include "svga/colour/standard_colormap.h"

#include <gtest/gtest.h>

#include <cstring>

#include "palette_state.h"

namespace svga {
namespace {

using StandardColormapTest = svga_test::PaletteStateTest;

// The components are the stored 8-bit values and not the DAC levels: level 42 appears as 4 * 42 +
// 2 = 170 and level 63 as 254.
struct Expected {
  int index;
  uint8_t red, green, blue;
};

TEST(StandardColormap, HoldsTheBiosDefaultLevelsAsFourVPlusTwo) {
  const Expected cases[] = {
      {0, 2, 2, 2},
      {1, 2, 2, 170},
      {6, 170, 86, 2},
      {7, 170, 170, 170},
      {8, 86, 86, 86},
      {9, 86, 86, 254},
      {15, 254, 254, 254},
      {16, 2, 2, 2},
      {17, 22, 22, 22},
      {23, 98, 98, 98},
      {31, 254, 254, 254},
      // ring 0: levels 0, 16, 31, 47, 63
      {32, 2, 2, 254},
      {33, 66, 2, 254},
      {36, 254, 2, 254},
      {40, 254, 2, 2},
      {44, 254, 254, 2},
      {48, 2, 254, 2},
      {52, 2, 254, 254},
      {55, 2, 66, 254},
      // ring 1 starts at 56 with levels 31 .. 63
      {56, 126, 126, 254},
      {57, 158, 126, 254},
      // ring 3 (levels 0, 7, 14, 21, 28), ring 8 (11, 12, 13, 15, 16)
      {104, 2, 2, 114},
      {106, 58, 2, 114},
      {224, 46, 46, 66},
      {247, 46, 50, 66},
      {248, 2, 2, 2},
      {255, 2, 2, 2},
  };
  const Palette& colormap = StandardColormap();
  for (const Expected& e : cases) {
    const PaletteEntry& entry = colormap.entry[e.index];
    EXPECT_EQ(entry.red, e.red) << e.index;
    EXPECT_EQ(entry.green, e.green) << e.index;
    EXPECT_EQ(entry.blue, e.blue) << e.index;
  }
  // The cases above are samples, whereas this pass covers all the entries.
  for (const PaletteEntry& entry : colormap.entry) {
    EXPECT_EQ(entry.flags, 0);
    EXPECT_EQ(entry.red % 4, 2);  // every component is a 6-bit level stored as 4v + 2
  }
}

TEST_F(StandardColormapTest, ImportMakesPcStdCurrentWithoutTouchingTheDac) {
  ImportStandardColormap();
  // The recorder logs what reaches the DAC, so an empty log and a zero read count mean that
  // colours are sent only by a later step such as selecting the palette.
  EXPECT_TRUE(machine_.writes.empty());
  EXPECT_EQ(machine_.reads, 0);
  ASSERT_EQ(FindPalette("PC_STD"), 0);
  EXPECT_EQ(gs.current_palette, gs.palette_list.entries[0].block);
  EXPECT_STREQ(gs.current_palette_name, "PC_STD");
  EXPECT_EQ(std::memcmp(gs.current_palette, &StandardColormap(), sizeof(Palette)), 0);
}

TEST_F(StandardColormapTest, ImportReusesAnExistingPcStd) {
  // The lower-case name still matches "PC_STD", so the import must fill this block in place and
  // not add a second entry. Pointers taken before the import therefore stay good.
  ASSERT_EQ(CreatePalette("pc_std"), 0);
  Palette* existing = GetPalette("PC_STD");
  ImportStandardColormap();
  EXPECT_EQ(gs.palette_list.count, 1);
  EXPECT_EQ(gs.current_palette, existing);
  EXPECT_EQ(existing->entry[15].red, 254);
  EXPECT_EQ(existing->entry[15].flags, 0);  // the unset flags are gone
}

}  // namespace
}  // namespace svga
