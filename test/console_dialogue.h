// The console side of the test program: single keys and the decimal answers.
//
// Both read through the DOS keyboard service (WaitKey), so the keys come from wherever the
// machine takes them: a person at the keyboard or a script.
#pragma once

#include <cstdint>

namespace svgatest {

// The key that skips to the next test: a lower-case q. An upper-case Q does not.
inline constexpr int kKeySkip = 113;
// Codes at or above this are extended keys: 100h | scan code.
inline constexpr int kExtendedKey = 0x100;

// One key, without echo. An extended key (DOS gives 0, then its scan code) is read whole
// and comes back as 100h | scan code, so a cursor key counts as one key press.
int ReadKey();

// One decimal answer, read key by key and echoed to the console:
// - Enter, blank and tab before the first digit are skipped (as a formatted read does);
// - an optional sign, then digits; Backspace takes back the last character typed;
// - any other key, Enter included, ends the answer and a line end is echoed.
// Returns true and sets `answer` when a number in the range of int32_t was typed;
// otherwise `answer` is left as it was (the caller's default stands).
bool ReadDecimalAnswer(int32_t& answer);

}  // namespace svgatest
