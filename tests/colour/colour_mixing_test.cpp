/*
 * Checks the operations that compute a colour and turn it into a palette index through the current
 * conversion table. They take both the table and the palette from gs, so the fixture makes a
 * zeroed table and a palette named MIX current before each test. A case sets its palette entries,
 * marks the one cell that the result should fall in and runs the operation; the marker comes back
 * only if exactly that cell was read. The last two tests cover the call that needs no table and
 * the calls that find no table or palette.
 */
#include "svga/colour/colour_mixing.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "palette_state.h"
#include "svga/colour/palette_edit.h"

namespace svga {
namespace {

constexpr int kMarker = 199;

// Each component has five bits with red lowest, so Cell(31, 1, 0) is 32 + 31 = 63.
int Cell(int red5, int green5, int blue5) { return blue5 * 1024 + green5 * 32 + red5; }

// A table of zeros with one marked cell: a lookup of any other cell gives 0.
class ColourMixingTest : public svga_test::PaletteStateTest {
 protected:
  void SetUp() override {
    PaletteStateTest::SetUp();
    table_ = std::make_unique<ConversionTable>();
    gs.current_conversion = table_.get();
    ASSERT_EQ(CreatePalette("MIX"), 0);
    MakeCurrentPalette(GetPalette("MIX"), "MIX");
  }
  // The whole table is cleared first, so a mark left by an earlier case cannot satisfy a later
  // one.
  void Mark(int cell) {
    *table_ = {};
    table_->index[cell] = kMarker;
  }
  void Colour(int index, int red, int green, int blue) {
    SetPaletteEntry(gs.current_palette, index, red, green, blue);
  }
  std::unique_ptr<ConversionTable> table_;
};

TEST_F(ColourMixingTest, EachOperationLooksUpItsCell) {
  // Entries 1 and 2 add up to 300, 300, 290, which saturates to white. Entry 2 minus entry 1 is
  // -100, 100, 210, and the red is floored at 0.
  Colour(1, 200, 100, 40);
  Colour(2, 100, 200, 250);
  Colour(3, 255, 255, 255);
  struct Case {
    const char* what;
    std::function<int()> operation;
    int cell;
  } cases[] = {
      {"match", [] { return MatchColour(255, 8, 7); }, Cell(31, 1, 0)},
      {"clamped", [] { return MatchColourClamped(300, -40, 128); }, Cell(31, 0, 16)},
      // bits 3-7, 11-15 and 19-23; bits 24-31 ignored
      {"packed", [] { return MatchPackedColour(0xFF'10'08'F8u); }, Cell(31, 1, 2)},
      // w = 256 gives a's colour, 0 gives b's, 128 the mean (150, 150, 145)
      {"blend a", [] { return BlendColours(1, 2, 256); }, Cell(200 >> 3, 100 >> 3, 40 >> 3)},
      {"blend b", [] { return BlendColours(1, 2, 0); }, Cell(100 >> 3, 200 >> 3, 250 >> 3)},
      {"blend half", [] { return BlendColours(1, 2, 128); }, Cell(150 >> 3, 150 >> 3, 145 >> 3)},
      {"blend indexes modulo 256", [] { return BlendColours(257, 258, 256); }, Cell(25, 12, 5)},
      {"blend weight clamped", [] { return BlendColours(1, 2, 999); }, Cell(25, 12, 5)},
      {"add saturates", [] { return AddColours(1, 2); }, Cell(31, 31, 31)},
      {"add", [] { return AddColours(1, 1); }, Cell(31, 200 >> 3, 80 >> 3)},
      {"subtract is b - a floored", [] { return SubtractColours(1, 2); },
       Cell(0, 100 >> 3, 210 >> 3)},
      {"subtract to black", [] { return SubtractColours(3, 1); }, Cell(0, 0, 0)},
  };
  for (const Case& c : cases) {
    Mark(c.cell);
    EXPECT_EQ(c.operation(), kMarker) << c.what;
  }
}

TEST_F(ColourMixingTest, WeightedGrayReadsTheGrayCellOfTheWeightedSum) {
  Colour(1, 200, 100, 40);
  Colour(4, 0, 0, 0);     // weights 1, 1, 1
  Colour(5, 255, 32, 0);  // weights 16, 3, 1
  // s = 340: g = 1 + 0. s = 200*16 + 100*3 + 40 = 3540: g = 13 + 3.
  Mark(1 * 1057);
  EXPECT_EQ(WeightedGray(1, 4), kMarker);
  // 1057 is 1024 + 32 + 1, so a gray level times 1057 is the cell with that level in all three
  // components.
  Mark(16 * 1057);
  EXPECT_EQ(WeightedGray(1, 5), kMarker);
  // Weights beyond the limit stay on the brightest gray cell.
  Colour(6, 255, 255, 255);
  Colour(7, 255, 255, 255);
  Mark(31 * 1057);
  EXPECT_EQ(WeightedGray(6, 7), kMarker);
}

TEST_F(ColourMixingTest, BlendingAnIndexWithItselfNeedsNoTable) {
  gs.current_conversion = nullptr;
  for (int weight : {0, 100, 256, -5}) EXPECT_EQ(BlendColours(7, 7, weight), 7);
  // 263 is 7 modulo 256, so the two indexes count as equal only after wrapping.
  EXPECT_EQ(BlendColours(7, 263, 9), 7);
}

TEST_F(ColourMixingTest, NoTableOrNoPaletteGivesIndexZero) {
  Colour(1, 255, 255, 255);
  // With each cell marked, a result of 0 cannot come from a lookup.
  for (uint8_t& cell : table_->index) cell = kMarker;
  gs.current_conversion = nullptr;
  EXPECT_EQ(MatchColour(255, 255, 255), 0);
  EXPECT_EQ(AddColours(1, 1), 0);
  gs.current_conversion = table_.get();
  ClearCurrentPalette();
  EXPECT_EQ(BlendColours(1, 2, 128), 0);
  EXPECT_EQ(WeightedGray(1, 2), 0);
}

}  // namespace
}  // namespace svga
