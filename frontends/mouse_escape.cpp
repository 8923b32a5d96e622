/*
 * Reads one mouse escape and tells whether it is whole, wrong, or cut off by the end of the text.
 * ParseMouseEscape picks the reader for a move or a button from the character after the 'm'.
 * Through all of them `at` stays on the backslash, so that lengths count from there, while `next`
 * is the character being read. Running out of text is kept apart from a wrong character, since a
 * caller that reads in pieces can wait for more only in the first case.
 */
#include "frontends/mouse_escape.h"

namespace frontends {
namespace {

// A coordinate of kMaxScriptCoordinate has 5 digits; longer runs (leading zeros too) are
// refused, so that a streamed script never holds back an endless escape.
constexpr size_t kMaxDigits = 5;

bool IsDigit(char character) { return character >= '0' && character <= '9'; }

// The run of digits at `at` as the message shows it: the first 12 and an ellipsis.
std::string DigitRun(std::string_view text, size_t at) {
  size_t end = at;
  while (end < text.size() && IsDigit(text[end])) ++end;
  constexpr size_t kShown = 12;
  if (end - at > kShown) return std::string(text.substr(at, kShown)) + "...";
  return std::string(text.substr(at, end - at));
}

MouseEscape Incomplete() {
  MouseEscape escape;
  escape.outcome = MouseEscape::Outcome::incomplete;
  return escape;
}

// The outcome is not set here because a new MouseEscape starts out as malformed.
MouseEscape Malformed(size_t where, std::string problem) {
  MouseEscape escape;
  escape.problem = std::move(problem);
  escape.problem_at = where;
  return escape;
}

MouseEscape Done(ScriptStep step, size_t length) {
  MouseEscape escape;
  escape.outcome = MouseEscape::Outcome::done;
  escape.step = step;
  escape.length = length;
  return escape;
}

MouseEscape ParseButton(std::string_view text, size_t at, size_t next, bool press) {
  if (next >= text.size()) return Incomplete();
  const char name = text[next];
  // Zero stands for an unknown letter, which works because both button constants are nonzero.
  const uint16_t button = name == 'l' ? kLeftButton : name == 'r' ? kRightButton : 0;
  if (button == 0) {
    return Malformed(
        next, std::string("\\m") + (press ? '+' : '-') + " needs the button l (left) or r (right)");
  }
  // For \m+l at 0, `next` is 3 and the length comes to 4.
  return Done(ScriptStep::MouseButton(press, button), next + 1 - at);
}

MouseEscape ParseMove(std::string_view text, size_t at, size_t next) {
  int32_t coordinates[2] = {};
  for (int axis = 0; axis < 2; ++axis) {
    const size_t digits_at = next;
    int32_t value = 0;
    while (next < text.size() && IsDigit(text[next])) {
      value = value * 10 + (text[next] - '0');
      // Testing after each digit also keeps the arithmetic in range: the value before a digit is
      // at most 32767, so it never grows beyond 327679 before it is refused.
      if (value > kMaxScriptCoordinate) {
        return Malformed(digits_at, "mouse coordinate " + DigitRun(text, digits_at) +
                                        " is out of range 0..32767");
      }
      // True at the sixth digit. Only a run with leading zeros, such as 000001, gets this far, as
      // any other six digits already exceed the range.
      if (next - digits_at == kMaxDigits) {
        return Malformed(
            digits_at, "mouse coordinate " + DigitRun(text, digits_at) + " has more than 5 digits");
      }
      ++next;
    }
    // Must come before the tests that read text[next]. Text that ends here, even right after the
    // '(' or in the middle of a number, may still be continued.
    if (next >= text.size()) return Incomplete();
    if (next == digits_at) {
      return Malformed(next, text[next] == '-' ? "negative mouse coordinate (the range is 0..32767)"
                                               : "\\m(X,Y) needs decimal digits for X and Y");
    }
    const char separator = axis == 0 ? ',' : ')';
    if (text[next] != separator) {
      return Malformed(next, std::string("\\m(X,Y) expects '") + separator + "' here");
    }
    coordinates[axis] = value;
    ++next;
  }
  return Done(ScriptStep::MouseMove(coordinates[0], coordinates[1]), next - at);
}

}  // namespace

MouseEscape ParseMouseEscape(std::string_view text, size_t at) {
  const size_t command_at = at + 2;  // past the backslash and the 'm'
  if (command_at >= text.size()) return Incomplete();
  switch (text[command_at]) {
    case '(': return ParseMove(text, at, command_at + 1);
    case '+': return ParseButton(text, at, command_at + 1, true);
    case '-': return ParseButton(text, at, command_at + 1, false);
    default:
      return Malformed(command_at, std::string("unknown mouse escape \\m") + text[command_at] +
                                       " (\\m(X,Y), \\m+l, \\m-l, \\m+r, \\m-r)");
  }
}

}  // namespace frontends
