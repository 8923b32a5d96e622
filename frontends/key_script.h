// Key scripts: the keys of a scripted run, given with --keys or on standard input.
//
// Every character is the key that types it. A line break (LF, CR or CR LF) is Enter.
// A backslash starts an escape:
//   \n \r  Enter            \e  Escape        \t  Tab          \b  Backspace
//   \\     backslash        \xHH  the key with ASCII code HH (two hex digits)
//   \U \D \L \R  the arrow keys up, down, left, right (extended keys)
// Any other character after a backslash, or a backslash at the end, is an error.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "machine/virtual_pc.h"

namespace frontends {

// Appends the keys of `script` to `keys`. False with a one-line reason in `error` when
// the script has a bad escape; `keys` is then left as it was.
bool ParseKeyScript(std::string_view script, std::vector<vpc::KeyStroke>& keys, std::string& error);

// How much of `text` forms whole keys: the length up to a trailing escape that is not
// complete yet, or a trailing CR that may still be followed by LF. A script read in
// pieces parses this much and keeps the rest for the next piece.
size_t CompleteKeysLength(std::string_view text);

// The syntax above, as lines for --help.
std::string_view KeyScriptHelp();

}  // namespace frontends
