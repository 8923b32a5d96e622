// The pictures of the test program on every card and banking method, seen at its key
// waits: the bank fill grows by one granule per key in the next colour; the line fan, its
// vertical flip, the fan again, its horizontal mirror and the nested rectangles equal the
// same figures drawn by the library into memory images (flipped or mirrored as the test
// does it); the panning steps show the logical screen from the expected display start.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "end_to_end/card_params.h"
#include "end_to_end/card_paths.h"
#include "end_to_end/in_process_run.h"
#include "end_to_end/library_figures.h"
#include "end_to_end/screen_compare.h"
#include "end_to_end/sequence_observer.h"

namespace end_to_end {
namespace {

// Horizontal steps x = 0..8 cover the pixel panning of both standard start routines
// (offset AND 3, offset AND 7) and the first carry into the start address; the vertical
// steps move by whole lines.
constexpr int kHorizontalSteps = 9;
constexpr int kVerticalSteps = 3;

struct LogicalScreen {
  int32_t width = 0;   // bytes per line after the width test
  int32_t height = 0;
};

// What the width test leaves, worked out from the geometry at the start of graphics: with
// a scanline routine the width becomes 1000 (or 40 more than a width of 1000 or more,
// without its low three bits) and the height the detected memory over it; without one the
// mode's logical screen stays.
LogicalScreen ExpectedLogicalScreen(const GraphicsStart& start) {
  if (!start.scanline_routine) return {start.logx, start.logy};
  int32_t width = start.logx >= 1000 ? start.logx + 40 : 1000;
  width &= ~7;
  return {width, static_cast<int32_t>(int64_t(start.video_memory_kb) * 1024 / width)};
}

class PictureTest : public ::testing::TestWithParam<std::tuple<vpc::CardEntry, int>> {
 protected:
  void expectScreen(const SequenceObserver& observer, Phase phase, int step,
                    const std::function<int(int, int)>& expected) {
    const KeptScreen* kept = observer.find(phase, step);
    ASSERT_NE(kept, nullptr) << PhaseName(phase) << " step " << step << " was not seen";
    EXPECT_EQ(CompareScreen(kept->frame, kept->display, expected), "")
        << PhaseName(phase) << " step " << step;
  }
};

TEST_P(PictureTest, ScreensAtTheKeyWaitsShowTheExpectedFigures) {
  const auto& [card, banking] = GetParam();
  const CardExpectation expectation = ExpectedPath(card);
  if (expectation.path != ProgramPath::graphics) {
    GTEST_SKIP() << "no graphics on " << card.name << ": " << expectation.why;
  }
  SequenceScript script;
  script.dialogue = "257\n0\n0\n" + std::to_string(banking) + "\n ";
  script.horizontal_steps = kHorizontalSteps;
  script.vertical_steps = kVerticalSteps;
  script.kept_horizontal_steps = {1, 3, 5, 8};
  script.kept_vertical_steps = {1, 2};
  SequenceObserver observer(script);
  const ConsoleRun run = RunProgram(std::string(card.name), 0, observer);
  ASSERT_TRUE(observer.reachedGraphics()) << run.err << run.out;
  for (const std::string& problem : observer.problems()) ADD_FAILURE() << problem;

  const GraphicsStart& start = observer.start();
  EXPECT_EQ(observer.waitsIn(Phase::bank_fill), observer.expectedFillWaits());
  EXPECT_EQ(observer.waitsIn(Phase::bank_fill_end), 1);
  EXPECT_EQ(observer.waitsIn(Phase::horizontal_panning), kHorizontalSteps + 1);
  EXPECT_EQ(observer.waitsIn(Phase::vertical_panning), kVerticalSteps + 1);
  EXPECT_EQ(observer.waitsIn(Phase::closing), 1);  // "Any key to exit"
  // The flip takes rows as physx bytes apart; only then is it a flip of the screen.
  ASSERT_EQ(start.bpr, start.physx);

  const int32_t width = start.physx;
  const int32_t height = start.physy;
  const LibraryImage fan = LineFan(width, height);
  expectScreen(observer, Phase::fan, 0, [&](int x, int y) { return fan.at(x, y); });
  expectScreen(observer, Phase::flip, 0,
               [&](int x, int y) { return fan.at(x, height - 1 - y); });
  expectScreen(observer, Phase::fan_again, 0, [&](int x, int y) { return fan.at(x, y); });
  expectScreen(observer, Phase::mirror, 0,
               [&](int x, int y) { return fan.at(width - 1 - x, y); });

  const LogicalScreen logical = ExpectedLogicalScreen(start);
  ASSERT_GT(logical.height, 0);
  const LibraryImage rectangles = NestedRectangles(logical.width, logical.height, width);
  // The logical screen as it lies in video memory, seen from a display start offset; the
  // display stays put when there is no display-start routine.
  const auto from_offset = [&](int64_t offset) {
    if (!start.display_start_routine) offset = 0;
    return [&rectangles, &logical, offset](int x, int y) {
      const int64_t at = offset + int64_t(y) * logical.width + x;
      return at < int64_t(rectangles.size()) ? int(rectangles.pixels()[at]) : -1;
    };
  };
  expectScreen(observer, Phase::rectangles, 0, from_offset(0));
  for (int step : script.kept_horizontal_steps) {
    expectScreen(observer, Phase::horizontal_panning, step, from_offset(step));
  }
  for (int step : script.kept_vertical_steps) {
    expectScreen(observer, Phase::vertical_panning, step,
                 from_offset(int64_t(step) * logical.width));
  }
}

INSTANTIATE_TEST_SUITE_P(
    CardsAndBankingMethods, PictureTest,
    ::testing::Combine(CatalogueCards(), ::testing::Values(0, 1, 2)),
    [](const auto& info) {
      return CardTestName(std::get<0>(info.param).name) + "_banking_" +
             std::to_string(std::get<1>(info.param));
    });

}  // namespace
}  // namespace end_to_end
