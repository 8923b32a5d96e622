// The palette chart drawn by the real 8-bit routines on a banked screen: every square in
// place across the window ends, nothing outside the chart touched.
#include <gtest/gtest.h>

#include "banking/fake_card.h"
#include "svga/colour/palette_chart.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/svga256.h"

namespace svga {
namespace {

TEST(PaletteChartOnScreen, FillsSixteenBySixteenSquaresThroughSmallWindows) {
  // 8 KB windows with 4 KB granules and 320-byte rows: the chart crosses dozens of banks.
  draw_test::FakeCard card({256 * 1024, 8192, 4096, draw_test::WindowLayout::separate});
  card.Install(320);
  InstallSvga256Routines();
  DrawPaletteChart();
  const std::vector<uint8_t>& screen = card.Screen();
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int expected = (x < 256 && y < 256) ? 16 * (x / 16) + y / 16 : 0;
      ASSERT_EQ(screen[static_cast<size_t>(y) * 320 + x], expected) << x << "," << y;
    }
  }
  EXPECT_EQ(card.refused_banks, 0);
}

}  // namespace
}  // namespace svga
