// The scanline and display-offset answers as the registers show them, and the keys of the
// panning loops: only a lower-case q stops them, and the horizontal one ends by itself
// after physx steps. Run over a VESA card's banking (see vesa_graphics_run.h).
#include <gtest/gtest.h>

#include <string>

#include "end_to_end/picture_checks.h"
#include "end_to_end/sequence_observer.h"
#include "end_to_end/vesa_graphics_run.h"
#include "test/test_routines.h"

namespace end_to_end {
namespace {

constexpr const char* kCard = "vesa-1window-16k";
// The logical width test's width on a 640 pixel mode.
constexpr uint32_t kTestWidth = 1000;

TEST(MethodChoice, TheChosenRoutinesWriteTheLineOffsetStartAddressAndPanning) {
  const struct {
    int32_t scanline;
    int32_t offset;
    uint32_t offset_unit;  // bytes per CR13h step
    uint32_t start_shift;  // start address = byte offset >> this; panning = the rest
  } cases[] = {
      {svgatest::kScanlineK8, svgatest::kDisplayStart19Bit, 8, 3},
      {svgatest::kScanlineK4, svgatest::kDisplayStart18Bit, 4, 2},
      {svgatest::kScanlineK8, svgatest::kDisplayStart18Bit, 8, 2},
      {svgatest::kScanlineK4, svgatest::kDisplayStart19Bit, 4, 3},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE("scanline " + std::to_string(test.scanline) + ", display offset " +
                 std::to_string(test.offset));
    SequenceScript script;
    script.dialogue = "";
    script.check_bank_fill = false;
    script.horizontal_steps = 9;
    script.vertical_steps = 2;
    script.kept_horizontal_steps = {1, 3, 5, 8};
    script.kept_vertical_steps = {1, 2};
    SequenceObserver observer(script);
    const ConsoleRun run = RunVesaGraphics(kCard, test.scanline, test.offset, observer);
    ASSERT_NE(run.exit_status, kModeNotSet) << run.err;
    for (const std::string& problem : observer.problems()) ADD_FAILURE() << problem;

    const KeptScreen* rectangles = observer.find(Phase::rectangles);
    ASSERT_NE(rectangles, nullptr);
    EXPECT_EQ(rectangles->registers.offset, (kTestWidth / test.offset_unit) & 0xFF);
    const auto expect_start = [&](Phase phase, int step, uint32_t offset) {
      const KeptScreen* kept = observer.find(phase, step);
      ASSERT_NE(kept, nullptr) << PhaseName(phase) << " " << step;
      const uint32_t start = offset >> test.start_shift;
      EXPECT_EQ(kept->registers.start_high, (start >> 8) & 0xFF) << offset;
      EXPECT_EQ(kept->registers.start_low, start & 0xFF) << offset;
      EXPECT_EQ(kept->registers.pixel_panning, offset & ((1u << test.start_shift) - 1)) << offset;
    };
    for (int x : script.kept_horizontal_steps) expect_start(Phase::horizontal_panning, x, x);
    for (int y : script.kept_vertical_steps) {
      expect_start(Phase::vertical_panning, y, y * kTestWidth);
    }
  }
}

TEST(MethodChoice, DetectedRoutinesStayWhenTheAnswerIsAnythingElse) {
  // A VESA card's chip driver has no routines: answers 0, 3 and -1 leave none, so the
  // width test keeps the logical screen SetS8Mode set up and the panning steps, each still
  // waiting for its key, leave the display where it is.
  for (int32_t answer : {0, 3, -1}) {
    SCOPED_TRACE(answer);
    const SequenceScript script = PictureScript("");
    SequenceObserver observer(script);
    const ConsoleRun run = RunVesaGraphics(kCard, answer, answer, observer);
    ASSERT_NE(run.exit_status, kModeNotSet) << run.err;
    EXPECT_FALSE(observer.start().scanline_routine);
    EXPECT_FALSE(observer.start().display_start_routine);
    ExpectPictures(observer, script, kWholeMemory);
    const KeptScreen* panned = observer.find(Phase::vertical_panning, 1);
    ASSERT_NE(panned, nullptr);
    EXPECT_EQ(panned->display.start_byte, 0u);
    EXPECT_EQ(panned->display.line_bytes, 640u);
    EXPECT_EQ(panned->display.pixel_panning, 0);
  }
}

TEST(MethodChoice, OnlyLowerCaseQStopsThePanningAndTheHorizontalLoopEndsAtPhysx) {
  SequenceScript script;
  script.dialogue = "";
  script.check_bank_fill = false;
  script.step_key = 'Q';
  script.horizontal_steps = 100000;  // never q: the loop must end by itself
  script.vertical_steps = 700;       // Q 700 times, then q
  SequenceObserver observer(script);
  const ConsoleRun run =
      RunVesaGraphics(kCard, svgatest::kScanlineK8, svgatest::kDisplayStart18Bit, observer);
  ASSERT_NE(run.exit_status, kModeNotSet) << run.err;
  for (const std::string& problem : observer.problems()) ADD_FAILURE() << problem;
  EXPECT_EQ(observer.waitsIn(Phase::horizontal_panning), 640);
  EXPECT_EQ(observer.waitsIn(Phase::vertical_panning), 701);
}

}  // namespace
}  // namespace end_to_end
