/*
 * Reads standard input when poll() reports bytes and feeds them to one decoder, which yields both
 * keys and mouse reports. takeMouse() reads no input itself: it empties what takeKeys() has
 * decoded, so takeKeys() has to run first. Once `ended_` is set, input is not read again.
 */
#include "frontends/terminal_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "frontends/terminal_session.h"

namespace frontends {

std::unique_ptr<TerminalKeyboard> TerminalKeyboard::Create(std::string& error) {
  if (!isatty(STDIN_FILENO)) {
    error = "standard input is not a terminal";
    return nullptr;
  }
  if (!terminal_session::MakeKeyboardRaw(STDIN_FILENO, error)) return nullptr;
  return std::unique_ptr<TerminalKeyboard>(new TerminalKeyboard());
}

TerminalKeyboard::~TerminalKeyboard() { terminal_session::RestoreKeyboard(); }

bool TerminalKeyboard::readAvailable(int timeout_ms, std::vector<vpc::KeyStroke>& keys) {
  if (ended_) return false;
  pollfd ready{STDIN_FILENO, POLLIN, 0};
  const int events = poll(&ready, 1, timeout_ms);
  // A timeout and a poll() cut short by a signal are treated alike: nothing came, and a later call
  // tries again.
  if (events <= 0) return false;
  // POLLIN is looked at first, so that bytes still waiting when the terminal hangs up are read
  // before the input counts as ended.
  if (!(ready.revents & POLLIN)) {
    if (ready.revents & (POLLHUP | POLLERR | POLLNVAL)) ended_ = true;
    return false;
  }
  // Standard input stays blocking (its file description is shared with the shell);
  // with VMIN 1 a read after POLLIN returns what has arrived.
  char buffer[256];
  const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
  // A read of zero bytes is the end of input, while EINTR and EAGAIN are passing conditions that
  // leave the keyboard in use.
  if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) {
    ended_ = true;
    return false;
  }
  if (got < 0) return false;
  decoder_.feed(std::string_view(buffer, size_t(got)), keys);
  return true;
}

void TerminalKeyboard::takeKeys(std::vector<vpc::KeyStroke>& keys) {
  while (readAvailable(0, keys)) {
  }
  // A lone ESC is the Escape key unless the rest of a sequence follows at once.
  while (decoder_.pending()) {
    // Each arrival that leaves a sequence unfinished starts a new wait of 30 ms; only a wait
    // without input flushes.
    if (!readAvailable(kEscapeSequenceMs, keys)) decoder_.flush(keys);
  }
}

void TerminalKeyboard::takeMouse(std::vector<MouseEvent>& events) {
  std::vector<TerminalMouseReport> reports;
  decoder_.takeMouse(reports);
  for (const TerminalMouseReport& report : reports) {
    // Done before the position is mapped, so that a button released outside the picture does not
    // stay pressed.
    buttons_ = ButtonsAfter(buttons_, report);
    MouseEvent event;
    if (!cell_mapper_ || !cell_mapper_(report.column, report.row, event.x, event.y)) continue;
    event.buttons = buttons_;
    events.push_back(event);
  }
}

void TerminalKeyboard::waitForInput(int timeout_ms) {
  if (ended_) return;
  pollfd ready{STDIN_FILENO, POLLIN, 0};
  // The result does not matter, since input, timeout and signal all just end the wait.
  poll(&ready, 1, timeout_ms);
}

}  // namespace frontends
