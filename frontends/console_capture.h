// Console text while the terminal shows a picture.
//
// The program prints to standard output whenever it likes, also while a graphics mode is
// on and right after it has returned to text mode, before the frontend is called again.
// Written straight to the terminal, that text would land on the alternate screen and be
// lost when the frontend leaves it. So standard output goes through a pipe: a reader
// thread passes text on to the terminal at once while no picture is shown, and holds it
// back while one is; held text appears after the picture has gone.
//
// The same text is kept for the virtual PC's screen as well (`takeScreenText`): what the
// program prints reaches its text screen in the window and the snapshots, as a DOS
// program's output reaches video memory. A window run uses the capture only for that and
// never holds.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace frontends {

class ConsoleCapture {
 public:
  // Redirects standard output. nullptr with a one-line reason in `error` on failure.
  static std::unique_ptr<ConsoleCapture> Start(std::string& error);
  // Passes on what is left and puts standard output back.
  ~ConsoleCapture();

  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  // The original standard output: where pictures are drawn.
  int terminalFd() const { return terminal_fd_; }

  // Everything printed so far has reached the terminal (or the held text).
  void synchronise();
  // Synchronises, writes `escapes`, then holds further text back.
  void hold(std::string_view escapes);
  // Writes picture output while holding.
  void writePicture(std::string_view bytes);
  // Writes `escapes`, then the held text, and passes text on again.
  void release(std::string_view escapes);
  bool holding() const { return holding_; }
  // What was printed since the last call (after a synchronise), for the PC's screen.
  std::string takeScreenText();
  // A write to the original standard output failed (a full disk, a closed pipe); the
  // reason is `outputError()` (an errno value).
  bool outputFailed() const { return output_error_ != 0; }
  int outputError() const { return output_error_; }

 private:
  ConsoleCapture(int terminal_fd, int pipe_read_fd);
  void run();
  // With `lock_` held: reads the pipe until it is empty.
  bool drainLocked();
  void writeTerminal(std::string_view bytes);

  const int terminal_fd_;
  const int pipe_read_fd_;
  std::mutex lock_;
  bool holding_ = false;
  std::string held_;
  std::string screen_text_;
  std::atomic<int> output_error_{0};
  std::atomic<bool> stopping_{false};
  std::thread reader_;
};

}  // namespace frontends
