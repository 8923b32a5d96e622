// The decimal answers of the dialogue, typed key by key through the DOS keyboard and
// echoed, and the single key reads.
#include <gtest/gtest.h>

#include <string>

#include "end_to_end/in_process_run.h"
#include "test/console_dialogue.h"

namespace end_to_end {
namespace {

constexpr int32_t kUnset = -77;

struct Answer {
  bool read = false;
  int32_t value = kUnset;
  std::string echo;
  int waits = 0;
};

Answer ReadAnswer(const std::string& script) {
  ScriptObserver keys(script);
  Answer answer;
  const ConsoleRun run = RunOnMachine("", 0, keys, [&] {
    answer.read = svgatest::ReadDecimalAnswer(answer.value);
    return 0;
  });
  answer.echo = run.out;
  answer.waits = keys.keyWaits();
  return answer;
}

TEST(DecimalAnswer, ReadsTheNumberTypedAndEchoesIt) {
  const struct {
    const char* script;
    bool read;
    int32_t value;
    const char* echo;
  } cases[] = {
      {"257\n", true, 257, "257\n"},
      {"0\n", true, 0, "0\n"},
      {"-12\n", true, -12, "-12\n"},
      {"+259\n", true, 259, "+259\n"},
      // White space before the number is skipped, as a formatted read skips it.
      {"\n \t261\n", true, 261, "\n \t261\n"},
      {"27\b59\n", true, 259, "27\b \b59\n"},
      {"\b257\n", true, 257, "257\n"},
      {"2147483647\n", true, 2147483647, "2147483647\n"},
      {"-2147483648\n", true, -2147483647 - 1, "-2147483648\n"},
      // Any key that cannot continue the number ends the answer.
      {"259 7\n", true, 259, "259 \n"},
      {"25x\n", true, 25, "25x\n"},
      {"25\\U", true, 25, "25\n"},
      // Not a number: the answer stays unset.
      {"x", false, kUnset, "x\n"},
      {"-\n", false, kUnset, "-\n"},
      {"+-1\n", false, kUnset, "+-\n"},
      {"2147483648\n", false, kUnset, "2147483648\n"},
      {"99999999999999999999\n", false, kUnset, "99999999999999999999\n"},
      // Enter with nothing typed is white space before the number; here the script ends.
      {"5\b\n", false, kUnset, "5\b \b\nq\n"},
      // A script that ends answers q.
      {"", false, kUnset, "q\n"},
  };
  for (const auto& test : cases) {
    const Answer answer = ReadAnswer(test.script);
    EXPECT_EQ(answer.read, test.read) << test.script;
    EXPECT_EQ(answer.value, test.value) << test.script;
    EXPECT_EQ(answer.echo, test.echo) << test.script;
  }
}

TEST(DecimalAnswer, ReadsNoKeyBeyondTheOneThatEndsIt) {
  // The keys after the answer are the next question's.
  EXPECT_EQ(ReadAnswer("257\n0\n").waits, 4);
  EXPECT_EQ(ReadAnswer("12 \n").waits, 3);
}

TEST(ReadKey, GivesCharactersAndExtendedKeysAsOnePress) {
  const struct {
    const char* script;
    int key;
  } cases[] = {
      {"q", 113},
      {"Q", 81},
      {"\n", 13},
      {"\\e", 27},
      {"\\U", svgatest::kExtendedKey | 0x48},
      {"\\R", svgatest::kExtendedKey | 0x4D},
      {"", 113},  // the script has ended
  };
  for (const auto& test : cases) {
    ScriptObserver keys(test.script);
    const ConsoleRun run = RunOnMachine("", 0, keys, svgatest::ReadKey);
    EXPECT_EQ(run.exit_status, test.key) << test.script;
    EXPECT_EQ(keys.keyWaits(), 1) << test.script;
    EXPECT_EQ(run.out, "") << "keys are read without echo";
  }
}

}  // namespace
}  // namespace end_to_end
