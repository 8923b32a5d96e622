// The program scripted on every card of the catalogue: mode 257 with every combination of
// the banking, scanline and display-offset methods. Each run ends by itself, prints its
// findings, and measures the video memory wherever the bank numbers wrap within the 257
// banks the memory test tries. (The script's keys go straight to the machine here; the
// launcher's own scripted runs are in launcher_run_test.cpp.)
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>

#include "end_to_end/card_params.h"
#include "end_to_end/card_paths.h"
#include "end_to_end/in_process_run.h"

namespace end_to_end {
namespace {

constexpr const char* kNoRoutines = "\nThere are no protected mode routines for this card";
constexpr const char* kModeFailed = "\nFailed setting graphics through VESA\n";
constexpr const char* kSupport = "\n\nProtected mode support exists.";
constexpr const char* kEnd = "\n\nAny key to exit\n";

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The number printed after `label` ("... => %d"), or -1.
long NumberAfter(const std::string& text, const std::string& label) {
  const size_t at = text.find(label);
  if (at == std::string::npos) return -1;
  long value = -1;
  if (std::sscanf(text.c_str() + at + label.size(), "%ld", &value) != 1) return -1;
  return value;
}

void ExpectFindings(const std::string& out) {
  for (const char* label :
       {"\nWrite window location => 0x", "\nRead  window location => 0x",
        "\nBank granularity      => ", "\nBank size             => ", "\nDual banks            => ",
        "\nSeparate read&write   => ", "\n\nExtra mem test result => "}) {
    EXPECT_TRUE(Contains(out, label)) << label;
  }
  ASSERT_GE(out.size(), std::string(kEnd).size());
  EXPECT_EQ(out.substr(out.size() - std::string(kEnd).size()), kEnd);
}

// One test per card and banking method, so that the runs spread over the test jobs.
class RunMatrix : public ::testing::TestWithParam<std::tuple<vpc::CardEntry, int>> {};

TEST_P(RunMatrix, EveryMethodCombinationEndsWithItsFindings) {
  const auto& [card, banking] = GetParam();
  const CardExpectation expected = ExpectedPath(card);
  const std::string card_name(card.name);

  if (expected.path == ProgramPath::no_chip_routines) {
    // The dialogue is never reached: one run says it all (the cases made have banking 0).
    EXPECT_EQ(banking, 0);
    ScriptObserver keys("257\n0\n0\n0\n");
    const ConsoleRun run = RunProgram(card_name, 0, keys);
    EXPECT_TRUE(Contains(run.out, kNoRoutines)) << run.out;
    EXPECT_FALSE(Contains(run.out, kSupport)) << run.out;
    EXPECT_EQ(NumberAfter(run.out, "\n\nExtra mem test result => "), 0);
    ExpectFindings(run.out);
    return;
  }

  for (int scanline = 0; scanline <= 2; ++scanline) {
    for (int offset = 0; offset <= 2; ++offset) {
      SCOPED_TRACE("banking " + std::to_string(banking) + ", scanline " + std::to_string(scanline) +
                   ", display offset " + std::to_string(offset) + " (" + expected.why + ")");
      const std::string keys = "257\n" + std::to_string(scanline) + "\n" + std::to_string(offset) +
                               "\n" + std::to_string(banking) + "\n";
      ScriptObserver script(keys);
      const ConsoleRun run = RunProgram(card_name, 0, script);
      ASSERT_EQ(run.err, "");
      EXPECT_TRUE(Contains(run.out, kSupport)) << run.out;
      EXPECT_TRUE(Contains(run.out, "\n\nSelect mode (257,259,261)  => 257\n"));
      EXPECT_TRUE(Contains(run.out,
                           "\nSelect banking method (0-Std, 1-Attempt 64kb banks, "
                           "2-Simplest possible) => " +
                               std::to_string(banking) + "\n"));
      ExpectFindings(run.out);
      const long memory_kb = NumberAfter(run.out, "\n\nExtra mem test result => ");
      if (expected.path == ProgramPath::mode_refused) {
        EXPECT_TRUE(Contains(run.out, kModeFailed)) << run.out;
        EXPECT_EQ(memory_kb, 0);
        continue;
      }
      EXPECT_FALSE(Contains(run.out, kModeFailed)) << run.out;
      const long granularity = NumberAfter(run.out, "\nBank granularity      => ");
      ASSERT_GT(granularity, 0) << run.out;
      const long banks = long(expected.vram_kb) * 1024 / granularity;
      if (banks <= 256) {
        EXPECT_EQ(memory_kb, long(expected.vram_kb)) << run.out;
      } else {
        // No wrap within 257 banks prints 0; a bank register narrower than the memory
        // wraps earlier, at the memory it reaches.
        EXPECT_TRUE(memory_kb == 0 ||
                    (memory_kb * 1024 % granularity == 0 && memory_kb * 1024 <= 256 * granularity))
            << memory_kb;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(CardsAndBankingMethods, RunMatrix,
                         ::testing::ValuesIn(CardsAndBankingMethods(
                             [](const vpc::CardEntry& card) -> std::optional<bool> {
                               return ExpectedPath(card).path != ProgramPath::no_chip_routines;
                             },
                             true)),
                         [](const auto& case_info) {
                           return CardTestName(std::get<0>(case_info.param).name) + "_banking_" +
                                  std::to_string(std::get<1>(case_info.param));
                         });

}  // namespace
}  // namespace end_to_end
