/*
 * Exercises the search, loading and sizing of data files against real files in a temporary
 * directory. The fixture creates the directories, the tests fill them through names relative to
 * the current directory, and Dir() names the same places absolutely for the search slots. The two
 * search slots are global library state, so the fixture clears them after each test and none leaks
 * into the next. JoinDataPath is tested by itself because it only builds text and needs no files.
 */
#include "svga/files/data_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "display/temp_directory.h"
#include "svga/core/graphics_state.h"

namespace svga {
namespace {

using svga_test::TempDirectory;
using svga_test::WriteFile;

// Takes over the stream: it is read from its current position to the end and then closed, so the
// caller must not use it again. The stream must not be null.
std::string ReadStream(std::FILE* stream) {
  std::string text;
  // An int, not a char, so that a data byte of 0xFF stays distinct from EOF.
  int c;
  while ((c = std::fgetc(stream)) != EOF) text.push_back(static_cast<char>(c));
  std::fclose(stream);
  return text;
}

class DataFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories("first");
    std::filesystem::create_directories("second");
    std::filesystem::create_directories("here/nested");
  }
  // Null empties a slot. Without this, the next test would search a temporary directory that
  // belongs to this one.
  void TearDown() override {
    SetSearchDirectory(0, nullptr);
    SetSearchDirectory(1, nullptr);
  }
  std::string Dir(const char* name) const { return (directory_.path() / name).string(); }

  TempDirectory directory_;
};

TEST_F(DataFilesTest, LooksInTheCurrentDirectoryThenEachSearchDirectoryInTurn) {
  ASSERT_EQ(SetSearchDirectory(0, Dir("first").c_str()), 0);
  ASSERT_EQ(SetSearchDirectory(1, (Dir("second") + "/").c_str()), 0);  // separator kept
  WriteFile("first/a.dat", "first a");
  WriteFile("second/a.dat", "second a");
  WriteFile("second/b.dat", "second b");
  WriteFile("a.dat", "current a");

  struct Case {
    const char* name;
    const char* content;  // null: not found
  } cases[] = {
      {"a.dat", "current a"},
      {"b.dat", "second b"},
      {"c.dat", nullptr},
  };
  for (const Case& c : cases) {
    std::FILE* stream = OpenDataFile(c.name, "rb");
    if (c.content == nullptr) {
      EXPECT_EQ(stream, nullptr) << c.name;
    } else {
      ASSERT_NE(stream, nullptr) << c.name;
      EXPECT_EQ(ReadStream(stream), c.content) << c.name;
    }
  }
  // With the current directory's copy gone, both search directories still hold an a.dat, so
  // getting "first a" proves that slot 0 is tried before slot 1.
  std::filesystem::remove("a.dat");
  EXPECT_EQ(ReadStream(OpenDataFile("a.dat", "rb")), "first a");
}

TEST_F(DataFilesTest, NamesAreUsedAsGivenWithoutNormalisation) {
  // The name "../../up.dat" only reaches the file when it is appended to here/nested, which leads
  // two levels up to the directory holding up.dat.
  ASSERT_EQ(SetSearchDirectory(0, Dir("here/nested").c_str()), 0);
  WriteFile("up.dat", "parent");
  WriteFile("back\\slash.dat", "one name");

  std::FILE* up = OpenDataFile("../../up.dat", "rb");  // reached through the search directory
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(ReadStream(up), "parent");
  std::FILE* backslash = OpenDataFile("back\\slash.dat", "rb");  // an ordinary host character
  ASSERT_NE(backslash, nullptr);
  EXPECT_EQ(ReadStream(backslash), "one name");
  // Only a file whose single name contains a backslash exists, so this would succeed if the two
  // separators were treated as equal.
  EXPECT_EQ(OpenDataFile("back/slash.dat", "rb"), nullptr);
  EXPECT_EQ(OpenDataFile("", "rb"), nullptr);
  EXPECT_EQ(OpenDataFile(nullptr, "rb"), nullptr);
}

TEST_F(DataFilesTest, LongNamesAndDirectoriesDoNotOverrun) {
  // 99 characters is the longest directory accepted. At 100 the call returns 2 and leaves the slot
  // empty rather than storing a cut path, and a slot number other than 0 or 1 returns 1.
  ASSERT_EQ(SetSearchDirectory(0, std::string(99, 'd').c_str()), 0);
  EXPECT_EQ(SetSearchDirectory(1, std::string(100, 'd').c_str()), 2);
  EXPECT_STREQ(gs.search_dir[1], "");
  EXPECT_EQ(SetSearchDirectory(2, "x"), 1);
  EXPECT_EQ(SetSearchDirectory(-1, "x"), 1);
  std::string huge(10000, 'n');
  EXPECT_EQ(OpenDataFile(huge.c_str(), "rb"), nullptr);
  EXPECT_EQ(LoadDataFile(huge.c_str()), nullptr);
}

// directory_chars is an upper limit on the characters taken from the directory, so "datadir" with
// 4 gives "data/a.pal", while 99 takes a shorter text whole. A null directory adds no separator,
// unlike an empty one.
TEST(JoinDataPath, JoinsWithTheHostSeparator) {
  struct Case {
    const char* directory;
    int directory_chars;
    const char* name;
    const char* expected;
  } cases[] = {
      {"data", 99, "a.pal", "data/a.pal"},
      {"data/", 99, "a.pal", "data/a.pal"},
      {"", 99, "a.pal", "/a.pal"},  // an empty directory is the root
      {nullptr, 99, "a.pal", "a.pal"},
      {"datadir", 4, "a.pal", "data/a.pal"},
      {"data\\", 99, "a.pal", "data\\/a.pal"},
  };
  for (const auto& c : cases) {
    char path[64];
    ASSERT_TRUE(JoinDataPath(path, sizeof path, c.directory, c.directory_chars, c.name));
    EXPECT_STREQ(path, c.expected);
  }
  char tiny[6];
  EXPECT_FALSE(JoinDataPath(tiny, sizeof tiny, "data", 99, "a"));  // needs 7 bytes
  EXPECT_TRUE(JoinDataPath(tiny, sizeof tiny, "dat", 99, "a"));    // needs 6
  EXPECT_STREQ(tiny, "dat/a");
}

TEST_F(DataFilesTest, LoadDataFileReadsTheWholeFile) {
  ASSERT_EQ(SetSearchDirectory(1, Dir("second").c_str()), 0);
  // The length is passed explicitly because the first byte is zero and would otherwise end the
  // text: 3 bytes, 7 letters and 2 line-end bytes make 12.
  std::string content("\x00\x01\xFFpalette\n\r", 12);
  WriteFile("second/whole.bin", content);
  int64_t size = 0;
  uint8_t* block = LoadDataFile("whole.bin", &size);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(size, 12);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 12), content);
  // The block belongs to the caller and is released with free, not delete.
  std::free(block);
  EXPECT_EQ(DataFileSize("whole.bin"), 12);
}

TEST_F(DataFilesTest, MissingEmptyOrUnreadableFilesGiveNone) {
  WriteFile("empty.bin", "");
  // A value no size can have, so the check below shows that a failed load leaves the caller's
  // variable untouched.
  int64_t size = -7;
  EXPECT_EQ(LoadDataFile("missing.bin", &size), nullptr);
  EXPECT_EQ(LoadDataFile("empty.bin", &size), nullptr);
  EXPECT_EQ(LoadDataFile("here", &size), nullptr);  // a directory is no data file
  EXPECT_EQ(size, -7);
  EXPECT_EQ(DataFileSize("missing.bin"), 0);
  EXPECT_EQ(DataFileSize("empty.bin"), 0);
}

TEST_F(DataFilesTest, StreamSizeKeepsThePosition) {
  WriteFile("ten.bin", "0123456789");
  std::FILE* stream = std::fopen("ten.bin", "rb");
  ASSERT_NE(stream, nullptr);
  // Measuring must not disturb a reader in mid-file: offset 3 holds the digit '3', which has to be
  // the next byte read afterwards.
  std::fseek(stream, 3, SEEK_SET);
  EXPECT_EQ(StreamSize(stream), 10);
  EXPECT_EQ(std::ftell(stream), 3);
  EXPECT_EQ(std::fgetc(stream), '3');
  std::fclose(stream);
  EXPECT_EQ(StreamSize(nullptr), -1);
}

}  // namespace
}  // namespace svga
