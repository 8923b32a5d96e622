// BuildConversionTable: the documented cases of the region-growing search, and that it
// never hands a cell to an entry that may not be matched.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "svga/colour/conversion_build.h"
#include "svga/core/palette_types.h"

namespace svga {
namespace {

// A palette of which only the given entries are usable.
Palette OnlyEntries(std::initializer_list<std::pair<int, PaletteEntry>> entries) {
  Palette palette;
  for (PaletteEntry& entry : palette.entry) entry = {0, 0, 0, PAL_UNSET};
  for (const auto& [index, entry] : entries) palette.entry[index] = entry;
  return palette;
}

int32_t Cell(int red, int green, int blue) {
  return (blue >> 3) * 1024 + (green >> 3) * 32 + (red >> 3);
}

TEST(BuildConversionTable, Results) {
  Palette palette = OnlyEntries({{1, {1, 2, 3, 0}}});
  ConversionTable table;
  EXPECT_EQ(BuildConversionTable(nullptr, &table), kBuildNoPalette);
  EXPECT_EQ(BuildConversionTable(&palette, nullptr), kBuildNoTable);
  EXPECT_EQ(BuildConversionTable(&palette, &table), kBuildDone);
}

TEST(BuildConversionTable, OneUsableEntryTakesEveryCell) {
  for (const PaletteEntry& colour : {PaletteEntry{0, 0, 0, 0}, PaletteEntry{255, 255, 255, 0},
                                     PaletteEntry{200, 17, 90, 0}, PaletteEntry{3, 250, 128, 0}}) {
    const Palette palette = OnlyEntries({{77, colour}});
    ConversionTable table;
    std::memset(&table, 0xEE, sizeof table);
    ASSERT_EQ(BuildConversionTable(&palette, &table), kBuildDone);
    for (int cell = 0; cell < 32768; ++cell) ASSERT_EQ(table.index[cell], 77) << cell;
  }
}

TEST(BuildConversionTable, APaletteWithoutUsableEntriesLeavesTheTableUntouched) {
  Palette palette = OnlyEntries({});
  palette.entry[3] = {10, 10, 10, PAL_RESERVED};
  ConversionTable table;
  std::memset(&table, 0xEE, sizeof table);
  ASSERT_EQ(BuildConversionTable(&palette, &table), kBuildDone);
  for (int cell = 0; cell < 32768; ++cell) ASSERT_EQ(table.index[cell], 0xEE) << cell;
}

TEST(BuildConversionTable, UnsetAndReservedEntriesAreNeverChosen) {
  Palette palette;
  for (int i = 0; i < 256; ++i) {
    palette.entry[i] = {static_cast<uint8_t>(i * 37), static_cast<uint8_t>(i * 91),
                        static_cast<uint8_t>(i * 13),
                        static_cast<uint8_t>(i % 3 == 0   ? PAL_UNSET
                                             : i % 3 == 1 ? PAL_RESERVED
                                                          : 0)};
  }
  ConversionTable table;
  ASSERT_EQ(BuildConversionTable(&palette, &table), kBuildDone);
  for (int cell = 0; cell < 32768; ++cell) ASSERT_EQ(table.index[cell] % 3, 2) << cell;
}

TEST(BuildConversionTable, TheLaterOfTwoEntriesInOneCellKeepsItButTheEarlierStillGrows) {
  const Palette palette = OnlyEntries({{5, {100, 100, 100, 0}}, {9, {100, 100, 100, 0}}});
  ConversionTable table;
  ASSERT_EQ(BuildConversionTable(&palette, &table), kBuildDone);
  EXPECT_EQ(table.index[Cell(100, 100, 100)], 9);
  // Every other cell is reached first by entry 5 at the same distance, which entry 9 does
  // not beat.
  EXPECT_EQ(table.index[Cell(0, 0, 0)], 5);
  EXPECT_EQ(table.index[Cell(108, 100, 100)], 5);
  EXPECT_EQ(table.index[Cell(255, 255, 255)], 5);
}

TEST(BuildConversionTable, TheBlueFrontWinsBlackUnderTheWeightedDistance) {
  // Red front of entry 0 at offset 96: 96^2 + 4^2 / 2 + 2 * 4^2 = 9256 (distance 96); blue
  // front of entry 1 at offset 128: 128^2 / 2 + 4^2 + 2 * 4^2 = 8240 (distance 90).
  const Palette palette = OnlyEntries({{0, {96, 0, 0, 0}}, {1, {0, 0, 128, 0}}});
  ConversionTable table;
  ASSERT_EQ(BuildConversionTable(&palette, &table), kBuildDone);
  EXPECT_EQ(table.index[Cell(0, 0, 0)], 1);
  EXPECT_EQ(table.index[Cell(96, 0, 0)], 0);
  EXPECT_EQ(table.index[Cell(0, 0, 128)], 1);
}

TEST(BuildConversionTable, EachEntryOwnsItsCellAndNearNeighboursOfAWellSpreadPalette) {
  // An 8-level grey ramp: every cell of a grey lies nearest the grey of its own level.
  Palette palette = OnlyEntries({});
  for (int level = 0; level < 8; ++level) {
    const uint8_t v = static_cast<uint8_t>(level * 32 + 16);
    palette.entry[level] = {v, v, v, 0};
  }
  ConversionTable table;
  ASSERT_EQ(BuildConversionTable(&palette, &table), kBuildDone);
  for (int v = 0; v < 256; v += 8) EXPECT_EQ(table.index[Cell(v, v, v)], v / 32) << v;
}

}  // namespace
}  // namespace svga
