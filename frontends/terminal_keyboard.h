// Keys typed on the terminal: standard input in raw mode (no line editing, no echo).
#pragma once

#include <memory>
#include <string>

#include "frontends/display.h"
#include "frontends/terminal_keys.h"

namespace frontends {

class TerminalKeyboard final : public KeySource {
 public:
  // Standard input must be a terminal. nullptr with a one-line reason on failure.
  static std::unique_ptr<TerminalKeyboard> Create(std::string& error);
  ~TerminalKeyboard() override;

  void takeKeys(std::vector<vpc::KeyStroke>& keys) override;
  void waitForInput(int timeout_ms) override;
  bool ended() const override { return ended_; }

  // How long the rest of an escape sequence may take before a lone ESC counts as Escape.
  static constexpr int kEscapeSequenceMs = 30;

 private:
  TerminalKeyboard() = default;
  // Reads what is there; false when nothing came within `timeout_ms`.
  bool readAvailable(int timeout_ms, std::vector<vpc::KeyStroke>& keys);

  TerminalKeyDecoder decoder_;
  bool ended_ = false;
};

}  // namespace frontends
