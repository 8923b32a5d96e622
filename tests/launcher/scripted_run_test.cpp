// svgatest run from a script, as a test harness or CI runs it: it ends by itself and takes
// its keys from --keys or standard input. (What the program draws is checked in
// tests/end_to_end.)
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "launcher/run_program.h"

namespace launcher_test {
namespace {

const std::string kSvgatest = SVGATEST_BINARY;

TEST(ScriptedRun, KeysComeFromTheOptionOrStandardInputAndEndInQ) {
  // The default card has chip routines, so the program asks for the mode and echoes the
  // answer as typed; the answer ends at Enter or at any key that is not part of a number.
  const std::string prompt = "Select mode (257,259,261)  => ";
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    std::string expected;
  } cases[] = {
      {"--keys", {"--display", "none", "--keys", "259\n"}, "", prompt + "259\n"},
      {"--keys wins over standard input",
       {"--display", "none", "--keys", "259\n"},
       "261\n",
       prompt + "259\n"},
      {"standard input", {"--display", "none"}, "261\n", prompt + "261\n"},
      {"extended key", {"--display", "none", "--keys", "25\\U"}, "", prompt + "25\n"},
      {"script ended", {"--display", "none"}, "", prompt + "q\n"},
      {"display defaults to none without a terminal", {"--keys", "7"}, "", prompt + "7q\n"},
  };
  for (const auto& test : cases) {
    const ProgramRun run = RunProgram(kSvgatest, test.arguments, test.input);
    EXPECT_EQ(run.exit_status, 0) << test.name << ": " << run.err;
    EXPECT_NE(run.out.find(test.expected), std::string::npos) << test.name << ": " << run.out;
  }
}

TEST(ScriptedRun, BadOptionEndsWithStatusTwoAndOneLine) {
  const ProgramRun run = RunProgram(kSvgatest, {"--card", "no-such-card"}, "");
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "svgatest: unknown card 'no-such-card' (svgatest --list-cards shows the cards)\n");
}

TEST(ScriptedRun, HostThatRefusesTheMachinesMemoryEndsWithStatusOneAndOneLine) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' checks need file descriptors of their own";
#endif
  // Four descriptors: the shared libraries load through descriptor 3, video memory takes
  // it, and the shared memory of conventional memory is refused. Descriptors the test
  // runner passed on are closed first.
  const std::string script =
      "for fd in $(ls /proc/$$/fd); do [ \"$fd\" -gt 2 ] && eval \"exec $fd>&-\"; done; "
      "ulimit -S -n 4 && exec \"$0\" --display none --keys q";
  const ProgramRun run = RunProgram("/bin/bash", {"-c", script, kSvgatest}, "");
  EXPECT_EQ(run.exit_status, 1) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "svgatest: cannot start the virtual PC: memfd_create: Too many open files\n");
}

}  // namespace
}  // namespace launcher_test

namespace launcher_test {
namespace {

// A run whose findings cannot reach standard output has failed, and says so.
TEST(ScriptedRun, OutputThatCannotBeWrittenIsAFailure) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
  const std::string command = "'" + kSvgatest + "' --display none --keys x >/dev/full 2>&1";
  FILE* pipe = popen(("sh -c \"" + command + "; echo status=\\$?\"").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string said;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) said += buffer;
  pclose(pipe);
  EXPECT_NE(said.find("status=1"), std::string::npos) << said;
}

}  // namespace
}  // namespace launcher_test

namespace launcher_test {
namespace {

// An endless pipe is read as the run asks for keys: the dialogue starts at once.
TEST(ScriptedRun, AnEndlessPipeStartsTheRunAtOnce) {
  const std::string command = "yes | timeout 3 '" + kSvgatest + "' --display none";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string said;
  char buffer[4096];
  while (said.find("Select banking method") == std::string::npos &&
         std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
    said += buffer;
  }
  pclose(pipe);
  EXPECT_NE(said.find("Select banking method"), std::string::npos) << said;
}

}  // namespace
}  // namespace launcher_test
