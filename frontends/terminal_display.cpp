/*
 * Keeps the terminal in one of two states, told apart by whether the capture is holding the
 * console text: held while a picture is up, passed on otherwise. show() switches between them
 * according to the frame and skips redraws that would change nothing. The last frame, size and
 * geometry describe the picture on the screen and are reset as it comes and goes.
 */
#include "frontends/terminal_display.h"

#include <sys/ioctl.h>

#include "frontends/terminal_session.h"

namespace frontends {

std::unique_ptr<TerminalDisplay> TerminalDisplay::Create(std::string& error) {
  std::unique_ptr<ConsoleCapture> capture = ConsoleCapture::Start(error);
  if (!capture) return nullptr;
  return std::unique_ptr<TerminalDisplay>(new TerminalDisplay(std::move(capture)));
}

TerminalDisplay::~TerminalDisplay() {
  if (capture_->holding()) {
    capture_->release(terminal_session::kLeaveAlternateScreen);
    terminal_session::NoteAlternateScreen(capture_->terminalFd(), false);
  }
}

namespace {

// Leaving the picture also ends the mouse reports (kLeaveAlternateScreen has both).
void LeavePicture(ConsoleCapture& capture, PictureGeometry& geometry) {
  capture.release(terminal_session::kLeaveAlternateScreen);
  terminal_session::NoteAlternateScreen(capture.terminalFd(), false);
  // With an empty geometry, mouse cells are no longer matched to a picture that is gone.
  geometry = {};
}

}  // namespace

TerminalSize TerminalDisplay::terminalSize() const {
  winsize size{};
  // A terminal may answer with zero columns or rows; that and a failed call both give the default
  // TerminalSize.
  if (ioctl(capture_->terminalFd(), TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    return {size.ws_col, size.ws_row};
  }
  return {};
}

bool TerminalDisplay::wantsRedraw() { return terminal_session::TakeRedrawRequest(); }

void TerminalDisplay::show(const vpc::Frame& frame, ShowReason reason) {
  // A graphics frame without pixels is treated like text mode.
  const bool picture = frame.graphics && frame.width > 0 && frame.height > 0;
  if (!picture) {
    if (capture_->holding()) {
      LeavePicture(*capture_, geometry_);
      last_frame_ = {};
    } else {
      capture_->synchronise();
    }
    return;
  }
  if (!capture_->holding()) {
    // The session learns of the reports first, so that a signal in between turns them off.
    terminal_session::NoteMouseReports(report_mouse_);
    capture_->hold(std::string(terminal_session::kEnterAlternateScreen) +
                   (report_mouse_ ? kMouseReportsOn : ""));
    terminal_session::NoteAlternateScreen(capture_->terminalFd(), true);
    // An empty last frame has width 0 and so matches no picture, which makes even a poll draw the
    // first one.
    last_frame_ = {};
  }
  const TerminalSize size = terminalSize();
  // Only polls may skip drawing. The sizes are compared first, so the pixels are compared only
  // when those agree.
  if (reason == ShowReason::poll && size.columns == last_size_.columns &&
      size.rows == last_size_.rows && frame.width == last_frame_.width &&
      frame.height == last_frame_.height && frame.rgb == last_frame_.rgb) {
    return;
  }
  capture_->writePicture(EncodeHalfBlocks(frame, size, colours_));
  last_frame_ = frame;
  last_size_ = size;
  // Uses the same size as the drawing above, so that mouse cells map to the picture as it was
  // drawn.
  geometry_ = {frame.width, frame.height, FitToTerminal(frame.width, frame.height, size)};
}

}  // namespace frontends
