// The terminal frontend's picture: while a graphics mode is on, the frame in half blocks
// on the alternate screen; in text mode the console text, printed as it comes.
#pragma once

#include <cstdlib>

#include <memory>
#include <string>

#include "frontends/console_capture.h"
#include "frontends/display.h"
#include "frontends/half_blocks.h"
#include "frontends/terminal_mouse.h"

namespace frontends {

class TerminalDisplay final : public Display {
 public:
  // Takes over standard output (see ConsoleCapture). nullptr with a reason on failure.
  static std::unique_ptr<TerminalDisplay> Create(std::string& error);
  // Leaves the alternate screen and passes on the held console text.
  ~TerminalDisplay() override;

  void show(const vpc::Frame& frame, ShowReason reason) override;
  bool wantsRedraw() override;

  // Turns the terminal's mouse reports on while the picture is shown (only when the
  // terminal's input is read, or the reports would land on the shell).
  void reportMouse(bool on) { report_mouse_ = on; }
  // The frame pixel under a cell of the picture shown last; false while none is shown.
  bool cellToFramePixel(int column, int row, int& x, int& y) const {
    return CellToFramePixel(geometry_, column, row, x, y);
  }

 private:
  explicit TerminalDisplay(std::unique_ptr<ConsoleCapture> capture)
      : capture_(std::move(capture)) {}
  TerminalSize terminalSize() const;

  std::unique_ptr<ConsoleCapture> capture_;
  // What was drawn last, so that polls redraw only when something changed.
  vpc::Frame last_frame_;
  TerminalSize last_size_;
  PictureGeometry geometry_;
  bool report_mouse_ = false;
  // Looked up once: whether the terminal takes 24-bit colour or the 256-colour palette.
  TerminalColours colours_ = DetectTerminalColours(std::getenv("COLORTERM"), std::getenv("TERM"));
};

}  // namespace frontends
