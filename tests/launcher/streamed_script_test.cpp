// A key script read from a pipe piece by piece gives exactly the keys of the whole script,
// wherever the pieces are cut, and a bad escape in a later piece ends the script there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "frontends/key_script.h"
#include "frontends/scripted_keys.h"
#include "launcher/streamed_script.h"

namespace launcher {
namespace {

using frontends::ScriptStep;
using frontends::ScriptSteps;

// "K41/1E" for a key, "M(x,y)", "P1", "R1" for the mouse steps.
std::string Describe(const ScriptStep& step) {
  switch (step.kind) {
    case ScriptStep::Kind::key:
      return "K" + std::to_string(step.key.ascii) + "/" + std::to_string(step.key.scan);
    case ScriptStep::Kind::mouse_move:
      return "M(" + std::to_string(step.x) + "," + std::to_string(step.y) + ")";
    case ScriptStep::Kind::mouse_press: return "P" + std::to_string(step.button);
    case ScriptStep::Kind::mouse_release: return "R" + std::to_string(step.button);
  }
  return "?";
}

// Every step of a script read through a pipe that gets it in two writes, cut at `cut`.
ScriptSteps KeysThroughPipe(const std::string& script, size_t cut, std::string& error) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  // Two writes, so the reader meets the cut as a piece boundary (the pipe holds both).
  EXPECT_EQ(write(fds[1], script.data(), cut), static_cast<ssize_t>(cut));
  StreamedScript streamed(fds[0]);
  ScriptSteps keys;
  bool finished = false;
  if (!streamed.start(keys, finished, error)) {
    close(fds[0]);
    close(fds[1]);
    return keys;
  }
  EXPECT_EQ(write(fds[1], script.data() + cut, script.size() - cut),
            static_cast<ssize_t>(script.size() - cut));
  close(fds[1]);
  if (!finished) {
    frontends::ScriptedKeys scripted({}, streamed.refill());
    const frontends::MouseStepSink mouse = [&keys](const ScriptStep& step) {
      keys.push_back(step);
    };
    while (!scripted.ended()) keys.push_back(scripted.nextForWait(mouse));
    // The wait that found the input at its end got the 'q' of an ended script.
    if (!keys.empty() && keys.back().isKey() && keys.back().key.ascii == 'q') keys.pop_back();
  }
  error = streamed.error();
  close(fds[0]);
  return keys;
}

TEST(StreamedScript, EveryCutGivesTheKeysOfTheWholeScript) {
  const std::string script = "257\r\n0\r0\n\\e\\x41\\\\\\U\\tz\\m(640,12)\\m+l\\m-rw";
  ScriptSteps whole;
  std::string error;
  ASSERT_TRUE(frontends::ParseKeyScript(script, whole, error)) << error;
  for (size_t cut = 1; cut < script.size(); ++cut) {
    const ScriptSteps keys = KeysThroughPipe(script, cut, error);
    EXPECT_TRUE(error.empty()) << "cut at " << cut << ": " << error;
    ASSERT_EQ(keys.size(), whole.size()) << "cut at " << cut;
    for (size_t at = 0; at < keys.size(); ++at) {
      EXPECT_EQ(Describe(keys[at]), Describe(whole[at])) << "cut at " << cut << ", step " << at;
    }
  }
}

TEST(StreamedScript, ABadEscapeLaterOnEndsTheScriptThereAndSaysWhere) {
  std::string error;
  const ScriptSteps keys = KeysThroughPipe("abcd\\q", 4, error);
  EXPECT_EQ(keys.size(), 4u);
  EXPECT_NE(error.find("unknown escape \\q"), std::string::npos) << error;
  EXPECT_NE(error.find("counting from character 5"), std::string::npos) << error;
}

TEST(StreamedScript, WholeKeysStopBeforeAnUnfinishedEscapeOrCr) {
  const struct {
    std::string text;
    size_t whole;
  } cases[] = {
      {"abc", 3},
      {"ab\\", 2},
      {"ab\\x", 2},
      {"ab\\x4", 2},
      {"ab\\x41", 6},
      {"ab\\\\", 4},
      {"ab\r", 2},
      {"ab\r\n", 4},
      {"ab\rc", 4},
      {"\\e\\", 2},
      // Mouse escapes wait while they may still be completed; a broken one is whole.
      {"a\\m", 1},
      {"a\\m(", 1},
      {"a\\m(12,3", 1},
      {"a\\m(12,3)", 9},
      {"a\\m+", 1},
      {"a\\m+l", 5},
      {"a\\m(1x", 6},
      {"a\\m(99999", 9},
      {"a\\m?", 4},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(frontends::CompleteKeysLength(test.text), test.whole) << test.text;
  }
}

}  // namespace
}  // namespace launcher
