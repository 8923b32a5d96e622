// The console transcript of whole runs, byte for byte: the banner, the identity, the
// dialogue with its echoed answers, the path the card takes and the findings.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "end_to_end/card_paths.h"
#include "end_to_end/in_process_run.h"
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_names.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/platform/addresses.h"

namespace end_to_end {
namespace {

std::string Format(const char* format, auto... values) {
  char text[256];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// Keeps what the library knows once the program has returned, while the machine that the
// window addresses belong to is still attached.
class TranscriptObserver : public ScriptObserver {
 public:
  using ScriptObserver::ScriptObserver;
  void afterRun(vpc::VirtualPc&) override {
    const svga::ChipIdentity& chip = svga::chip_identity;
    const char* full_name = svga::ChipFullName(chip.ChipId);
    identity = Format("\nChip family    => %s", chip.ChipFamilyName) +
               Format("\nFull Name      => %s", full_name ? full_name : "") +
               Format("\nVersion number => %d", chip.ChipId) +
               Format("\nSubversion nr  => %d", chip.ChipSubversion) +
               Format("\nVesa string    => %s ", svga::gs.oem_string) +
               Format("\nVideo memory   => %d", chip.VideoMemoryKb);
    const svga::GraphicsState& gs = svga::gs;
    windows = Format("\nWrite window location => 0x%X", svga::PcLinearAddress(gs.w_window)) +
              Format("\nRead  window location => 0x%X", svga::PcLinearAddress(gs.r_window)) +
              Format("\nBank granularity      => %d bytes", gs.bank_granularity) +
              Format("\nBank size             => %d bytes", gs.bank_size) +
              Format("\nDual banks            => %s",
                     (gs.card_flags & svga::kCardDualBanks) ? "YES" : "NO") +
              Format("\nSeparate read&write   => %s",
                     (gs.card_flags & svga::kCardSeparateReadWrite) ? "YES" : "NO");
    granularity = gs.bank_granularity;
  }
  std::string identity;
  std::string windows;
  int32_t granularity = 0;
};

const std::string kBanner =
    "\nSVGA test program :\n=====================\n"
    "When in graphics press 'q' to skip to next test\n\n";

std::string Dialogue(const std::string& mode, const std::string& scanline,
                     const std::string& offset, const std::string& banking) {
  return "\n\nProtected mode support exists."
         "\n\nSelect mode (257,259,261)  => " +
         mode + "\nSelect scanline length method (0-Std, 1-K8, 2-K4) => " + scanline +
         "\nSelect display offset method (0-Std, 1-19 bit, 2-18 bit) => " + offset +
         "\nSelect banking method (0-Std, 1-Attempt 64kb banks, 2-Simplest possible) => " +
         banking + "\nPress any key to start graphics\n";
}

TEST(Transcript, EveryPathPrintsItsTextsByteForByte) {
  for (const char* card_name : {"vga", "vesa", "cirrus-gd5434", "ct-82c451", "wd-90c20"}) {
    SCOPED_TRACE(card_name);
    const vpc::CardEntry* card = vpc::FindCard(card_name);
    ASSERT_NE(card, nullptr);
    const CardExpectation expected = ExpectedPath(*card);
    // Answers echo as typed: "2\b" is taken back, the blank ends an answer.
    TranscriptObserver keys("0257\n2\b0\n1 x ");
    const ConsoleRun run = RunProgram(card_name, 0, keys);

    std::string transcript = kBanner + keys.identity;
    int32_t memory_kb = 0;
    switch (expected.path) {
      case ProgramPath::no_chip_routines:
        transcript += "\nThere are no protected mode routines for this card";
        break;
      case ProgramPath::mode_refused:
        transcript += Dialogue("0257\n", "2\b \b0\n", "1 \n", "x\n");
        transcript += "\nFailed setting graphics through VESA\n";
        break;
      case ProgramPath::graphics:
        transcript += Dialogue("0257\n", "2\b \b0\n", "1 \n", "x\n");
        ASSERT_GT(keys.granularity, 0);
        if (expected.vram_kb * 1024 / keys.granularity <= 256) memory_kb = expected.vram_kb;
        break;
    }
    transcript += keys.windows;
    transcript += Format("\n\nExtra mem test result => %d kB video mem\n", memory_kb);
    transcript += "\n\nAny key to exit\n";
    if (expected.path == ProgramPath::graphics && memory_kb == 0) {
      // More banks than the memory test tries: its number is the run matrix's to check.
      const size_t at = run.out.find("\n\nExtra mem test result => ");
      ASSERT_NE(at, std::string::npos);
      EXPECT_EQ(run.out.substr(0, at), transcript.substr(0, transcript.find("\n\nExtra mem")));
    } else {
      EXPECT_EQ(run.out, transcript) << expected.why;
    }
    // The last key, the one that ended the program, is its result: without the dialogue
    // the second key of the script, otherwise the q that follows the script.
    EXPECT_EQ(run.exit_status, expected.path == ProgramPath::no_chip_routines ? '2' : 'q');
  }
}

}  // namespace
}  // namespace end_to_end
