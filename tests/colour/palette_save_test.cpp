/*
 * Checks that a listed palette is written to disk byte for byte, and how the file name is formed
 * from the palette's name. The fixture lists one palette with a known pattern, and the tests save
 * it and compare the file with the block in memory. Relative paths resolve inside the fixture's
 * temporary directory. The name rule is also tested alone, since PaletteFileName needs no library
 * state.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "display/temp_directory.h"
#include "palette_state.h"
#include "svga/colour/palette_edit.h"
#include "svga/colour/palette_file.h"

namespace svga {
namespace {

using svga_test::ReadFile;

class PaletteSaveTest : public svga_test::PaletteStateTest {
 protected:
  void SetUp() override {
    PaletteStateTest::SetUp();
    // The name carries an extension that is not ".pal", so that the tests can see it replaced in
    // the file name.
    ASSERT_EQ(CreatePalette("PIC.BAK"), 0);  // entered as "PIC.BAK"
    palette_ = GetPalette("PIC.BAK");
    // The products wrap modulo 256. The flags get varied values too, so a writer that cleared or
    // masked them would be noticed.
    for (int i = 0; i < 256; ++i) {
      palette_->entry[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                            static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i * 13)};
    }
  }
  // Reads the block at the time of the call, so it is meant for use while the palette is still
  // listed.
  std::string Bytes() const { return std::string(reinterpret_cast<char*>(palette_), 1024); }

  svga_test::TempDirectory directory_;
  Palette* palette_ = nullptr;
};

TEST_F(PaletteSaveTest, WritesTheThousandAndTwentyFourBytesAsTheyAre) {
  // The lookup ignores case, but the file takes the caller's spelling, hence "pic.pal" and not
  // "PIC.pal".
  ASSERT_EQ(SavePalette("pic.bak", nullptr), 0);  // extension replaced, current directory
  EXPECT_EQ(ReadFile("pic.pal"), Bytes());
  EXPECT_FALSE(std::filesystem::exists("pic.bak"));
}

TEST_F(PaletteSaveTest, JoinsTheDirectoryWithOneSeparator) {
  std::filesystem::create_directory("out");
  struct Case {
    std::string directory;
    const char* file;
  } cases[] = {
      {"out", "out/PIC.pal"},
      {"out/", "out/PIC.pal"},
      {(directory_.path() / "out").string(), "out/PIC.pal"},
  };
  for (const Case& c : cases) {
    // All three cases name the same file. Without the removal, a save that went elsewhere could
    // pass on the file left by the case before.
    std::filesystem::remove(c.file);
    ASSERT_EQ(SavePalette("PIC.BAK", c.directory.c_str()), 0) << c.directory;
    EXPECT_EQ(ReadFile(c.file), Bytes()) << c.directory;
  }
}

TEST_F(PaletteSaveTest, KeepsTheFirst240CharactersOfTheDirectory) {
  // The directory made here has exactly the 240 characters that are kept, so the save succeeds
  // only if "IGNORED" is cut off.
  std::string directory(240, 'd');
  std::filesystem::create_directory(directory);
  ASSERT_EQ(SavePalette("PIC.BAK", (directory + "IGNORED").c_str()), 0);
  EXPECT_EQ(ReadFile(directory + "/PIC.pal"), Bytes());
}

TEST_F(PaletteSaveTest, TruncatesAnExistingFile) {
  // The old file is longer than a palette, so bytes left after the first 1024 would make the
  // comparison fail.
  svga_test::WriteFile("PIC.pal", std::string(5000, 'x'));
  ASSERT_EQ(SavePalette("PIC.BAK", nullptr), 0);
  EXPECT_EQ(ReadFile("PIC.pal"), Bytes());
}

TEST_F(PaletteSaveTest, Failures) {
  // A null or unlisted name gives 2, while a file that cannot be created gives 4.
  EXPECT_EQ(SavePalette(nullptr, nullptr), 2);
  EXPECT_EQ(SavePalette("OTHER", nullptr), 2);
  EXPECT_EQ(SavePalette("PIC.BAK", "no/such/directory"), 4);
  UnloadPalettes(1);
  EXPECT_EQ(SavePalette("PIC.BAK", nullptr), 2);  // empty list
  EXPECT_FALSE(std::filesystem::exists("PIC.pal"));
}

// A ".pal" ending in any case is set aside and kept as given, and the rest is cut to eight
// characters: "VERYLONGNAME.pal" becomes "VERYLONG" plus ".pal".
TEST(PaletteFileName, AppendsTheExtensionOnceAndKeepsEightCharacters) {
  struct Case {
    const char* name;
    const char* file;
  } cases[] = {
      {"SUNSET", "SUNSET.pal"},
      {"sunset.pal", "sunset.pal"},
      {"PC_STD.PAL", "PC_STD.PAL"},  // the extension as given: host names have case
      {"Sky.Pal", "Sky.Pal"},
      {"VERYLONGNAME", "VERYLONG.pal"},
      {"VERYLONGNAME.pal", "VERYLONG.pal"},
      {"photo.bmp", "photo.bm.pal"},  // another extension is part of the 8 characters
      {".pal", ".pal"},
      {"", ".pal"},
  };
  for (const Case& c : cases) {
    char file[16];
    ASSERT_TRUE(PaletteFileName(c.name, file, sizeof file)) << c.name;
    EXPECT_STREQ(file, c.file) << c.name;
  }
  // "SUNSET.pal" needs 11 bytes with its terminator, so a buffer of 8 is refused.
  char small[8];
  EXPECT_FALSE(PaletteFileName("SUNSET", small, sizeof small));
}

}  // namespace
}  // namespace svga
