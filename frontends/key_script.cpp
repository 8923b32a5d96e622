/*
 * Turns script text into steps in one pass from left to right: plain characters and line breaks
 * become keys directly, one-letter escapes go through a small table, and mouse escapes are handed
 * to ParseMouseEscape. The steps gather in a local list that joins the caller's list only when the
 * whole text has parsed. CompleteKeysLength walks the same syntax without producing steps, so that
 * a text read in pieces can be cut between two keys. Both walks must agree on the length of each
 * escape, so a new escape has to be added to both.
 */
#include "frontends/key_script.h"

#include <optional>

#include "frontends/key_codes.h"
#include "frontends/mouse_escape.h"

namespace frontends {
namespace {

std::optional<int> HexDigit(char character) {
  if (character >= '0' && character <= '9') return character - '0';
  if (character >= 'a' && character <= 'f') return character - 'a' + 10;
  if (character >= 'A' && character <= 'F') return character - 'A' + 10;
  return std::nullopt;
}

// Case matters here: 'r' is Enter while 'R' is the right arrow. The escapes 'x' and 'm' take
// arguments, so the parser deals with them before it asks this table.
std::optional<vpc::KeyStroke> NamedEscape(char name) {
  switch (name) {
    case 'n':
    case 'r': return kEnterKey;
    case 'e': return kEscapeKey;
    case 't': return kTabKey;
    case 'b': return kBackspaceKey;
    case '\\': return KeyForCharacter('\\');
    case 'U': return kUpKey;
    case 'D': return kDownKey;
    case 'L': return kLeftKey;
    case 'R': return kRightKey;
    default: return std::nullopt;
  }
}

// " at character N (line L, column C)"; a line break is LF, CR or CR LF, as for Enter.
std::string Position(std::string_view script, size_t at) {
  size_t line = 1, line_start = 0;
  for (size_t i = 0; i < at && i < script.size(); ++i) {
    // Skipping to the LF makes a CR LF pair count as one line break.
    if (script[i] == '\r' && i + 1 < at && script[i + 1] == '\n') ++i;
    if (script[i] == '\r' || script[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  return " at character " + std::to_string(at + 1) + " (line " + std::to_string(line) +
         ", column " + std::to_string(at - line_start + 1) + ")";
}

}  // namespace

bool ParseKeyScript(std::string_view script, ScriptSteps& steps, std::string& error) {
  ScriptSteps parsed;
  for (size_t at = 0; at < script.size(); ++at) {
    const char character = script[at];
    if (character == '\r') {
      // Consumes the LF of a CR LF pair, which would otherwise type a second Enter.
      if (at + 1 < script.size() && script[at + 1] == '\n') ++at;
      parsed.push_back(kEnterKey);
      continue;
    }
    if (character == '\n') {
      parsed.push_back(kEnterKey);
      continue;
    }
    if (character != '\\') {
      parsed.push_back(KeyForCharacter(static_cast<uint8_t>(character)));
      continue;
    }
    // Kept because `at` moves on into the escape, while messages about the escape as a whole point
    // at its backslash.
    const size_t escape_at = at;
    if (++at == script.size()) {
      error = "key script ends inside an escape" + Position(script, escape_at);
      return false;
    }
    const char name = script[at];
    if (name == 'x') {
      std::optional<int> high, low;
      // With fewer than two characters left both digits stay empty, so a cut-off \x4 gets the same
      // message as a \x followed by letters that are not hex.
      if (at + 2 < script.size()) {
        high = HexDigit(script[at + 1]);
        low = HexDigit(script[at + 2]);
      }
      if (!high || !low) {
        error = "key script: \\x needs two hex digits" + Position(script, escape_at);
        return false;
      }
      // For \x1B the digits are 1 and 11, and 1 * 16 + 11 = 27 is the code whose key is pushed.
      parsed.push_back(KeyForCharacter(static_cast<uint8_t>(*high * 16 + *low)));
      at += 2;
      continue;
    }
    if (name == 'm') {
      const MouseEscape mouse = ParseMouseEscape(script, escape_at);
      if (mouse.outcome == MouseEscape::Outcome::incomplete) {
        error = "key script ends inside a mouse escape" + Position(script, escape_at);
        return false;
      }
      if (mouse.outcome == MouseEscape::Outcome::malformed) {
        error = "key script: " + mouse.problem + Position(script, mouse.problem_at);
        return false;
      }
      parsed.push_back(mouse.step);
      // One less than the end, because the loop's own ++at follows: \m+l at 0 has length 4, so
      // `at` becomes 3 and the next character read is at 4.
      at = escape_at + mouse.length - 1;
      continue;
    }
    const std::optional<vpc::KeyStroke> key = NamedEscape(name);
    if (!key) {
      error = std::string("key script: unknown escape \\") + name + Position(script, escape_at);
      return false;
    }
    parsed.push_back(*key);
  }
  steps.insert(steps.end(), parsed.begin(), parsed.end());
  return true;
}

size_t CompleteKeysLength(std::string_view text) {
  size_t at = 0;
  while (at < text.size()) {
    size_t length = 1;
    // A lone backslash at the end also counts as 2, so it fails the length test below and is held
    // back. In "ab\x4" the escape at 2 would need to reach 6 of 5 characters, so the result is 2.
    if (text[at] == '\\') length = at + 1 < text.size() && text[at + 1] == 'x' ? 4 : 2;
    if (text[at] == '\\' && at + 1 < text.size() && text[at + 1] == 'm') {
      // A mouse escape is as long as it turns out; a malformed one counts as whole (the
      // parser refuses it), one that may still be completed waits for the next piece.
      const MouseEscape mouse = ParseMouseEscape(text, at);
      if (mouse.outcome == MouseEscape::Outcome::incomplete) return at;
      length = mouse.outcome == MouseEscape::Outcome::done ? mouse.length : text.size() - at;
    }
    // Taken as a pair at first, so that a CR at the very end does not fit and waits for a possible
    // LF. The same test guarantees that text[at + 1] exists when it is read below.
    if (text[at] == '\r') length = 2;
    if (at + length > text.size()) return at;
    // A CR not followed by LF, and every other key, is one character long.
    if (text[at] == '\r' && text[at + 1] != '\n') length = 1;
    at += length;
  }
  return at;
}

std::string_view KeyScriptHelp() {
  return "Key scripts (--keys TEXT, or standard input when it is not a terminal):\n"
         "  every character is the key that types it; a line break is Enter\n"
         "  \\n or \\r  Enter        \\e  Escape       \\t  Tab       \\b  Backspace\n"
         "  \\\\        backslash    \\xHH  the key with ASCII code HH (hex)\n"
         "  \\U \\D \\L \\R  arrow keys up, down, left, right\n"
         "  \\m(X,Y)   the mouse pointer to screen pixel X,Y (decimal, 0..32767)\n"
         "  \\m+l \\m-l  left mouse button down / up; \\m+r \\m-r the right one\n"
         "  Each key wait takes the next key; once the script has ended every key wait\n"
         "  answers 'q', so a scripted run always ends.\n";
}

}  // namespace frontends
