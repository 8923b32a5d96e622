// Key scripts, terminal byte sequences and the scripted keyboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/key_codes.h"
#include "frontends/key_script.h"
#include "frontends/scripted_keys.h"
#include "frontends/terminal_keys.h"

namespace frontends {
namespace {

using Keys = std::vector<vpc::KeyStroke>;

// Checks how scripts and terminal bytes become key strokes and how a scripted keyboard hands them
// out. ParseKeyScript turns text into steps, TerminalKeyDecoder turns raw bytes into keys and
// keeps an unfinished sequence between calls, and ScriptedKeys gives its steps to waits and polls
// by different rules. Expected and actual lists are compared as text made by Describe and
// DescribeSteps, so a mismatch prints readable codes.
std::string Describe(const Keys& keys) {
  std::string text;
  char part[16];
  for (const vpc::KeyStroke& key : keys) {
    std::snprintf(part, sizeof part, "%02X/%02X ", key.ascii, key.scan);
    text += part;
  }
  return text;
}

// Keys as above; the mouse steps as "M(x,y)", "P1" (pressed) and "R2" (released).
std::string DescribeSteps(const ScriptSteps& steps) {
  std::string text;
  // The longest text is a move with two 11-character numbers: "M(-2147483648,-2147483648) " takes
  // 27 characters and the terminating zero, which fits in 32.
  char part[32];
  for (const ScriptStep& step : steps) {
    switch (step.kind) {
      case ScriptStep::Kind::key:
        std::snprintf(part, sizeof part, "%02X/%02X ", step.key.ascii, step.key.scan);
        break;
      case ScriptStep::Kind::mouse_move:
        std::snprintf(part, sizeof part, "M(%d,%d) ", step.x, step.y);
        break;
      case ScriptStep::Kind::mouse_press:
        std::snprintf(part, sizeof part, "P%u ", step.button);
        break;
      case ScriptStep::Kind::mouse_release:
        std::snprintf(part, sizeof part, "R%u ", step.button);
        break;
    }
    text += part;
  }
  return text;
}

// The scan code is part of the expected result: '1' and '!' differ in ascii but share scan 0x02. A
// byte that no key produces, such as 0xE9, has scan 0.
constexpr vpc::KeyStroke Key(uint8_t ascii, uint8_t scan) { return {ascii, scan}; }

ScriptStep Move(int32_t x, int32_t y) { return ScriptStep::MouseMove(x, y); }
// The first argument of MouseButton tells a press (true) from a release (false).
ScriptStep Press(uint16_t button) { return ScriptStep::MouseButton(true, button); }
ScriptStep Release(uint16_t button) { return ScriptStep::MouseButton(false, button); }

struct ScriptCase {
  const char* name;
  std::string script;
  ScriptSteps steps;
};

TEST(KeyScript, ParsesCharactersAndEscapes) {
  // A doubled backslash in these literals puts one backslash in the script, so "\\n" tests the
  // parser's escape while "\n" is a real line feed. Either one must give Enter. A hex code gives
  // the same stroke as the character itself: \x71 is 'q' with scan 0x10.
  const ScriptCase cases[] = {
      {"empty", "", {}},
      {"letters and digits", "q1Z", {Key('q', 0x10), Key('1', 0x02), Key('Z', 0x2C)}},
      {"shifted symbols share the key", "!@?", {Key('!', 0x02), Key('@', 0x03), Key('?', 0x35)}},
      {"space", " ", {Key(' ', 0x39)}},
      {"line feed is Enter", "257\n", {Key('2', 0x03), Key('5', 0x06), Key('7', 0x08), kEnterKey}},
      {"CR LF is one Enter", "a\r\nb", {Key('a', 0x1E), kEnterKey, Key('b', 0x30)}},
      {"lone CR is Enter", "\r\r", {kEnterKey, kEnterKey}},
      {"escaped n and r", "\\n\\r", {kEnterKey, kEnterKey}},
      {"escape tab backspace", "\\e\\t\\b", {kEscapeKey, kTabKey, kBackspaceKey}},
      {"backslash", "\\\\", {Key('\\', 0x2B)}},
      {"hex code", "\\x71\\x0D\\x1b", {Key('q', 0x10), kEnterKey, kEscapeKey}},
      {"control code by hex", "\\x03", {Key(0x03, 0x2E)}},
      {"arrows", "\\U\\D\\L\\R", {kUpKey, kDownKey, kLeftKey, kRightKey}},
      {"byte without a key", "\\xE9", {Key(0xE9, 0)}},
      {"mouse move", "\\m(0,0)\\m(639,479)", {Move(0, 0), Move(639, 479)}},
      {"largest mouse position", "\\m(32767,32767)", {Move(32767, 32767)}},
      {"leading zeros", "\\m(00012,7)", {Move(12, 7)}},
      {"mouse buttons",
       "\\m+l\\m-l\\m+r\\m-r",
       {Press(kLeftButton), Release(kLeftButton), Press(kRightButton), Release(kRightButton)}},
      {"a drag between keys",
       "a\\m(10,20)\\m+l\\m(30,40)\\m-lq",
       {Key('a', 0x1E), Move(10, 20), Press(kLeftButton), Move(30, 40), Release(kLeftButton),
        Key('q', 0x10)}},
  };
  for (const ScriptCase& test : cases) {
    ScriptSteps steps;
    std::string error;
    // An assertion, because the steps of a script that failed to parse mean nothing; the parser's
    // own message then explains the failure.
    ASSERT_TRUE(ParseKeyScript(test.script, steps, error)) << test.name << ": " << error;
    EXPECT_EQ(DescribeSteps(steps), DescribeSteps(test.steps)) << test.name;
  }
}

TEST(KeyScript, RejectsBadEscapesAndKeepsKeysUnchanged) {
  const struct {
    std::string script;
    // Just a fragment of the message is matched, so one script can appear twice to check two parts
    // of its message. 4294967296 is 2^32 and would wrap to 0 in 32 bits, so its case fails if the
    // range check sees a wrapped value.
    std::string message_part;
  } cases[] = {
      {"abc\\", "ends inside an escape at character 4"},
      {"\\q", "unknown escape \\q at character 1"},
      {"x\\u", "unknown escape \\u"},
      {"\\x4", "two hex digits"},
      {"\\xG1", "two hex digits"},
      {"\\x", "two hex digits"},
      {"ab\ncd\\q", "at character 6 (line 2, column 3)"},
      {"a\r\n\r\n\\q", "(line 3, column 1)"},
      // Mouse escapes: broken, cut off and out of range, each named where it goes wrong.
      {"\\m", "ends inside a mouse escape at character 1"},
      {"x\\m(12,", "ends inside a mouse escape at character 2"},
      {"\\m(32768,0)", "mouse coordinate 32768 is out of range 0..32767 at character 4"},
      {"\\m(0,99999)", "mouse coordinate 99999 is out of range"},
      {"\\m(4294967296,0)", "out of range"},
      {"\\m(000001,0)", "more than 5 digits at character 4"},
      {"\\m(-1,0)", "negative mouse coordinate"},
      {"\\m(,5)", "needs decimal digits for X and Y at character 4"},
      {"\\m(5 6)", "expects ',' here at character 5"},
      {"\\m(5,6]", "expects ')' here at character 7"},
      {"\\m(5;6)", "expects ','"},
      {"\\m+x", "needs the button l (left) or r (right) at character 4"},
      {"\\m-", "ends inside a mouse escape"},
      {"q\n\\mz", "unknown mouse escape \\mz"},
      {"q\n\\mz", "(line 2, column 3)"},
  };
  for (const auto& test : cases) {
    // The list starts with one key so that a failed parse shows if it touches the caller's list:
    // "abc\\" has three good characters before the error, and none of them may be added.
    ScriptSteps keys = {kEnterKey};
    std::string error;
    EXPECT_FALSE(ParseKeyScript(test.script, keys, error)) << test.script;
    EXPECT_NE(error.find(test.message_part), std::string::npos) << test.script << " -> " << error;
    EXPECT_EQ(keys.size(), 1u) << test.script;
  }
}

// Unlike a key script, raw input gives two Enters for CR LF, as each byte stands for its own key.
TEST(TerminalKeys, DecodesRawTerminalBytes) {
  // A hex escape in a C++ literal swallows all hex digits that follow it. The sequences here go on
  // with '[', 'O' or 'q', which end the escape; a letter from a to f right after \x1b would need a
  // split literal.
  const struct {
    const char* name;
    std::vector<std::string> chunks;  // what successive reads returned
    Keys keys;
  } cases[] = {
      {"plain", {"q7"}, {Key('q', 0x10), Key('7', 0x08)}},
      {"CR and LF are Enter", {"\r\n"}, {kEnterKey, kEnterKey}},
      {"DEL and BS are Backspace", {"\x7f\x08"}, {kBackspaceKey, kBackspaceKey}},
      {"CSI arrows", {"\x1b[A\x1b[B\x1b[C\x1b[D"}, {kUpKey, kDownKey, kRightKey, kLeftKey}},
      {"SS3 arrows", {"\x1bOA\x1bOD"}, {kUpKey, kLeftKey}},
      {"arrow with a modifier", {"\x1b[1;5A"}, {kUpKey}},
      {"tilde keys",
       {"\x1b[5~\x1b[6~\x1b[2~\x1b[3~"},
       {kPageUpKey, kPageDownKey, kInsertKey, kDeleteKey}},
      {"home and end", {"\x1b[H\x1b[F\x1b[1~\x1b[4~"}, {kHomeKey, kEndKey, kHomeKey, kEndKey}},
      {"sequence split across reads", {"\x1b", "[", "B"}, {kDownKey}},
      {"unknown sequence dropped", {"\x1b[200~x"}, {Key('x', 0x2D)}},
      {"ESC then a key", {"\x1bq"}, {kEscapeKey, Key('q', 0x10)}},
      {"non-ASCII dropped", {"\xc3\xa9z"}, {Key('z', 0x2C)}},
  };
  for (const auto& test : cases) {
    // A new decoder for each case, since bytes held back from one case would otherwise join the
    // next.
    TerminalKeyDecoder decoder;
    Keys keys;
    for (const std::string& chunk : test.chunks) decoder.feed(chunk, keys);
    // Each case ends on a complete key or sequence, so nothing may be held back and no flush is
    // needed. In "\x1bq" the 'q' already settles that the ESC was a key.
    EXPECT_FALSE(decoder.pending()) << test.name;
    EXPECT_EQ(Describe(keys), Describe(test.keys)) << test.name;
  }
}

TEST(TerminalKeys, LoneEscapeIsEscapeOnlyWhenNothingFollows) {
  TerminalKeyDecoder decoder;
  Keys keys;
  // ESC may be the start of an arrow or another sequence, so feed holds it back. The caller
  // decides that nothing more is coming and calls flush, which turns it into the Escape key.
  decoder.feed("\x1b", keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(decoder.pending());
  decoder.flush(keys);
  EXPECT_EQ(Describe(keys), Describe({kEscapeKey}));

  // A sequence cut off for good is dropped, not turned into keys.
  keys.clear();
  decoder.feed("\x1b[1", keys);
  decoder.flush(keys);
  EXPECT_TRUE(keys.empty());
  // Flush must also forget the cut-off bytes, or the next key typed would be read as the rest of
  // that sequence.
  EXPECT_FALSE(decoder.pending());
}

TEST(ScriptedKeys, WaitsTakeTheScriptThenQuitForever) {
  ScriptedKeys script({Key('a', 0x1E), kEnterKey});
  EXPECT_TRUE(SameKey(script.nextForWait(), Key('a', 0x1E)));
  EXPECT_FALSE(script.ended());
  EXPECT_TRUE(SameKey(script.nextForWait(), kEnterKey));
  // The script counts as ended as soon as its last key is handed out, not at the first wait that
  // finds nothing left.
  EXPECT_TRUE(script.ended());
  // Several waits, because the quit key must repeat: a program may need more than one to leave
  // nested loops.
  for (int wait = 0; wait < 3; ++wait) EXPECT_TRUE(SameKey(script.nextForWait(), QuitKey()));
}

TEST(ScriptedKeys, PollsTakeAKeyOnlyAfterManyPollsInARow) {
  ScriptedKeys script({Key('x', 0x2D), Key('y', 0x15)});
  // The flush idiom: poll, and read only while a key is waiting; it must not eat keys.
  EXPECT_FALSE(script.nextForPoll().has_value());
  // With kPollsPerKey at 10, the poll above and the eight in this loop make nine empty ones, and
  // the tenth, below, takes the key.
  for (int poll = 1; poll < ScriptedKeys::kPollsPerKey - 1; ++poll) {
    ASSERT_FALSE(script.nextForPoll().has_value()) << poll;
  }
  const std::optional<vpc::KeyStroke> key = script.nextForPoll();
  // Stops the test here, as reading an empty optional below would be undefined.
  ASSERT_TRUE(key.has_value());
  EXPECT_TRUE(SameKey(*key, Key('x', 0x2D)));
  // A wait resets the count.
  for (int poll = 1; poll < ScriptedKeys::kPollsPerKey / 2; ++poll) script.nextForPoll();
  EXPECT_TRUE(SameKey(script.nextForWait(), Key('y', 0x15)));
  // The full number of empty polls is needed again after the wait. If the polls made before the
  // wait still counted, this loop would get a key too early.
  for (int poll = 1; poll < ScriptedKeys::kPollsPerKey; ++poll) {
    ASSERT_FALSE(script.nextForPoll().has_value()) << poll;
  }
  // Past the end a polling loop still ends: it gets 'q'.
  EXPECT_TRUE(SameKey(script.nextForPoll().value(), QuitKey()));
}

TEST(ScriptedKeys, PollsTakeOneMouseStepEachAndWaitsTakeThoseBeforeTheKey) {
  ScriptSteps handed;
  // Collects the mouse steps in the order they are handed out. It holds a reference to the list,
  // so clearing the list between checks starts a new record with the same sink.
  const MouseStepSink sink = [&handed](const ScriptStep& step) { handed.push_back(step); };
  ScriptedKeys script({Move(1, 2), Press(kLeftButton), Key('a', 0x1E), Move(3, 4),
                       Release(kLeftButton), Key('b', 0x30), Move(5, 6)});
  // An empty result does not mean that nothing happened: the poll gave one mouse step to the sink.
  // Mouse steps do not wait for kPollsPerKey.
  EXPECT_FALSE(script.nextForPoll(sink).has_value());
  EXPECT_EQ(DescribeSteps(handed), "M(1,2) ");
  EXPECT_FALSE(script.nextForPoll(sink).has_value());
  EXPECT_EQ(DescribeSteps(handed), "M(1,2) P1 ");
  // A key is next: polls count again from the last mouse step.
  for (int poll = 1; poll < ScriptedKeys::kPollsPerKey; ++poll) {
    ASSERT_FALSE(script.nextForPoll(sink).has_value()) << poll;
  }
  EXPECT_TRUE(SameKey(script.nextForPoll(sink).value(), Key('a', 0x1E)));
  handed.clear();
  // One wait hands over the move and the release, then returns the key behind them, so a program
  // that blocks for keys still sees the mouse steps in order.
  EXPECT_TRUE(SameKey(script.nextForWait(sink), Key('b', 0x30)));
  EXPECT_EQ(DescribeSteps(handed), "M(3,4) R1 ");
  // Mouse steps after the last key still go out before the script's 'q'.
  handed.clear();
  EXPECT_TRUE(SameKey(script.nextForWait(sink), QuitKey()));
  EXPECT_EQ(DescribeSteps(handed), "M(5,6) ");
  EXPECT_TRUE(script.ended());
}

TEST(ScriptedKeys, EndDropsTheRest) {
  ScriptedKeys script({Key('a', 0x1E), Key('b', 0x30)});
  // Neither key has been taken yet; both are discarded, and the next wait gets the quit key
  // instead of 'a'.
  script.end();
  EXPECT_TRUE(script.ended());
  EXPECT_TRUE(SameKey(script.nextForWait(), QuitKey()));
}

}  // namespace
}  // namespace frontends
