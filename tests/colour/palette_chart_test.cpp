#include "svga/colour/palette_chart.h"

#include <gtest/gtest.h>

#include <array>

#include "svga/core/graphics_state.h"

namespace svga {
namespace {

// A screen of 320 x 300 pixels that putPixel draws into, clipped to the view as the
// routine set does; -1 marks a pixel never drawn.
std::array<std::array<int, 320>, 300> screen;

// The view limits are inclusive and are the only guard on the array index, so a test must keep the
// view within 320 x 300.
void RecordPixel(int32_t x, int32_t y, int32_t colour) {
  if (x < gs.viewx1 || x > gs.viewx2 || y < gs.viewy1 || y > gs.viewy2) return;
  screen[y][x] = colour & 0xFF;
}

class PaletteChartTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = gs.routines.putPixel;
    gs.routines.putPixel = RecordPixel;
    for (auto& row : screen) row.fill(-1);
    gs.viewx1 = 0;
    gs.viewy1 = 0;
    gs.viewx2 = 319;
    gs.viewy2 = 299;
  }
  void TearDown() override { gs.routines.putPixel = saved_; }
  PixelRoutine saved_ = nullptr;
};

TEST_F(PaletteChartTest, EachColumnHoldsSixteenConsecutiveColours) {
  DrawPaletteChart();
  EXPECT_EQ(screen[16][16], 17);
  EXPECT_EQ(screen[16][0], 1);
  EXPECT_EQ(screen[0][16], 16);
  EXPECT_EQ(screen[255][255], 255);
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 320; ++x) {
      int expected = (x < 256 && y < 256) ? 16 * (x / 16) + y / 16 : -1;
      ASSERT_EQ(screen[y][x], expected) << x << "," << y;
    }
  }
}

TEST_F(PaletteChartTest, IsClippedToTheView) {
  gs.viewx1 = 20;
  gs.viewy1 = 30;
  gs.viewx2 = 100;
  gs.viewy2 = 40;
  DrawPaletteChart();
  // Column 20 / 16 = 1 and row 30 / 16 = 1 give 17: the view cuts the chart but does not move its
  // origin.
  EXPECT_EQ(screen[30][20], 16 * 1 + 1);
  EXPECT_EQ(screen[29][20], -1);
  EXPECT_EQ(screen[30][19], -1);
  EXPECT_EQ(screen[41][100], -1);
}

TEST_F(PaletteChartTest, DrawsNothingWithoutARoutineSet) {
  gs.routines.putPixel = nullptr;
  DrawPaletteChart();
  EXPECT_EQ(screen[0][0], -1);
}

}  // namespace
}  // namespace svga
