// The keys of a scripted run, handed out as the program asks for them.
//
// Each key wait takes the next key; once the script has ended every wait gets 'q', so a
// scripted run always ends. Keyboard polls do not take keys, so the usual flush loop
// (poll, read while a key is waiting) leaves the script alone; a program that keeps
// polling without ever waiting gets the next key after kPollsPerKey polls in a row.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "machine/virtual_pc.h"

namespace frontends {

class ScriptedKeys {
 public:
  static constexpr int kPollsPerKey = 1000;

  explicit ScriptedKeys(std::vector<vpc::KeyStroke> keys) : keys_(std::move(keys)) {}

  // The key for a key wait.
  vpc::KeyStroke nextForWait();
  // A key for a keyboard poll, when the program has polled long enough without waiting.
  std::optional<vpc::KeyStroke> nextForPoll();
  // Stops the script: from now on every key is 'q' (the display was closed).
  void end() { next_ = keys_.size(); }

  bool ended() const { return next_ >= keys_.size(); }

 private:
  vpc::KeyStroke take();

  std::vector<vpc::KeyStroke> keys_;
  size_t next_ = 0;
  int polls_in_a_row_ = 0;
};

}  // namespace frontends
