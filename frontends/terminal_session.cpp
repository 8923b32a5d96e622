/*
 * Records in one process-wide state what has been changed on the terminal, and undoes it at exit,
 * on an ending signal and around a Ctrl+Z stop. A descriptor of 0 or more marks something to undo,
 * and Restore resets each one to -1 as it goes, so a repeated call finds nothing left. The
 * handlers are in place before the keyboard is made raw, and both Note functions that take a
 * descriptor install them too.
 */
#include "frontends/terminal_session.h"

#include <pthread.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "frontends/terminal_mouse.h"

namespace frontends::terminal_session {
namespace {

struct SessionState {
  volatile sig_atomic_t keyboard_fd = -1;  // raw while >= 0
  termios saved_keyboard{};
  termios raw_keyboard{};
  volatile sig_atomic_t screen_fd = -1;  // on the alternate screen while >= 0
  volatile sig_atomic_t saved_stdout = -1;
  volatile sig_atomic_t redraw_requested = 0;
  volatile sig_atomic_t mouse_reports = 0;  // the picture turns them on
  bool handlers_installed = false;
};

// InstallHandlers calls this before it installs anything, so a handler never runs the first
// construction of the static.
SessionState& State() {
  static SessionState state;
  return state;
}

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT};

// Partial writes go on from where they stopped and EINTR is retried; any other failure ends the
// loop, so a terminal that has gone away cannot hang the exit.
void WriteAll(int fd, const char* text) {
  size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t written = write(fd, text, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text += written;
    left -= size_t(written);
  }
}

// Puts the terminal back, then lets the signal do what it would have done.
void OnEndingSignal(int signal_number) {
  Restore();
  // The signal is blocked while this handler runs, so the raise takes effect on return, with the
  // default action, and the parent sees a death by that signal.
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

void OnResize(int) { State().redraw_requested = 1; }

void InstallSignal(int signal_number, void (*handler)(int)) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
}

// Ctrl+Z: give the shell its terminal back while stopped, take it again on resume.
void OnStop(int) {
  // Restore is not used here: it would reset the descriptors that the resume below needs.
  SessionState& state = State();
  const int keyboard_fd = state.keyboard_fd;
  const int screen_fd = state.screen_fd;
  if (screen_fd >= 0) WriteAll(screen_fd, kLeaveAlternateScreen);
  if (keyboard_fd >= 0) tcsetattr(keyboard_fd, TCSANOW, &state.saved_keyboard);
  std::signal(SIGTSTP, SIG_DFL);
  // The signal is blocked while its handler runs; unblocked, the raise stops us here.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
  std::raise(SIGTSTP);
  // Running again.
  InstallSignal(SIGTSTP, OnStop);
  if (keyboard_fd >= 0) tcsetattr(keyboard_fd, TCSANOW, &state.raw_keyboard);
  if (screen_fd >= 0) {
    WriteAll(screen_fd, kEnterAlternateScreen);
    if (state.mouse_reports) WriteAll(screen_fd, kMouseReportsOn);
  }
  // Entering the alternate screen cleared it, so the picture has to be drawn afresh.
  state.redraw_requested = 1;
}

void InstallHandlers() {
  SessionState& state = State();
  if (state.handlers_installed) return;
  state.handlers_installed = true;
  for (const int signal_number : kEndingSignals) InstallSignal(signal_number, OnEndingSignal);
  InstallSignal(SIGWINCH, OnResize);
  InstallSignal(SIGTSTP, OnStop);
  std::atexit(Restore);
}

}  // namespace

bool MakeKeyboardRaw(int fd, std::string& error) {
  SessionState& state = State();
  if (tcgetattr(fd, &state.saved_keyboard) != 0) {
    error = std::string("cannot read the terminal settings: ") + std::strerror(errno);
    return false;
  }
  termios raw = state.saved_keyboard;
  // Without ICRNL, Enter arrives as CR; without IXON, Ctrl+S and Ctrl+Q arrive as bytes instead of
  // pausing output.
  raw.c_lflag &= ~tcflag_t(ICANON | ECHO | IEXTEN);
  raw.c_iflag &= ~tcflag_t(ICRNL | INLCR | IGNCR | IXON);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  state.raw_keyboard = raw;
  InstallHandlers();
  if (tcsetattr(fd, TCSANOW, &raw) != 0) {
    error = std::string("cannot set the terminal to raw input: ") + std::strerror(errno);
    return false;
  }
  // Set only after success, so a failed call leaves RestoreKeyboard nothing to undo.
  state.keyboard_fd = fd;
  return true;
}

void RestoreKeyboard() {
  SessionState& state = State();
  const int fd = state.keyboard_fd;
  if (fd < 0) return;
  state.keyboard_fd = -1;
  tcsetattr(fd, TCSANOW, &state.saved_keyboard);
}

void NoteAlternateScreen(int fd, bool on) {
  InstallHandlers();
  State().screen_fd = on ? fd : -1;
}

void NoteMouseReports(bool on) { State().mouse_reports = on ? 1 : 0; }

void NoteRedirectedStdout(int saved_fd) {
  InstallHandlers();
  State().saved_stdout = saved_fd;
}

void Restore() {
  SessionState& state = State();
  const int screen_fd = state.screen_fd;
  if (screen_fd >= 0) {
    state.screen_fd = -1;
    WriteAll(screen_fd, kLeaveAlternateScreen);
  }
  RestoreKeyboard();
  const int saved_stdout = state.saved_stdout;
  if (saved_stdout >= 0) {
    state.saved_stdout = -1;
    dup2(saved_stdout, STDOUT_FILENO);
  }
}

bool TakeRedrawRequest() {
  SessionState& state = State();
  if (!state.redraw_requested) return false;
  // Several resizes before one call merge into a single redraw.
  state.redraw_requested = 0;
  return true;
}

}  // namespace frontends::terminal_session
