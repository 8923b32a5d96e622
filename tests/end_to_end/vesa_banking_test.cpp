// The visual tests over the banking a VESA BIOS sets up, on each window layout of the
// VESA cards: one window in 64, 16 or 4 KB steps, two windows, a read window and a write
// window. The tests run with the standard "K8" and "18 bit" routines chosen, without a
// chip's own bank switching; the logical screen of the width test is what detection's
// estimate of 256 KB holds.
#include <gtest/gtest.h>

#include <string>

#include "end_to_end/card_params.h"
#include "end_to_end/in_process_run.h"
#include "end_to_end/picture_checks.h"
#include "end_to_end/vesa_graphics_run.h"
#include "machine/cards/catalogue.h"
#include "test/test_routines.h"

namespace end_to_end {
namespace {

class VesaBanking : public ::testing::TestWithParam<std::string> {};

TEST_P(VesaBanking, VisualTestsShowTheirFiguresAndTheMemoryTestFindsTheMemory) {
  const vpc::CardEntry* card = vpc::FindCard(GetParam());
  ASSERT_NE(card, nullptr);
  const SequenceScript script = PictureScript("");
  SequenceObserver observer(script);
  const ConsoleRun run =
      RunVesaGraphics(GetParam(), svgatest::kScanlineK8, svgatest::kDisplayStart18Bit, observer);
  ASSERT_NE(run.exit_status, kModeNotSet) << run.err;
  ExpectPictures(observer, script, run.exit_status > 0 ? int64_t(run.exit_status) : kWholeMemory);
  const int64_t granularity = observer.start().bank_granularity;
  ASSERT_GT(granularity, 0);
  if (int64_t(card->default_vram_kb) * 1024 / granularity <= 256) {
    EXPECT_EQ(run.exit_status, int64_t(card->default_vram_kb) * 1024);
  } else {
    EXPECT_EQ(run.exit_status, svgatest::kNoWrapFound);
  }
}

// Every VESA card of the catalogue.
std::vector<std::string> VesaCards() {
  std::vector<std::string> names;
  for (const vpc::CardEntry& card : vpc::CardCatalogue()) {
    if (card.name == "vesa" || card.name.starts_with("vesa-")) names.emplace_back(card.name);
  }
  return names;
}

INSTANTIATE_TEST_SUITE_P(Layouts, VesaBanking, ::testing::ValuesIn(VesaCards()),
                         [](const auto& case_info) { return CardTestName(case_info.param); });

}  // namespace
}  // namespace end_to_end
