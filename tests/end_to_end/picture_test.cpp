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
#include "end_to_end/picture_checks.h"
#include "end_to_end/sequence_observer.h"

namespace end_to_end {
namespace {

class PictureTest : public ::testing::TestWithParam<std::tuple<vpc::CardEntry, int>> {};

TEST_P(PictureTest, ScreensAtTheKeyWaitsShowTheExpectedFigures) {
  const auto& [card, banking] = GetParam();
  ASSERT_EQ(ExpectedPath(card).path, ProgramPath::graphics);
  const SequenceScript script = PictureScript("257\n0\n0\n" + std::to_string(banking) + "\n ");
  SequenceObserver observer(script);
  const ConsoleRun run = RunProgram(std::string(card.name), 0, observer);
  ASSERT_TRUE(observer.reachedGraphics()) << run.err << run.out;
  EXPECT_EQ(observer.waitsIn(Phase::closing), 1);  // "Any key to exit"
  ExpectPictures(observer, script, ReachFromFindings(run.out));
}

// The cards the visual tests run on: pictures to look at.
INSTANTIATE_TEST_SUITE_P(CardsAndBankingMethods, PictureTest,
                         ::testing::ValuesIn(CardsAndBankingMethods(
                             [](const vpc::CardEntry& card) -> std::optional<bool> {
                               if (ExpectedPath(card).path != ProgramPath::graphics) {
                                 return std::nullopt;
                               }
                               return true;
                             },
                             false)),
                         [](const auto& case_info) {
                           return CardTestName(std::get<0>(case_info.param).name) + "_banking_" +
                                  std::to_string(std::get<1>(case_info.param));
                         });

}  // namespace
}  // namespace end_to_end
