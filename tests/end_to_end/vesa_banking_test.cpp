// The visual tests over the banking a VESA BIOS sets up, on each window layout of the
// VESA cards: one window in 64, 16 or 4 KB steps, two windows, a read window and a write
// window. These cards have no chipset the detection knows, so the program itself goes no
// further than "no protected mode routines"; here the mode is set as the program sets it
// and the tests run with the standard "K8" and "18 bit" routines chosen, without a chip's
// own bank switching. The logical screen of the width test is what detection's estimate
// of 256 KB holds.
#include <gtest/gtest.h>

#include <string>

#include "chips/chip_driver.h"
#include "chips/detect_chipset.h"
#include "core/view.h"
#include "display/close_graphics.h"
#include "display/init_graphics.h"
#include "display/set_s8_mode.h"
#include "end_to_end/card_params.h"
#include "end_to_end/in_process_run.h"
#include "end_to_end/picture_checks.h"
#include "machine/cards/catalogue.h"
#include "test/test_program.h"
#include "test/test_routines.h"

namespace end_to_end {
namespace {

constexpr int kModeNotSet = -2;

class VesaBanking : public ::testing::TestWithParam<std::string> {};

TEST_P(VesaBanking, VisualTestsShowTheirFiguresAndTheMemoryTestFindsTheMemory) {
  const vpc::CardEntry* card = vpc::FindCard(GetParam());
  ASSERT_NE(card, nullptr);
  PictureCheck observer(PictureScript(""));
  const ConsoleRun run = RunOnMachine(GetParam(), 0, observer, [] {
    // Detection finds no chip, but leaves its video memory estimate (256 KB), which the
    // logical width test divides by the width.
    svga::DetectChipset();
    svga::InitGraphics();
    if (svga::SetS8Mode(257, 0) != svga::kSetModeDone) return kModeNotSet;
    svga::ClearView(0);
    svgatest::ApplyScanlineMethod(svgatest::kScanlineK8);
    svgatest::ApplyDisplayOffsetMethod(svgatest::kDisplayStart18Bit);
    const int32_t memory_bytes = svgatest::RunGraphicsTests();
    svga::CloseGraphics();
    return memory_bytes;
  });
  ASSERT_NE(run.exit_status, kModeNotSet) << run.err;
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
                         [](const auto& info) { return CardTestName(info.param); });

}  // namespace
}  // namespace end_to_end
