// The DAC operations against a recorder of port accesses: which registers they program,
// in what order, with which values.
#include "svga/colour/dac.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "palette_state.h"
#include "svga/colour/palette_edit.h"

namespace svga {
namespace {

// Gives the tests one accessor on top of the base fixture. Actions go through the library, and
// their effect is read back from machine_, whose dac array and write log the tests also clear or
// preset directly.
class DacTest : public svga_test::PaletteStateTest {
 protected:
  // Returns a copy of the three 6-bit components, so that a whole register can be compared at
  // once.
  std::array<uint8_t, 3> Register(int index) const { return machine_.dac[index]; }
};

// The three ramps differ, so swapped components would show: register 0 holds 0, 21, 63. Over 256
// registers i & 63 runs through 0..63 four times, giving each component every level.
TEST_F(DacTest, ReadingEverySixBitValueStoresFourVPlusTwo) {
  for (int i = 0; i < 256; ++i) {
    machine_.dac[i] = {static_cast<uint8_t>(i & 63), static_cast<uint8_t>((i + 21) & 63),
                       static_cast<uint8_t>(63 - (i & 63))};
  }
  Palette palette;
  // The filler makes an entry or flag byte that the read leaves alone fail the checks below.
  std::memset(&palette, 0xEE, sizeof palette);
  ReadDacPalette(&palette);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(palette.entry[i].red, 4 * (i & 63) + 2) << i;
    EXPECT_EQ(palette.entry[i].green, 4 * ((i + 21) & 63) + 2) << i;
    EXPECT_EQ(palette.entry[i].blue, 4 * (63 - (i & 63)) + 2) << i;
    EXPECT_EQ(palette.entry[i].flags, 0) << i;
  }
  // And back: every stored value goes out as the level it came from.
  machine_.dac = {};
  // Dropping the low two bits undoes 4v + 2: level 21 was stored as 86, and 86 >> 2 is 21 again.
  LoadDacPalette(&palette);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(Register(i), (std::array<uint8_t, 3>{static_cast<uint8_t>(i & 63),
                                                   static_cast<uint8_t>((i + 21) & 63),
                                                   static_cast<uint8_t>(63 - (i & 63))}));
  }
}

TEST_F(DacTest, ReadingTheSpecimenColour) {
  machine_.dac[40] = {0, 21, 63};
  Palette palette{};
  ReadDacPalette(&palette);
  EXPECT_EQ(palette.entry[40].red, 2);
  EXPECT_EQ(palette.entry[40].green, 86);
  EXPECT_EQ(palette.entry[40].blue, 254);
  machine_.writes.clear();
  LoadDacEntry(&palette, 40);
  EXPECT_EQ(machine_.ProgrammedRegisters(), std::vector<int>{40});
  EXPECT_EQ(Register(40), (std::array<uint8_t, 3>{0, 21, 63}));
  // A null palette is accepted; returning at all is the whole check.
  ReadDacPalette(nullptr);
}

TEST_F(DacTest, LoadingSkipsUnsetEntries) {
  ASSERT_EQ(CreatePalette("FRESH"), 0);
  Palette* fresh = GetPalette("FRESH");
  // A created palette has PAL_UNSET on every entry, so not even a register index may go out.
  LoadDacPalette(fresh);
  EXPECT_TRUE(machine_.writes.empty());
  // Setting the colour clears PAL_UNSET on entry 5 alone. The DAC gets 255 >> 2 = 63, 128 >> 2 =
  // 32 and 8 >> 2 = 2.
  SetPaletteEntry(fresh, 5, 255, 128, 8);
  LoadDacPalette(fresh);
  EXPECT_EQ(machine_.ProgrammedRegisters(), std::vector<int>{5});
  EXPECT_EQ(Register(5), (std::array<uint8_t, 3>{63, 32, 2}));
  LoadDacPalette(nullptr);
}

TEST_F(DacTest, EachRegisterIsWrittenWithInterruptsOffAndTheFlagComesBack) {
  SetDacColour(3, 4, 8, 12);
  // One index write and three component writes. An interrupt handler using the DAC between them
  // would move the index or component position, so the flag must be off for the whole group.
  ASSERT_EQ(machine_.writes.size(), 4u);
  for (const auto& write : machine_.writes) EXPECT_FALSE(write.interrupts_enabled);
  EXPECT_TRUE(machine_.interruptFlag());
  machine_.setInterruptFlag(false);
  SetDacColour(3, 4, 8, 12);
  EXPECT_FALSE(machine_.interruptFlag());  // a caller with interrupts off keeps them off
}

TEST_F(DacTest, SetDacColourTakesTheLowIndexByteAndClampsComponents) {
  // 265 & 0xFF is 9. The clamp comes before the reduction to 6 bits: 300 becomes 255 and then 63,
  // -1 becomes 0.
  SetDacColour(256 + 9, 300, -1, 255);
  EXPECT_EQ(machine_.ProgrammedRegisters(), std::vector<int>{9});
  EXPECT_EQ(Register(9), (std::array<uint8_t, 3>{63, 0, 63}));
}

TEST_F(DacTest, SetColourNeedsACurrentPalette) {
  SetColour(4, 100, 100, 100);
  EXPECT_TRUE(machine_.writes.empty());
  ASSERT_EQ(CreatePalette("CUR"), 0);
  MakeCurrentPalette(GetPalette("CUR"), "CUR");
  // The palette keeps 8-bit values, with 300 clamped to 255, while the DAC gets them divided by 4:
  // 25, 50, 63.
  SetColour(4, 100, 200, 300);
  const PaletteEntry& entry = gs.current_palette->entry[4];
  EXPECT_EQ(entry.red, 100);
  EXPECT_EQ(entry.blue, 255);
  EXPECT_EQ(entry.flags, 0);
  EXPECT_EQ(Register(4), (std::array<uint8_t, 3>{25, 50, 63}));
}

struct FadeCase {
  const char* what;
  bool from_given, to_given;
  int level;
  std::array<uint8_t, 3> register_0;  // from = (200, 100, 40), to = (40, 80, 240)
};

// The level is a fraction of 65536, weighting `to` by level and `from` by the rest; a missing side
// counts as black. At half, red is 100 + 20 = 120, >> 2 = 30.
TEST_F(DacTest, FadeMixesFromAndToByTheLevel) {
  const FadeCase cases[] = {
      {"from alone at 0 shows from", true, false, 0, {50, 25, 10}},
      {"from alone at full is black", true, false, 65536, {0, 0, 0}},
      {"to alone at 0 is black", false, true, 0, {0, 0, 0}},
      {"to alone at full shows to", false, true, 65536, {10, 20, 60}},
      {"above full acts as full", false, true, 999999, {10, 20, 60}},
      {"negative acts as 0", true, false, -7, {50, 25, 10}},
      // (200 * 49152 >> 16) + (40 * 16384 >> 16) = 150 + 10 = 160, >> 2 = 40
      {"cross-fade a quarter", true, true, 16384, {40, 23, 22}},
      {"cross-fade half", true, true, 32768, {30, 22, 35}},
  };
  Palette from{}, to{};
  from.entry[0] = {200, 100, 40, 0};
  to.entry[0] = {40, 80, 240, 0};
  for (const FadeCase& c : cases) {
    // Without the reset a case could pass on the colours left by the one before.
    machine_.dac = {};
    machine_.writes.clear();
    FadePalette(c.from_given ? &from : nullptr, c.to_given ? &to : nullptr, c.level);
    EXPECT_EQ(Register(0), c.register_0) << c.what;
    EXPECT_EQ(machine_.ProgrammedRegisters().size(), 256u) << c.what;
  }
  machine_.writes.clear();
  FadePalette(nullptr, nullptr, 100);
  EXPECT_TRUE(machine_.writes.empty());
}

TEST_F(DacTest, CrossFadeLeavesEntriesUnsetOrReservedInTheTarget) {
  Palette from{}, to{};
  for (int i = 0; i < 256; ++i) {
    from.entry[i] = {200, 200, 200, PAL_UNSET};  // flags of `from` do not matter
    to.entry[i] = {0, 0, 0, 0};
  }
  to.entry[3].flags = PAL_UNSET;
  to.entry[7].flags = PAL_RESERVED;
  to.entry[8].flags = PAL_KEEP;
  // Level 0 shows `from` alone, yet the flags of `to` still decide which registers are written.
  // PAL_KEEP on entry 8 does not hold it back.
  FadePalette(&from, &to, 0);
  std::vector<int> expected;
  for (int i = 0; i < 256; ++i) {
    if (i != 3 && i != 7) expected.push_back(i);
  }
  EXPECT_EQ(machine_.ProgrammedRegisters(), expected);
  // One-sided fades look at no flags at all.
  machine_.writes.clear();
  FadePalette(nullptr, &to, 65536);
  EXPECT_EQ(machine_.ProgrammedRegisters().size(), 256u);
}

}  // namespace
}  // namespace svga
