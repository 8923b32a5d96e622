// Keys typed on the terminal: standard input in raw mode (no line editing, no echo), and
// the mouse where the terminal reports it (the display turns the reports on).
#pragma once

#include <functional>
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
  // The mouse reports read with the keys, as frame pixels of the picture they were over.
  void takeMouse(std::vector<MouseEvent>& events) override;
  void waitForInput(int timeout_ms) override;
  bool ended() const override { return ended_; }

  // How long the rest of an escape sequence may take before a lone ESC counts as Escape.
  static constexpr int kEscapeSequenceMs = 30;

  // Where the picture is, for turning a cell into a frame pixel; without it (or while no
  // picture is shown) reports only keep the buttons up to date.
  using CellMapper = std::function<bool(int column, int row, int& x, int& y)>;
  void setCellMapper(CellMapper mapper) { cell_mapper_ = std::move(mapper); }

 private:
  TerminalKeyboard() = default;
  // Reads what is there; false when nothing came within `timeout_ms`.
  bool readAvailable(int timeout_ms, std::vector<vpc::KeyStroke>& keys);

  TerminalKeyDecoder decoder_;
  CellMapper cell_mapper_;
  uint8_t buttons_ = 0;
  bool ended_ = false;
};

}  // namespace frontends
