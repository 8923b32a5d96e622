// The keys of a scripted run, handed out as the program asks for them.
//
// Each key wait takes the next key; once the script has ended every wait gets 'q', so a
// scripted run always ends. Keyboard polls do not take keys, so the usual flush loop
// (poll, read while a key is waiting) leaves the script alone; a program that keeps
// polling without ever waiting gets the next key after kPollsPerKey polls in a row.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "machine/virtual_pc.h"

namespace frontends {

// Where the rest of a script read in pieces comes from: appends the next keys and returns
// false once the script has no more.
using KeyRefill = std::function<bool(std::vector<vpc::KeyStroke>& keys)>;

class ScriptedKeys {
 public:
  static constexpr int kPollsPerKey = 1000;

  explicit ScriptedKeys(std::vector<vpc::KeyStroke> keys, KeyRefill refill = {})
      : keys_(std::move(keys)), refill_(std::move(refill)) {}

  // The key for a key wait.
  vpc::KeyStroke nextForWait();
  // A key for a keyboard poll, when the program has polled long enough without waiting.
  std::optional<vpc::KeyStroke> nextForPoll();
  // Stops the script: from now on every key is 'q' (the display was closed).
  void end() {
    next_ = keys_.size();
    refill_ = nullptr;
  }

  bool ended() const { return next_ >= keys_.size() && !refill_; }

 private:
  vpc::KeyStroke take();
  // Keys taken are dropped and the next piece read, so a long script never piles up.
  void refill();

  std::vector<vpc::KeyStroke> keys_;
  KeyRefill refill_;
  size_t next_ = 0;
  int polls_in_a_row_ = 0;
};

}  // namespace frontends
