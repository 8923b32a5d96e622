// The mode answer decides the mode the program sets: anything below 256, or no number at
// all, is mode 257 (640x480); 256 and above are passed on as they are.
#include <gtest/gtest.h>

#include <string>

#include "end_to_end/card_paths.h"
#include "end_to_end/sequence_observer.h"
#include "machine/cards/catalogue.h"
#include "machine/vesa/vesa_modes.h"

namespace end_to_end {
namespace {

TEST(ModeAnswer, BelowTwoHundredFiftySixOrNoNumberIsMode257) {
  const vpc::CardEntry& card = *vpc::FindCard(vpc::DefaultCardName());
  const struct {
    const char* answer;
    uint16_t mode;
  } cases[] = {
      {"0", 0x101},   {"255", 0x101}, {"-1", 0x101},  {"abc", 0x101},
      {"256", 0x100}, {"257", 0x101}, {"259", 0x103}, {"261", 0x105},
  };
  int checked = 0;
  for (const auto& test : cases) {
    SCOPED_TRACE(test.answer);
    if (ExpectedPath(card, test.mode).path != ProgramPath::graphics) continue;
    SequenceScript script;
    // "abc" ends the mode answer at "a"; "b" and "c" then leave two methods unset too.
    script.dialogue = std::string(test.answer) + "\n0\n0\n0\n ";
    script.check_bank_fill = false;
    SequenceObserver observer(script);
    const ConsoleRun run = RunProgram(std::string(card.name), 0, observer);
    ASSERT_TRUE(observer.reachedGraphics()) << run.out;
    const vpc::VesaModeDefinition* mode = vpc::FindVesaMode(test.mode);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(observer.start().screen_width, mode->width);
    EXPECT_EQ(observer.start().screen_height, mode->height);
    ++checked;
  }
  if (checked == 0) {
    GTEST_SKIP() << card.name << " sets none of the modes: " << ExpectedPath(card, 0x101).why;
  }
}

}  // namespace
}  // namespace end_to_end
