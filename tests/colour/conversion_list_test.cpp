// The conversion list, the current conversion table and .ccv files: building and loading
// by name, saving and reading back, replacing, renaming and unloading, and files from
// outside that are not one table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "conversion_state.h"
#include "svga/colour/conversion_build.h"
#include "svga/colour/conversion_list.h"
#include "svga/colour/palette_edit.h"
#include "svga/colour/palette_list.h"
#include "svga/colour/standard_colormap.h"
#include "svga/files/data_files.h"
#include "svga/files/report_log.h"

namespace svga {
namespace {

using svga_test::ReadFile;
using svga_test::WriteFile;

// The tests work on gs.conversion_list, which ties names to table blocks. GetConversionTable looks
// for a name in the list first, then for a file of that name with the extension .ccv, and last
// builds a table from the palette of that name; its flags cut this search short.
class ConversionListTest : public svga_test::ConversionStateTest {
 protected:
  // A listed palette `name` with a few usable entries.
  static void MakePalette(const char* name, uint8_t shade) {
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(CreatePalette(name), 0);
    Palette* palette = GetPalette(name);
    // A shade of up to 31 keeps red within a byte, as 7 * 32 + 31 = 255; blue is masked to stay in
    // range.
    for (int i = 0; i < 8; ++i)
      SetPaletteEntry(palette, i, i * 32 + shade, 255 - i * 30, (i * 77 + shade) & 255);
  }
  // Builds a reference table straight from the palette as it is at the time of the call, without
  // touching the list.
  static std::vector<uint8_t> Built(const char* palette_name) {
    ConversionTable table;
    std::memset(&table, 0, sizeof table);
    EXPECT_EQ(BuildConversionTable(GetPalette(palette_name), &table), kBuildDone);
    return std::vector<uint8_t>(table.index, table.index + sizeof table.index);
  }
  // Returns a copy, which stays valid after the table itself has been rebuilt or unloaded.
  static std::vector<uint8_t> Bytes(const ConversionTable* table) {
    return std::vector<uint8_t>(table->index, table->index + sizeof table->index);
  }
};

TEST_F(ConversionListTest, AnUnlistedNameIsBuiltFromItsPaletteAndListed) {
  MakePalette("sky", 3);
  EXPECT_EQ(GetConversionTable(nullptr, 0), nullptr);
  EXPECT_EQ(GetConversionTable("", 0), nullptr);
  ConversionTable* table = GetConversionTable("sky", 0);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(Bytes(table), Built("sky"));
  EXPECT_EQ(gs.conversion_list.count, 1);
  EXPECT_EQ(GetConversionTable("SKY", 0), table);  // listed, any letter case
  // With no list entry, file or palette of that name the call fails, and the count below shows
  // that it leaves no empty entry behind.
  EXPECT_EQ(GetConversionTable("nosuch", 0), nullptr);
  EXPECT_EQ(gs.conversion_list.count, 1);
}

TEST_F(ConversionListTest, NoBuildWantsAListedTableOrAFile) {
  MakePalette("sky", 3);
  // The palette exists, but the flag forbids building from it, so nothing is listed.
  EXPECT_EQ(GetConversionTable("sky", CCV_NO_BUILD), nullptr);
  EXPECT_EQ(gs.conversion_list.count, 0);
  std::vector<uint8_t> bytes(32768);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 5);
  WriteFile("sky.ccv", bytes);
  ConversionTable* table = GetConversionTable("sky", CCV_NO_BUILD);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(Bytes(table), bytes);
}

TEST_F(ConversionListTest, BuildRebuildsAListedTableFromThePaletteAsItIsNow) {
  MakePalette("sky", 3);
  ConversionTable* table = GetConversionTable("sky", 0);
  ASSERT_NE(table, nullptr);
  // A listed table does not follow later palette edits; it stays as built until CCV_BUILD asks for
  // a new build.
  SetPaletteEntry(GetPalette("sky"), 0, 250, 0, 250);
  // The rebuild happens in the same block, so pointers that callers already hold stay valid.
  EXPECT_EQ(GetConversionTable("sky", CCV_BUILD), table);
  EXPECT_EQ(Bytes(table), Built("sky"));
  // With the flag a file is not consulted.
  WriteFile("other.ccv", std::vector<uint8_t>(32768, 1));
  MakePalette("other", 9);
  // Without the flag the file of ones would be found before the palette and loaded.
  ConversionTable* other = GetConversionTable("other", CCV_BUILD);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(Bytes(other), Built("other"));
}

TEST_F(ConversionListTest, ASavedTableReadsBackTheSame) {
  ImportStandardColormap();
  ConversionTable* table = GetConversionTable("PC_STD", 0);
  ASSERT_NE(table, nullptr);
  // Copied now, because unloading the table below ends the life of its block.
  const std::vector<uint8_t> saved = Bytes(table);
  // Saving does not create directories: a missing one gives result 3, as SaveResults shows.
  std::filesystem::create_directories("tables");
  ASSERT_EQ(SaveConversionTable("PC_STD", "tables"), 0);
  // The file is the bare index array, with no header or trailer.
  EXPECT_EQ(ReadFile("tables/PC_STD.ccv"), std::string(saved.begin(), saved.end()));
  ASSERT_EQ(UnloadConversionTable("PC_STD"), 0);
  UnloadPalettes(1);  // nothing to build from: the file must be read
  // The file lies in a subdirectory, so it is found only once that is a search directory.
  ASSERT_EQ(SetSearchDirectory(1, "tables"), 0);
  ConversionTable* loaded = GetConversionTable("PC_STD", 0);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(Bytes(loaded), saved);
}

TEST_F(ConversionListTest, SaveResults) {
  MakePalette("sky", 3);
  ASSERT_NE(GetConversionTable("sky", 0), nullptr);
  // The results are 1 for a missing name, 2 for a name that is not listed and 3 for a file that
  // cannot be written.
  EXPECT_EQ(SaveConversionTable(nullptr, nullptr), 1);
  EXPECT_EQ(SaveConversionTable("", nullptr), 1);
  EXPECT_EQ(SaveConversionTable("cloud", nullptr), 2);
  EXPECT_EQ(SaveConversionTable("sky", "no/such/dir"), 3);
  // The list ignores letter case, but the file takes its name from the argument as typed, hence
  // SKY.ccv for the table listed as "sky".
  EXPECT_EQ(SaveConversionTable("SKY", ""), 0);  // no directory part for an empty one
  EXPECT_TRUE(std::filesystem::exists("SKY.ccv"));
  ASSERT_EQ(RegisterConversionTable("dusk.ccv", GetConversionTable("sky", 0)), 0);
  EXPECT_EQ(SaveConversionTable("dusk.ccv", nullptr), 0);  // no second extension
  EXPECT_TRUE(std::filesystem::exists("dusk.ccv"));
  // A directory that already ends in a slash is accepted as well.
  EXPECT_EQ(SaveConversionTable("sky", "./"), 0);
  EXPECT_EQ(std::filesystem::file_size("sky.ccv"), 32768u);
}

TEST_F(ConversionListTest, UnloadingTheCurrentTableClearsItAndPartialUnloadKeepsIt) {
  MakePalette("one", 1);
  MakePalette("two", 2);
  MakePalette("three", 3);
  ConversionTable* one = GetConversionTable("one", 0);
  ASSERT_NE(GetConversionTable("two", 0), nullptr);
  ASSERT_NE(GetConversionTable("three", 0), nullptr);
  gs.current_conversion = one;
  // With 0 the current table is spared and all others go.
  EXPECT_EQ(UnloadConversionTables(0), 0);
  ASSERT_EQ(gs.conversion_list.count, 1);
  EXPECT_EQ(gs.conversion_list.entries[0].block, one);
  EXPECT_EQ(gs.current_conversion, one);
  // Unloading by name does not spare the current table, so gs.current_conversion has to be cleared
  // with it or it would point at a freed block.
  EXPECT_EQ(UnloadConversionTable("ONE"), 0);
  EXPECT_EQ(gs.current_conversion, nullptr);
  EXPECT_EQ(UnloadConversionTable("one"), 1);
  EXPECT_EQ(UnloadConversionTable(""), 1);
}

TEST_F(ConversionListTest, ASharedTableIsFreedWithItsLastName) {
  MakePalette("one", 1);
  ConversionTable* one = GetConversionTable("one", 0);
  // Two entries now share one block. It may be freed only when no other entry refers to it;
  // otherwise "alias" and the current table would dangle after the first unload.
  ASSERT_EQ(RegisterConversionTable("alias", one), 0);
  EXPECT_EQ(RegisterConversionTable("ALIAS", one), 1);
  gs.current_conversion = one;
  ASSERT_EQ(UnloadConversionTable("one"), 0);
  EXPECT_EQ(gs.current_conversion, one);  // still listed as "alias"
  EXPECT_EQ(GetConversionTable("alias", CCV_NO_BUILD), one);
  ASSERT_EQ(UnloadConversionTable("alias"), 0);
  EXPECT_EQ(gs.current_conversion, nullptr);
}

TEST_F(ConversionListTest, ReplaceMovesTheCurrentTableAlongAndRenameKeepsNamesUnique) {
  MakePalette("one", 1);
  MakePalette("two", 2);
  ConversionTable* one = GetConversionTable("one", 0);
  ASSERT_NE(GetConversionTable("two", 0), nullptr);
  gs.current_conversion = one;
  // The list takes over the block when the replacement succeeds, so it comes from malloc and the
  // test never frees it. The two refused calls below leave it with the caller, which is why it can
  // be passed again.
  auto* fresh = static_cast<ConversionTable*>(std::malloc(sizeof(ConversionTable)));
  std::memset(fresh, 7, sizeof *fresh);
  EXPECT_EQ(ReplaceConversionTable("one", nullptr), 1);
  EXPECT_EQ(ReplaceConversionTable("nine", fresh), 2);
  ASSERT_EQ(ReplaceConversionTable("one", fresh), 0);
  // The old block was the current table, so the current pointer must move to the new one together
  // with the entry.
  EXPECT_EQ(gs.current_conversion, fresh);
  EXPECT_EQ(GetConversionTable("one", CCV_NO_BUILD), fresh);

  // The results are 1 for an empty new name, 2 for an unlisted old name and 3 for a new name
  // already taken in any letter case.
  EXPECT_EQ(RenameConversionTable("one", ""), 1);
  EXPECT_EQ(RenameConversionTable("nine", "ten"), 2);
  EXPECT_EQ(RenameConversionTable("one", "TWO"), 3);
  ASSERT_EQ(RenameConversionTable("one", "a-name-of-more-than-19-characters"), 0);
  // A name keeps its first 19 characters. Lookups cut their argument the same way, so the longer
  // spelling below still finds the entry.
  EXPECT_STREQ(gs.conversion_list.entries[0].name, "a-name-of-more-than");
  EXPECT_EQ(GetConversionTable("a-name-of-more-than-19", CCV_NO_BUILD), fresh);
}

TEST_F(ConversionListTest, FreeConversionTablesLeavesNoList) {
  MakePalette("one", 1);
  gs.current_conversion = GetConversionTable("one", 0);
  FreeConversionTables();
  // The array of entries goes too, not just the tables in it, so count and capacity must both
  // return to 0.
  EXPECT_EQ(gs.conversion_list.entries, nullptr);
  EXPECT_EQ(gs.conversion_list.count, 0);
  EXPECT_EQ(gs.conversion_list.capacity, 0);
  EXPECT_EQ(gs.current_conversion, nullptr);
}

TEST_F(ConversionListTest, TheListStartsWithEightAndGrowsByEight) {
  char name[8] = "t0";
  for (int i = 0; i < 9; ++i) {
    // The same buffer serves for all nine names, t0 to t8, so the list has to keep its own copy of
    // each.
    name[1] = static_cast<char>('0' + i);
    ASSERT_EQ(RegisterConversionTable(
                  name, static_cast<ConversionTable*>(std::malloc(sizeof(ConversionTable)))),
              0);
    // Entries 1 to 8 fit the first allocation; the ninth, at i = 8, raises the capacity to 16.
    EXPECT_EQ(gs.conversion_list.capacity, i < 8 ? 8 : 16);
  }
}

// The name becomes the suffix of the test's name, for which googletest allows only letters, digits
// and underscores.
struct BadTableFile {
  std::string name;
  std::vector<uint8_t> bytes;
};

class BadTableFiles : public svga_test::ConversionStateTest,
                      public ::testing::WithParamInterface<BadTableFile> {};

TEST_P(BadTableFiles, AreRefusedLoggedAndChangeNothing) {
  ASSERT_EQ(CreatePalette("kept"), 0);
  SetPaletteEntry(GetPalette("kept"), 1, 10, 20, 30);
  ConversionTable* kept = GetConversionTable("kept", 0);
  ASSERT_NE(kept, nullptr);
  gs.current_conversion = kept;
  ASSERT_EQ(CreatePalette("bad"), 0);  // a palette to build from, which must not be used
  WriteFile("bad.ccv", GetParam().bytes);
  gs.lib_flags |= kLibReportLog;
  ASSERT_EQ(CreateReport(), 0);
  // Taken before the first attempt, so that the growth checked at the end comes from the refused
  // loads.
  const std::string report_before = ReadFile(gs.report_name);

  // A file that is found but refused ends the search: there is no fall back to the palette "bad",
  // although the flags would allow a build.
  EXPECT_EQ(GetConversionTable("bad", 0), nullptr);
  EXPECT_EQ(GetConversionTable("bad", CCV_NO_BUILD), nullptr);
  EXPECT_EQ(gs.conversion_list.count, 1);
  EXPECT_EQ(gs.current_conversion, kept);
  const std::string report = ReadFile(gs.report_name);
  EXPECT_NE(report.find("bad.ccv refused"), std::string::npos) << report;
  EXPECT_GT(report.size(), report_before.size());
}

// Only a length of exactly 32768 bytes is one table. The cases sit one byte to either side of it,
// and 65536 shows that a whole multiple is refused too.
INSTANTIATE_TEST_SUITE_P(
    Files, BadTableFiles,
    ::testing::Values(BadTableFile{"Empty", {}}, BadTableFile{"OneByte", {1}},
                      BadTableFile{"OneByteShort", std::vector<uint8_t>(32767, 3)},
                      BadTableFile{"OneByteLong", std::vector<uint8_t>(32769, 3)},
                      BadTableFile{"TwoTables", std::vector<uint8_t>(65536, 3)}),
    [](const auto& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace svga
