/*
 * Puts a pipe in place of standard output and sorts what comes out of it: straight to the
 * terminal, or into a held string while a picture is up, and either way into a capped copy for the
 * screen. The reader thread and the callers of hold, release and synchronise share one drain
 * routine, and the mutex keeps the text in order whichever thread reads it. hold comes before the
 * picture output, release after it.
 */
#include "frontends/console_capture.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "frontends/terminal_session.h"

namespace frontends {
namespace {

// 0, or the errno of the write that failed.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return EIO;
    bytes.remove_prefix(size_t(written));
  }
  return 0;
}

// The screen keeps at most this much text not yet taken; older text has scrolled off.
constexpr size_t kMaxScreenText = 64 * 1024;

constexpr int kReaderPollMs = 100;

}  // namespace

std::unique_ptr<ConsoleCapture> ConsoleCapture::Start(std::string& error) {
  // Text still buffered by stdio belongs to the old standard output; unflushed, it would come out
  // of the pipe instead.
  std::fflush(stdout);
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
    error = std::string("cannot create the console pipe: ") + std::strerror(errno);
    return nullptr;
  }
  const int terminal_fd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (terminal_fd < 0 || dup2(pipe_fds[1], STDOUT_FILENO) < 0) {
    error = std::string("cannot redirect standard output: ") + std::strerror(errno);
    if (terminal_fd >= 0) close(terminal_fd);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    return nullptr;
  }
  close(pipe_fds[1]);
  // drainLocked reads until the pipe is empty with the lock held; a blocking read would wait there
  // and keep the lock.
  fcntl(pipe_fds[0], F_SETFL, fcntl(pipe_fds[0], F_GETFL) | O_NONBLOCK);
  terminal_session::NoteRedirectedStdout(terminal_fd);
  return std::unique_ptr<ConsoleCapture>(new ConsoleCapture(terminal_fd, pipe_fds[0]));
}

ConsoleCapture::ConsoleCapture(int terminal_fd, int pipe_read_fd)
    : terminal_fd_(terminal_fd), pipe_read_fd_(pipe_read_fd) {
  reader_ = std::thread([this] { run(); });
}

ConsoleCapture::~ConsoleCapture() {
  std::fflush(stdout);
  {
    std::lock_guard<std::mutex> guard(lock_);
    drainLocked();
  }
  // Standard output back to the terminal; a child still holding the pipe cannot keep
  // the reader alive, it stops on the flag.
  terminal_session::NoteRedirectedStdout(-1);
  dup2(terminal_fd_, STDOUT_FILENO);
  stopping_ = true;
  // The reader leaves once its current poll returns, after 100 ms at most; only then may the
  // descriptors it uses be closed.
  reader_.join();
  std::lock_guard<std::mutex> guard(lock_);
  drainLocked();
  if (!held_.empty()) writeTerminal(held_);
  close(pipe_read_fd_);
  close(terminal_fd_);
}

bool ConsoleCapture::drainLocked() {
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(pipe_read_fd_, buffer, sizeof buffer);
    if (got > 0) {
      const std::string_view text(buffer, size_t(got));
      screen_text_.append(text);
      if (screen_text_.size() > kMaxScreenText) {
        // Drops the oldest bytes: 65,500 kept plus 100 new make 65,600, so the first 64 go.
        screen_text_.erase(0, screen_text_.size() - kMaxScreenText);
      }
      if (holding_) {
        held_.append(text);
      } else {
        writeTerminal(text);
      }
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    // An empty pipe makes read return -1, which gives false.
    return got == 0;  // true: every writer has gone
  }
}

void ConsoleCapture::writeTerminal(std::string_view bytes) {
  // After a failure nothing more is tried; the first reason is kept for the report.
  if (output_error_ != 0) return;
  output_error_ = WriteAll(terminal_fd_, bytes);
}

std::string ConsoleCapture::takeScreenText() {
  std::lock_guard<std::mutex> guard(lock_);
  std::string text;
  text.swap(screen_text_);
  return text;
}

void ConsoleCapture::run() {
  while (!stopping_) {
    pollfd ready{pipe_read_fd_, POLLIN, 0};
    const int events = poll(&ready, 1, kReaderPollMs);
    if (events <= 0) continue;
    std::lock_guard<std::mutex> guard(lock_);
    // At the end of the pipe poll would report it ready again and again, so the thread finishes.
    if (drainLocked()) return;
  }
}

void ConsoleCapture::synchronise() {
  std::fflush(stdout);
  std::lock_guard<std::mutex> guard(lock_);
  drainLocked();
}

void ConsoleCapture::hold(std::string_view escapes) {
  std::fflush(stdout);
  std::lock_guard<std::mutex> guard(lock_);
  // holding_ is still false here, so text printed earlier reaches the terminal ahead of the
  // escapes.
  drainLocked();
  WriteAll(terminal_fd_, escapes);
  holding_ = true;
}

void ConsoleCapture::writePicture(std::string_view bytes) {
  std::lock_guard<std::mutex> guard(lock_);
  WriteAll(terminal_fd_, bytes);
}

void ConsoleCapture::release(std::string_view escapes) {
  std::fflush(stdout);
  std::lock_guard<std::mutex> guard(lock_);
  // holding_ is still true, so late text joins the end of held_ and comes out in printed order.
  drainLocked();
  WriteAll(terminal_fd_, escapes);
  writeTerminal(held_);
  held_.clear();
  held_.shrink_to_fit();
  holding_ = false;
}

}  // namespace frontends
