// The terminal state the terminal frontend changes, and its restoration on every way the
// program can end: normal return, exit(), and the signals that end or stop it.
//
// The state is process-wide (there is one terminal), kept here so that a signal handler
// can reach it. Restoring is async-signal-safe: termios, a fixed escape sequence, dup2.
#pragma once

#include <string>

namespace frontends::terminal_session {

// Non-canonical input without echo on `fd`. ISIG stays on, so Ctrl+C still ends a run.
bool MakeKeyboardRaw(int fd, std::string& error);
void RestoreKeyboard();

// Records that the terminal on `fd` shows the alternate screen (or no longer does), so
// that restoring leaves it and shows the cursor again.
void NoteAlternateScreen(int fd, bool on);

// Records whether the picture turns the terminal's mouse reports on, so that a stop and
// resume turns them off and on again with the alternate screen.
void NoteMouseReports(bool on);

// Records that standard output was redirected and `saved_fd` holds the original.
void NoteRedirectedStdout(int saved_fd);

// Everything back as it was; safe to call more than once and from a signal handler.
void Restore();

// True once after the terminal was resized (SIGWINCH) or the program resumed after a stop.
bool TakeRedrawRequest();

// Escape sequences for entering and leaving the alternate screen. Leaving also turns the
// mouse reports off (kMouseReportsOff of terminal_mouse.h), whether or not they were on,
// so every way out of the picture leaves a terminal that no longer reports the mouse.
inline constexpr const char* kEnterAlternateScreen = "\x1b[?1049h\x1b[?25l\x1b[2J";
inline constexpr const char* kLeaveAlternateScreen =
    "\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[0m\x1b[?25h\x1b[?1049l";

}  // namespace frontends::terminal_session
