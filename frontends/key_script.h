// Key scripts: the keys of a scripted run, given with --keys or on standard input.
//
// Every character is the key that types it. A line break (LF, CR or CR LF) is Enter.
// A backslash starts an escape:
//   \n \r  Enter            \e  Escape        \t  Tab          \b  Backspace
//   \\     backslash        \xHH  the key with ASCII code HH (two hex digits)
//   \U \D \L \R  the arrow keys up, down, left, right (extended keys)
//   \m(X,Y)  the mouse pointer to screen pixel X,Y (decimal, 0..32767)
//   \m+l \m-l  the left mouse button pressed / released; \m+r \m-r the right one
// Any other character after a backslash, or a backslash at the end, is an error; an error
// names the character, line and column where it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frontends/script_step.h"

namespace frontends {

// Appends the steps of `script` to `steps`. False with a one-line reason in `error` when
// the script has a bad escape; `steps` is then left as it was.
bool ParseKeyScript(std::string_view script, ScriptSteps& steps, std::string& error);

// How much of `text` forms whole keys: the length up to a trailing escape that is not
// complete yet, or a trailing CR that may still be followed by LF. A script read in
// pieces parses this much and keeps the rest for the next piece.
size_t CompleteKeysLength(std::string_view text);

// The syntax above, as lines for --help.
std::string_view KeyScriptHelp();

}  // namespace frontends
