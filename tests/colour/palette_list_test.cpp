/*
 * Tests the library's list of named palettes and its tie to the current palette, both kept in the
 * shared gs. A palette enters through CreatePalette, which makes the block, or RegisterPalette,
 * which takes over one from the caller; from then on the list owns it until its last name is
 * unloaded. Names are matched without regard to case and stored in at most eight characters. The
 * current palette is a pointer and a name held beside the list, so unloading has to clear them
 * when their block goes. The tests count on the fixture for an empty list at the start.
 */
#include "svga/colour/palette_list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "palette_state.h"
#include "svga/colour/palette_edit.h"

namespace svga {
namespace {

using PaletteListTest = svga_test::PaletteStateTest;

// The block is allocated on the heap because the list takes it over once registered. Zeroed flags
// mean that no entry counts as unset.
Palette* NewPalette(uint8_t red) {
  auto* palette = static_cast<Palette*>(std::calloc(1, sizeof(Palette)));
  palette->entry[0].red = red;
  return palette;
}

TEST_F(PaletteListTest, CreatePaletteEntersAnUnsetPaletteUnderEightCharacters) {
  EXPECT_EQ(CreatePalette("SUNSET_EVENING"), 0);
  EXPECT_EQ(gs.palette_list.count, 1);
  EXPECT_EQ(gs.palette_list.capacity, 16);
  EXPECT_STREQ(gs.palette_list.entries[0].name, "SUNSET_E");
  const Palette* palette = gs.palette_list.entries[0].block;
  for (const PaletteEntry& entry : palette->entry) ASSERT_EQ(entry.flags, PAL_UNSET);
  // The stored name is already cut to SUNSET_E, so this is a duplicate and returns 1; a null name
  // returns 2. Neither adds an entry.
  EXPECT_EQ(CreatePalette("sunset_e"), 1);
  EXPECT_EQ(CreatePalette(nullptr), 2);
  EXPECT_EQ(gs.palette_list.count, 1);
}

TEST_F(PaletteListTest, TheListDoublesWhenFull) {
  char name[9];
  // Sixteen names fill the first array and the seventeenth doubles it. Entries keep their index
  // through the move, as P0 at 0 and P16 at 16 show.
  for (int i = 0; i < 17; ++i) {
    std::snprintf(name, sizeof name, "P%d", i);
    ASSERT_EQ(CreatePalette(name), 0);
  }
  EXPECT_EQ(gs.palette_list.capacity, 32);
  EXPECT_EQ(FindPalette("p0"), 0);
  EXPECT_EQ(FindPalette("P16"), 16);
  EXPECT_EQ(FindPalette("P17"), -1);
}

TEST_F(PaletteListTest, RegisterPaletteResults) {
  Palette* block = NewPalette(1);
  EXPECT_EQ(RegisterPalette(nullptr, "A"), 2);
  EXPECT_EQ(RegisterPalette(block, nullptr), 2);
  EXPECT_EQ(RegisterPalette(block, "SKY.PAL"), 0);  // entered as "SKY"
  EXPECT_EQ(FindPalette("sky"), 0);
  // The name is cut at the dot before the lookup, so this one becomes Sky and meets the entry SKY.
  // Result 6 leaves the list as it was.
  EXPECT_EQ(RegisterPalette(block, "Sky.other"), 6);
  EXPECT_EQ(gs.palette_list.count, 1);
}

TEST_F(PaletteListTest, ABlockUnderTwoNamesLivesUntilTheSecondIsUnloaded) {
  Palette* block = NewPalette(77);
  ASSERT_EQ(RegisterPalette(block, "FIRST"), 0);
  ASSERT_EQ(RegisterPalette(block, "SECOND"), 0);
  // Removing the first of two entries moves SECOND from index 1 to 0, which is why entries[0] is
  // the one examined below.
  UnloadPalette("FIRST");
  EXPECT_EQ(FindPalette("FIRST"), -1);
  ASSERT_EQ(FindPalette("SECOND"), 0);
  // Still the caller's block; under the sanitizers a premature free shows here.
  EXPECT_EQ(gs.palette_list.entries[0].block, block);
  EXPECT_EQ(block->entry[0].red, 77);
  UnloadPalette("SECOND");
  EXPECT_EQ(gs.palette_list.count, 0);
}

TEST_F(PaletteListTest, UnloadCutsTheNameAtItsFirstDotAndForgetsTheCurrentPalette) {
  ASSERT_EQ(CreatePalette("PC_STD"), 0);
  ASSERT_EQ(CreatePalette("OTHER"), 0);
  MakeCurrentPalette(gs.palette_list.entries[0].block, "PC_STD");
  // The cut is at the first dot, not the last: pc_std.bak would match no entry.
  UnloadPalette("pc_std.bak.pal");
  EXPECT_EQ(FindPalette("PC_STD"), -1);
  EXPECT_EQ(gs.current_palette, nullptr);
  EXPECT_STREQ(gs.current_palette_name, "");
  EXPECT_EQ(FindPalette("OTHER"), 0);
  // Null and unknown names are ignored, leaving OTHER in place.
  UnloadPalette(nullptr);
  UnloadPalette("MISSING");
  EXPECT_EQ(gs.palette_list.count, 1);
}

TEST_F(PaletteListTest, UnloadingAnotherNameKeepsTheCurrentPalette) {
  ASSERT_EQ(CreatePalette("A"), 0);
  ASSERT_EQ(CreatePalette("B"), 0);
  Palette* a = gs.palette_list.entries[0].block;
  MakeCurrentPalette(a, "A");
  UnloadPalette("B");
  EXPECT_EQ(gs.current_palette, a);
  EXPECT_STREQ(gs.current_palette_name, "A");
}

// After the rename the list says B while the current name still says A. A check by name alone
// would miss the match, so the current palette has to be recognised by its block.
TEST_F(PaletteListTest, FreeingTheCurrentBlockUnderAnotherNameClearsTheCurrentPalette) {
  ASSERT_EQ(CreatePalette("A"), 0);
  MakeCurrentPalette(gs.palette_list.entries[0].block, "A");
  ASSERT_EQ(RenamePalette("A", "B"), 0);
  EXPECT_STREQ(gs.current_palette_name, "A");  // renaming leaves the current name
  UnloadPalette("B");
  EXPECT_EQ(gs.current_palette, nullptr);  // never left pointing at a freed block
}

TEST_F(PaletteListTest, PartialUnloadKeepsTheLibrarysPalettes) {
  for (const char* name : {"A", "B", "%MOUSE", "C", "D", "%FONT"}) {
    ASSERT_EQ(CreatePalette(name), 0);
  }
  MakeCurrentPalette(gs.palette_list.entries[FindPalette("C")].block, "C");
  // With 0 the names starting with % stay. C is freed and was current, so the current pointer must
  // be cleared as well.
  UnloadPalettes(0);
  EXPECT_EQ(gs.palette_list.count, 2);
  EXPECT_GE(FindPalette("%MOUSE"), 0);
  EXPECT_GE(FindPalette("%FONT"), 0);
  EXPECT_EQ(gs.current_palette, nullptr);

  // A nonzero argument drops the library's palettes too and releases the array itself.
  UnloadPalettes(-1);
  EXPECT_EQ(gs.palette_list.entries, nullptr);
  EXPECT_EQ(gs.palette_list.count, 0);
  EXPECT_EQ(gs.palette_list.capacity, 0);
  UnloadPalettes(1);  // no list: nothing
}

// Result 2 covers a missing list, a null name and an unknown source; 1 means that the new name is
// taken, in whatever case. On success the new name is cut to eight characters.
TEST_F(PaletteListTest, RenamePaletteResults) {
  EXPECT_EQ(RenamePalette("A", "B"), 2);  // no list
  ASSERT_EQ(CreatePalette("A"), 0);
  ASSERT_EQ(CreatePalette("B"), 0);
  EXPECT_EQ(RenamePalette(nullptr, "C"), 2);
  EXPECT_EQ(RenamePalette("A", nullptr), 2);
  EXPECT_EQ(RenamePalette("MISSING", "C"), 2);
  EXPECT_EQ(RenamePalette("A", "b"), 1);
  EXPECT_EQ(RenamePalette("a", "EVENLONGER"), 0);
  EXPECT_STREQ(gs.palette_list.entries[0].name, "EVENLONG");
}

TEST_F(PaletteListTest, CopyPaletteCopiesAllBytesIncludingFlags) {
  EXPECT_EQ(CopyPalette("A", "B"), 2);  // no list
  ASSERT_EQ(CreatePalette("A"), 0);
  Palette* source = gs.palette_list.entries[0].block;
  // Entry 9 loses PAL_UNSET here and gains PAL_RESERVED next, while the others stay unset, so the
  // byte comparison covers differing flags as well as colours.
  SetPaletteEntry(source, 9, 10, 20, 30);
  source->entry[9].flags |= PAL_RESERVED;
  EXPECT_EQ(CopyPalette("A", nullptr), 2);
  EXPECT_EQ(CopyPalette("MISSING", "B"), 2);
  // Copying a palette onto its own name is refused as a duplicate, since the case is ignored.
  EXPECT_EQ(CopyPalette("A", "a"), 1);
  ASSERT_EQ(CopyPalette("a", "B"), 0);
  const Palette* copy = gs.palette_list.entries[FindPalette("B")].block;
  EXPECT_NE(copy, source);
  EXPECT_EQ(std::memcmp(copy, source, sizeof(Palette)), 0);
}

// Adding the seventeenth entry reallocates the entry array, so a pointer to an entry taken before
// that would dangle. The palette blocks themselves do not move, and the source must still be P3's.
TEST_F(PaletteListTest, CopyingIntoAFullListStillCopiesTheSource) {
  char name[9];
  for (int i = 0; i < 16; ++i) {  // the next entry moves the array
    std::snprintf(name, sizeof name, "P%d", i);
    ASSERT_EQ(CreatePalette(name), 0);
  }
  SetPaletteEntry(gs.palette_list.entries[3].block, 0, 1, 2, 3);
  ASSERT_EQ(CopyPalette("P3", "COPY"), 0);
  EXPECT_EQ(std::memcmp(gs.palette_list.entries[16].block, gs.palette_list.entries[3].block,
                        sizeof(Palette)),
            0);
}

TEST_F(PaletteListTest, GetPaletteFindsAListedNameInAnyCase) {
  EXPECT_EQ(GetPalette(nullptr), nullptr);
  ASSERT_EQ(CreatePalette("Night"), 0);
  EXPECT_EQ(GetPalette("NIGHT"), gs.palette_list.entries[0].block);
  // The count shows that finding a listed name adds no second entry.
  EXPECT_EQ(gs.palette_list.count, 1);
}

}  // namespace
}  // namespace svga
