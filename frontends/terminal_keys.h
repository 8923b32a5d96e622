// Turns the bytes a terminal sends in raw mode into PC keys.
//
// Enter (CR or LF) becomes 0Dh, DEL and BS become Backspace 08h, a lone ESC becomes Escape
// 1Bh, and the cursor-key sequences (ESC [ A, ESC O A, ESC [ 5 ~ ...) become extended
// keys: ASCII 0 with the PC scan code. SGR mouse reports (ESC [ < ... M or m) are kept
// for takeMouse. Other sequences and non-ASCII bytes are dropped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/terminal_mouse.h"
#include "machine/virtual_pc.h"

namespace frontends {

class TerminalKeyDecoder {
 public:
  // Decodes what the terminal sent. An escape sequence cut off at the end of `bytes` is
  // kept until the next call.
  void feed(std::string_view bytes, std::vector<vpc::KeyStroke>& keys);
  // No more bytes came: an ESC still held on its own is the Escape key; a cut-off
  // sequence is dropped.
  void flush(std::vector<vpc::KeyStroke>& keys);
  // An escape sequence has started and may still be completed.
  bool pending() const { return !pending_.empty(); }
  // The mouse reports decoded since the last call, oldest first; at most kMouseReportLimit
  // are kept (the newest).
  void takeMouse(std::vector<TerminalMouseReport>& reports);
  static constexpr size_t kMouseReportLimit = 256;

 private:
  // Decodes from the start of `bytes`; returns how many bytes it used, 0 when the
  // sequence there is incomplete.
  size_t decodeOne(std::string_view bytes, std::vector<vpc::KeyStroke>& keys);

  std::string pending_;
  std::vector<TerminalMouseReport> mouse_;
};

}  // namespace frontends
