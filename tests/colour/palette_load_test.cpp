// Palettes from ".pal" files and into the DAC, on the virtual PC: files are found through
// its DOS, colours reach its DAC through the ports.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "display/virtual_pc_fixture.h"
#include "machine/vga/dac.h"
#include "machine/vga/vga_core.h"
#include "palette_state.h"
#include "svga/colour/dac.h"
#include "svga/colour/palette_edit.h"
#include "svga/colour/palette_file.h"
#include "svga/colour/palette_list.h"
#include "svga/colour/standard_colormap.h"

namespace svga {
namespace {

using svga_test::WriteFile;

// Byte i is seed + 7 * i modulo 256, so two files made with different seeds differ at each offset:
// seed 1 starts 1, 8, 15 and seed 2 starts 2, 9, 16. The size is that of 256 entries of four
// bytes.
std::vector<uint8_t> PaletteBytes(uint8_t seed) {
  std::vector<uint8_t> bytes(1024);
  for (int i = 0; i < 1024; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7);
  return bytes;
}

// A null palette counts as a mismatch, so a failed load gives a failed expectation instead of a
// crash. The comparison takes in the flags bytes as well as the colours.
bool Holds(const Palette* palette, const std::vector<uint8_t>& bytes) {
  return palette != nullptr && std::memcmp(palette, bytes.data(), 1024) == 0;
}

// The library state is reset after the base fixture is up and again before it goes down, so both
// resets run while the virtual PC exists. Keep that order when adding steps.
class PaletteLoadTest : public svga_test::VirtualPcTest {
 protected:
  void SetUp() override {
    VirtualPcTest::SetUp();
    svga::ResetLibraryState();
  }
  void TearDown() override {
    svga::ResetLibraryState();
    VirtualPcTest::TearDown();
  }
};

TEST_F(PaletteLoadTest, AnUnlistedNameIsLoadedOnceAndFoundInAnyCase) {
  WriteFile("sunset.pal", PaletteBytes(1));
  Palette* first = GetPalette("sunset");
  ASSERT_TRUE(Holds(first, PaletteBytes(1)));
  // The file now holds other bytes under the same name. The same pointer and the seed 1 contents
  // checked below show that a listed palette wins over its file.
  WriteFile("sunset.pal", PaletteBytes(2));  // not read again
  EXPECT_EQ(GetPalette("sunset"), first);
  EXPECT_EQ(GetPalette("SUNSET"), first);
  EXPECT_EQ(gs.palette_list.count, 1);
  EXPECT_TRUE(Holds(first, PaletteBytes(1)));
}

TEST_F(PaletteLoadTest, ANameEndingInPalGetsNoSecondExtension) {
  WriteFile("SKY.PAL", PaletteBytes(3));
  // A decoy with other contents: were the extension added to a name that already has it, seed 4 or
  // nothing would come back instead of seed 3.
  WriteFile("SKY.PAL.pal", PaletteBytes(4));  // 8.3-invalid: DOS would not show it anyway
  EXPECT_TRUE(Holds(GetPalette("SKY.PAL"), PaletteBytes(3)));
  EXPECT_STREQ(gs.palette_list.entries[0].name, "SKY.PAL");
}

TEST_F(PaletteLoadTest, TheFirstSearchDirectoryIsTriedAfterTheCurrentOne) {
  std::filesystem::create_directories("pals");
  std::filesystem::create_directories("more");
  WriteFile("pals/dusk.pal", PaletteBytes(5));
  WriteFile("more/dawn.pal", PaletteBytes(6));
  WriteFile("noon.pal", PaletteBytes(7));
  // The name exists in both places with different seeds. Getting seed 7 back shows that the
  // current directory is tried before the search directory, which would have given seed 8.
  WriteFile("pals/noon.pal", PaletteBytes(8));
  ASSERT_EQ(SetSearchDirectory(0, "pals"), 0);
  ASSERT_EQ(SetSearchDirectory(1, "more"), 0);
  EXPECT_TRUE(Holds(GetPalette("dusk"), PaletteBytes(5)));
  EXPECT_TRUE(Holds(GetPalette("noon"), PaletteBytes(7)));
  EXPECT_EQ(GetPalette("dawn"), nullptr);  // palettes use the first search directory only
}

TEST_F(PaletteLoadTest, AFileThatIsNotOnePaletteLeavesTheListAsItWas) {
  ASSERT_EQ(CreatePalette("KEPT"), 0);
  ASSERT_EQ(SelectPalette("KEPT"), 0);
  Palette* kept = gs.current_palette;
  // The sizes lie one byte either side of 1024, so neither a short read nor a file with bytes left
  // over is taken as a palette.
  WriteFile("short.pal", std::vector<uint8_t>(1023, 9));
  WriteFile("long.pal", std::vector<uint8_t>(1025, 9));
  WriteFile("empty.pal", std::vector<uint8_t>());
  // The name matches but belongs to a directory, so finding the name is not enough for a load.
  std::filesystem::create_directory("dir.pal");
  for (const char* name : {"short", "long", "empty", "dir", "missing"}) {
    EXPECT_EQ(GetPalette(name), nullptr) << name;
    // Selecting goes through the same failed load and reports 2. The checks after it show that no
    // half-made entry stays in the list and that the current palette and its name are kept.
    EXPECT_EQ(SelectPalette(name), 2) << name;
    EXPECT_EQ(gs.palette_list.count, 1) << name;
    EXPECT_EQ(gs.current_palette, kept) << name;
    EXPECT_STREQ(gs.current_palette_name, "KEPT") << name;
  }
}

TEST_F(PaletteLoadTest, ASavedPaletteLoadsBackIdentical) {
  ASSERT_EQ(CreatePalette("ROUND"), 0);
  // The pointer is to the listed block itself, so the edits made through it are what SavePalette
  // writes.
  Palette* palette = GetPalette("ROUND");
  MakeCubePalette(palette);
  palette->entry[254] = {1, 2, 3, PAL_UNSET | 0x40};  // flags travel as they are
  palette->entry[255] = {255, 0, 128, PAL_RESERVED | PAL_KEEP};
  std::vector<uint8_t> saved(1024);
  // The expected bytes are copied out now because the entry is unloaded before the comparison, and
  // the pointer is not used after that.
  std::memcpy(saved.data(), palette, 1024);
  std::filesystem::create_directory("out");
  ASSERT_EQ(SavePalette("ROUND", "out"), 0);
  // With the entry still listed, GetPalette would return the block from memory and the test would
  // pass without reading the file. The FindPalette check makes sure it is gone.
  UnloadPalette("ROUND");
  ASSERT_EQ(FindPalette("ROUND"), -1);
  ASSERT_EQ(SetSearchDirectory(0, "out"), 0);
  EXPECT_TRUE(Holds(GetPalette("ROUND"), saved));
}

// The DAC keeps six bits for each component, so an 8-bit value v is stored as v >> 2 and read back
// as 4 * (v >> 2) + 2. For example 255 is stored as 63 and comes back as 254, while 0 comes back
// as 2.
TEST_F(PaletteLoadTest, TheDacGivesBackFourVPlusTwoOfWhatWasLoaded) {
  Palette palette;
  // Each component runs through all 256 values once: red upwards, green downwards, and blue in
  // steps of 37, which is odd and so repeats no value modulo 256.
  for (int i = 0; i < 256; ++i) {
    palette.entry[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                        static_cast<uint8_t>((i * 37) & 0xFF), 0};
  }
  LoadDacPalette(&palette);
  Palette read_back;
  // The filler is not zero, so the check that flags are 0 holds only if ReadDacPalette writes
  // them.
  std::memset(&read_back, 0xEE, sizeof read_back);
  ReadDacPalette(&read_back);
  const vpc::Dac& dac = pc_->vga().dac();
  for (int i = 0; i < 256; ++i) {
    const PaletteEntry& in = palette.entry[i];
    const PaletteEntry& out = read_back.entry[i];
    EXPECT_EQ(out.red, 4 * (in.red >> 2) + 2) << i;
    EXPECT_EQ(out.green, 4 * (in.green >> 2) + 2) << i;
    EXPECT_EQ(out.blue, 4 * (in.blue >> 2) + 2) << i;
    EXPECT_EQ(out.flags, 0) << i;
    EXPECT_EQ(dac.entry(i), (std::array<uint8_t, 3>{static_cast<uint8_t>(in.red >> 2),
                                                    static_cast<uint8_t>(in.green >> 2),
                                                    static_cast<uint8_t>(in.blue >> 2)}))
        << i;
  }
  // Once through the DAC, a palette goes round unchanged.
  Palette again;
  // Shifting 4v + 2 right by two gives v again, as in 254 to 63 to 254, and the flags are already
  // 0, so the whole structures can be compared.
  LoadDacPalette(&read_back);
  ReadDacPalette(&again);
  EXPECT_EQ(std::memcmp(&again, &read_back, sizeof again), 0);
}

TEST_F(PaletteLoadTest, SelectingAPaletteLoadsItIntoTheDac) {
  // Importing lists the colormap and makes it current but sends nothing to the DAC, so the levels
  // checked below come from SelectPalette.
  ImportStandardColormap();
  ASSERT_EQ(SelectPalette("PC_STD"), 0);
  EXPECT_STREQ(gs.current_palette_name, "PC_STD");
  const vpc::Dac& dac = pc_->vga().dac();
  // The DAC holds the stored components shifted right by two: 170 becomes 42, 86 becomes 21, 254
  // becomes 63 and 2 becomes 0.
  EXPECT_EQ(dac.entry(1), (std::array<uint8_t, 3>{0, 0, 42}));
  EXPECT_EQ(dac.entry(6), (std::array<uint8_t, 3>{42, 21, 0}));
  EXPECT_EQ(dac.entry(40), (std::array<uint8_t, 3>{63, 0, 0}));
}

}  // namespace
}  // namespace svga
