#include "end_to_end/picture_checks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "end_to_end/library_figures.h"
#include "end_to_end/screen_compare.h"

namespace end_to_end {
namespace {

struct LogicalScreen {
  int32_t width = 0;  // bytes per line after the width test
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

void ExpectScreen(const SequenceObserver& observer, Phase phase, int step,
                  const std::function<int(int, int)>& expected) {
  const KeptScreen* kept = observer.find(phase, step);
  if (kept == nullptr) {
    ADD_FAILURE() << PhaseName(phase) << " step " << step << " was not seen";
    return;
  }
  EXPECT_EQ(CompareScreen(kept->frame, kept->display, expected), "")
      << PhaseName(phase) << " step " << step;
}

}  // namespace

SequenceScript PictureScript(const std::string& dialogue) {
  SequenceScript script;
  script.dialogue = dialogue;
  script.horizontal_steps = kHorizontalSteps;
  script.vertical_steps = kVerticalSteps;
  script.kept_horizontal_steps = {1, 3, 5, 8};
  script.kept_vertical_steps = {1, 2};
  return script;
}

int64_t ReachFromFindings(const std::string& console) {
  const std::string label = "\n\nExtra mem test result => ";
  const size_t at = console.find(label);
  long kb = 0;
  if (at == std::string::npos ||
      std::sscanf(console.c_str() + at + label.size(), "%ld", &kb) != 1) {
    return kWholeMemory;
  }
  return int64_t(kb) * 1024;
}

void ExpectPictures(const SequenceObserver& observer, const SequenceScript& script,
                    int64_t reach_bytes) {
  ASSERT_TRUE(observer.reachedGraphics());
  for (const std::string& problem : observer.problems()) ADD_FAILURE() << problem;
  const GraphicsStart& start = observer.start();
  EXPECT_EQ(observer.waitsIn(Phase::bank_fill), observer.expectedFillWaits());
  EXPECT_EQ(observer.waitsIn(Phase::bank_fill_end), 1);
  for (Phase phase :
       {Phase::fan, Phase::flip, Phase::fan_again, Phase::mirror, Phase::rectangles}) {
    EXPECT_EQ(observer.waitsIn(phase), 1) << PhaseName(phase);
  }
  EXPECT_EQ(observer.waitsIn(Phase::horizontal_panning), script.horizontal_steps + 1);
  EXPECT_EQ(observer.waitsIn(Phase::vertical_panning), script.vertical_steps + 1);
  // The flip takes rows as physx bytes apart; only then is it a flip of the screen.
  ASSERT_EQ(start.bpr, start.physx);

  const FigureMachine machine;
  const int32_t width = start.physx;
  const int32_t height = start.physy;
  const LibraryImage fan = LineFan(width, height);
  ExpectScreen(observer, Phase::fan, 0, [&](int x, int y) { return fan.at(x, y); });
  ExpectScreen(observer, Phase::flip, 0, [&](int x, int y) { return fan.at(x, height - 1 - y); });
  ExpectScreen(observer, Phase::fan_again, 0, [&](int x, int y) { return fan.at(x, y); });
  ExpectScreen(observer, Phase::mirror, 0, [&](int x, int y) { return fan.at(width - 1 - x, y); });

  const LogicalScreen logical = ExpectedLogicalScreen(start);
  ASSERT_GT(logical.height, 0);
  const int64_t logical_bytes = int64_t(logical.width) * logical.height;
  if (reach_bytes != kWholeMemory && logical_bytes > reach_bytes) {
    // The chip's bank register wraps before the end of the logical screen, which video
    // memory then holds folded over itself: no figure to compare with.
    ::testing::Test::RecordProperty(
        "logical_screen_wraps",
        std::to_string(logical_bytes) + " bytes over " + std::to_string(reach_bytes));
    return;
  }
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
  ExpectScreen(observer, Phase::rectangles, 0, from_offset(0));
  for (int step : script.kept_horizontal_steps) {
    ExpectScreen(observer, Phase::horizontal_panning, step, from_offset(step));
  }
  for (int step : script.kept_vertical_steps) {
    ExpectScreen(observer, Phase::vertical_panning, step,
                 from_offset(int64_t(step) * logical.width));
  }
}

}  // namespace end_to_end
