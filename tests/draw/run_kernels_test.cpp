// The run kernels: the pixels of a run worked out by hand from the error-term rule, window
// crossings in both directions, and random runs and lines on every card shape compared with
// the same calls drawing into an image.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "banking/fake_card.h"
#include "draw/draw_fixture.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/lines.h"
#include "svga/draw/svga256.h"

namespace draw_test {
namespace {

using svga::gs;
using Pixels = std::vector<std::pair<int32_t, int32_t>>;

uint32_t CountColour(uint32_t count, uint8_t colour) { return (uint32_t{colour} << 16) | count; }

struct RunCase {
  std::string name;
  svga::LineKernel svga::RoutineTable::*kernel;
  uint32_t slope;
  uint32_t error;
  int32_t x, y;
  uint32_t count;
  Pixels expected;
};

class HandWorkedRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(HandWorkedRuns, LightExactlyTheirPixels) {
  const RunCase& c = GetParam();
  ImageScreen image(64, 48);
  InstallImage(image);
  (gs.routines.*c.kernel)(c.slope, CountColour(c.count, 9), c.y * 64 + c.x, c.error);
  FlatRaster expected(64, 48);
  for (const auto& [x, y] : c.expected) expected.put(x, y, 9);
  EXPECT_TRUE(SamePicture(image.pixels, expected.pixels, 64));
  gs.lib_flags = 0;
}

using svga::RoutineTable;

INSTANTIATE_TEST_SUITE_P(
    Kernels, HandWorkedRuns,
    ::testing::Values(
        // Half a row per column, from one half: carries at steps 1, 3.
        RunCase{"XDown",
                &RoutineTable::lineXDown,
                0x80000000u,
                0x80000000u,
                10,
                10,
                4,
                {{10, 10}, {11, 11}, {12, 11}, {13, 12}, {14, 12}}},
        // The same magnitude going up: the slope is 2^32 - 0.5, the step comes without carry.
        RunCase{"XUp",
                &RoutineTable::lineXUp,
                0x80000000u,
                0x80000000u,
                10,
                10,
                4,
                {{10, 10}, {11, 10}, {12, 9}, {13, 9}, {14, 8}}},
        RunCase{"YRight",
                &RoutineTable::lineYRight,
                0x40000000u,
                0x80000000u,
                20,
                5,
                6,
                {{20, 5}, {20, 6}, {21, 7}, {21, 8}, {21, 9}, {21, 10}, {22, 11}}},
        RunCase{"YLeft",
                &RoutineTable::lineYLeft,
                0xC0000000u,
                0x80000000u,
                20,
                5,
                7,
                {{20, 5}, {20, 6}, {20, 7}, {19, 8}, {19, 9}, {19, 10}, {19, 11}, {18, 12}}},
        RunCase{"CountZeroIsOnePixel",
                &RoutineTable::lineYRight,
                0x40000000u,
                0x80000000u,
                3,
                4,
                0,
                {{3, 4}}},
        RunCase{"Horizontal", &RoutineTable::lineXDown, 0, 0x80000000u, 0, 47, 63,
                [] {
                  Pixels row;
                  for (int32_t x = 0; x < 64; ++x) row.emplace_back(x, 47);
                  return row;
                }()}),
    [](const ::testing::TestParamInfo<RunCase>& case_info) { return case_info.param.name; });

TEST(RunKernels, XUpCrossingTheWindowStartMovesBackOneWindow) {
  FakeCard card({512 * 1024, 65536, 65536, WindowLayout::single});
  InstallCard(card, 640);
  svga::setWriteBank(1);
  card.calls.clear();
  // From (0, 104), offset 66560 in window 1, one row up every other column: row 102 and
  // those above it lie below offset 65536, in window 0.
  gs.routines.lineXUp(0x80000000u, CountColour(12, 5), 104 * 640, 0x80000000u);
  EXPECT_EQ(card.calls, (std::vector<BankCall>{{BankCallKind::one_window, 0}}));
  FlatRaster expected(640, gs.logy, card.vram.size());
  const Pixels pixels = {{0, 104}, {1, 104}, {2, 103}, {3, 103}, {4, 102}, {5, 102}, {6, 101},
                         {7, 101}, {8, 100}, {9, 100}, {10, 99}, {11, 99}, {12, 98}};
  for (const auto& [x, y] : pixels) expected.put(x, y, 5);
  EXPECT_TRUE(SamePicture(card.Screen(), expected.pixels, 640));
}

TEST(RunKernels, ExclusiveOrRunsKeepBothWindowsOnOneBank) {
  FakeCard card({512 * 1024, 65536, 4096, WindowLayout::separate});
  InstallCard(card, 800);
  for (size_t i = 0; i < card.vram.size(); ++i) card.vram[i] = static_cast<uint8_t>(i);
  std::vector<uint8_t> expected = card.vram;
  card.Reload();
  svga::setReadBank(100);
  const uint32_t start = 70 * 800 + 10;  // row 81 crosses the end of window 0
  gs.routines.lineYRightXor(0x20000000u, CountColour(30, 0xFF), start, 0x80000000u);
  EXPECT_EQ(gs.w_bank, gs.r_bank);
  uint32_t error = 0x80000000u, offset = start;
  for (int i = 0; i <= 30; ++i) {
    expected[offset] ^= 0xFF;
    const uint32_t before = error;
    error += 0x20000000u;
    offset += 800 + (error < before ? 1 : 0);
  }
  EXPECT_TRUE(SamePicture(card.Screen(), expected, 800));
}

// Steep runs at pitches whose rows share few cache sets go blockwise (column_blocks.h):
// each pixel worked out from the error-term rule, on a card whose small window ends fall
// inside blocks and exactly on pixels, in both directions and for both pixel actions.
struct SteepCase {
  std::string name;
  int32_t bpr;
  int32_t window_bytes;
  svga::LineKernel svga::RoutineTable::*kernel;
  int32_t minor_sign;
  bool exclusive_or;
  uint32_t slope;
};

class BlockedSteepRuns : public ::testing::TestWithParam<SteepCase> {};

TEST_P(BlockedSteepRuns, LightTheErrorTermPixels) {
  const SteepCase& c = GetParam();
  FakeCard card({1024 * 1024, c.window_bytes, c.window_bytes, WindowLayout::single});
  InstallCard(card, c.bpr);
  for (size_t i = 0; i < card.vram.size(); ++i) card.vram[i] = static_cast<uint8_t>(i * 7);
  std::vector<uint8_t> expected = card.vram;
  card.Reload();
  // Starts three rows before a window end, in one of the first columns, so the first block
  // is cut short at once, sometimes by a pixel on the window's first byte; runs of every
  // length up to a few blocks past the next window ends.
  const int32_t first_row = c.window_bytes / c.bpr - 3;
  Random random(static_cast<uint32_t>(c.bpr + c.window_bytes));
  for (uint32_t count = 0; count < 70; count += 1 + static_cast<uint32_t>(random.range(0, 4))) {
    const uint8_t colour = static_cast<uint8_t>(random.range(1, 255));
    const uint32_t start_error = static_cast<uint32_t>(random.range(0, 0x7FFFFFFF)) * 2;
    const int32_t x = random.range(0, 2);
    const uint32_t start = static_cast<uint32_t>(first_row * c.bpr + x);
    card.Resume();
    (gs.routines.*c.kernel)(c.slope, CountColour(count, colour), start, start_error);
    uint32_t error = start_error, offset = start;
    for (uint32_t i = 0; i <= count; ++i) {
      expected[offset] = c.exclusive_or ? static_cast<uint8_t>(expected[offset] ^ colour) : colour;
      const uint32_t before = error;
      error += c.slope;
      const bool carry = error < before;
      const bool minor_step = c.minor_sign > 0 ? carry : !carry;
      offset += static_cast<uint32_t>(c.bpr + (minor_step ? c.minor_sign : 0));
    }
  }
  card.Resume();
  EXPECT_TRUE(SamePicture(card.Screen(), expected, c.bpr));
  EXPECT_TRUE(card.GuardsIntact());
  EXPECT_EQ(card.refused_banks, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pitches, BlockedSteepRuns,
    ::testing::Values(
        SteepCase{"Rows1024Right", 1024, 65536, &RoutineTable::lineYRight, 1, false, 0x30000000u},
        SteepCase{"Rows1024LeftXor", 1024, 65536, &RoutineTable::lineYLeftXor, -1, true,
                  0xD0000000u},
        SteepCase{"Rows1024Vertical", 1024, 16384, &RoutineTable::lineYRight, 1, false, 0x10000u},
        SteepCase{"Rows2048Left", 2048, 32768, &RoutineTable::lineYLeft, -1, false, 0x90000000u},
        SteepCase{"Rows2048RightXor", 2048, 16384, &RoutineTable::lineYRightXor, 1, true,
                  0xFFFF0000u},
        SteepCase{"Rows4096Right", 4096, 16384, &RoutineTable::lineYRight, 1, false, 0x55550000u},
        SteepCase{"Rows512LeftXor", 512, 8192, &RoutineTable::lineYLeftXor, -1, true, 0xE0000000u}),
    [](const ::testing::TestParamInfo<SteepCase>& case_info) { return case_info.param.name; });

// Random runs of every kernel: the card shows what the image shows, and an exclusive-or
// run drawn twice leaves no trace.
class KernelsOnScreens : public ::testing::TestWithParam<Screen> {};

TEST_P(KernelsOnScreens, MatchTheImage) {
  const Screen& screen = GetParam();
  FakeCard card(screen.card);
  InstallCard(card, screen.bpr);
  const int32_t height = gs.logy;
  ImageScreen image(screen.bpr, height);
  const svga::LineKernel RoutineTable::*kernels[] = {
      &RoutineTable::lineXDown,     &RoutineTable::lineXUp,      &RoutineTable::lineYRight,
      &RoutineTable::lineYLeft,     &RoutineTable::lineXDownXor, &RoutineTable::lineXUpXor,
      &RoutineTable::lineYRightXor, &RoutineTable::lineYLeftXor};
  Random random(7);
  for (int i = 0; i < 800; ++i) {
    const auto kernel = kernels[random.range(0, 7)];
    const uint32_t slope = static_cast<uint32_t>(random.range(0, 65535)) << 16;
    const uint32_t error = static_cast<uint32_t>(random.range(0, 0x7FFFFFFF)) * 2;
    // Runs of up to 100 pixels from the middle stay on the screen whichever way they go.
    const int32_t y = random.range(110, height - 110), x = random.range(110, screen.bpr - 110);
    const uint32_t count_colour = CountColour(static_cast<uint32_t>(random.range(0, 100)),
                                              static_cast<uint8_t>(random.range(1, 255)));
    const uint32_t start = static_cast<uint32_t>(y * screen.bpr + x);
    card.Resume();
    (gs.routines.*kernel)(slope, count_colour, start, error);
    InstallImage(image);
    (gs.routines.*kernel)(slope, count_colour, start, error);
  }
  card.Resume();
  EXPECT_TRUE(SamePicture(
      std::vector<uint8_t>(card.Screen().begin(), card.Screen().begin() + image.pixels.size()),
      image.pixels, screen.bpr));
  EXPECT_TRUE(card.GuardsIntact());
  EXPECT_EQ(card.refused_banks, 0);
}

TEST_P(KernelsOnScreens, LinesMatchTheImage) {
  const Screen& screen = GetParam();
  FakeCard card(screen.card);
  InstallCard(card, screen.bpr);
  const int32_t width = screen.bpr, height = gs.logy;
  ImageScreen image(width, height);
  Random random(8);
  for (int i = 0; i < 1500; ++i) {
    const svga::Box view = random.view(width, height);
    const int32_t x1 = random.range(-200, width + 200), y1 = random.range(-200, height + 200);
    const int32_t x2 = random.range(-200, width + 200), y2 = random.range(-200, height + 200);
    const int32_t colour = random.range(1, 255);
    const int32_t mode = random.range(0, 3) == 0 ? svga::kLineXor : svga::kLinePlain;
    card.Resume();
    SetViewFields(view);
    ASSERT_EQ(svga::DrawLine(x1, y1, x2, y2, colour, mode), svga::kLineDone);
    InstallImage(image);
    SetViewFields(view);
    svga::DrawLine(x1, y1, x2, y2, colour, mode);
  }
  card.Resume();
  EXPECT_TRUE(SamePicture(
      std::vector<uint8_t>(card.Screen().begin(), card.Screen().begin() + image.pixels.size()),
      image.pixels, width));
  EXPECT_TRUE(card.GuardsIntact());
  EXPECT_EQ(card.refused_banks, 0);
}

INSTANTIATE_TEST_SUITE_P(Cards, KernelsOnScreens, ::testing::ValuesIn(Screens()), ScreenName);

}  // namespace
}  // namespace draw_test
