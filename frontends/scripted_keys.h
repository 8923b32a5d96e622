// The keys of a scripted run, handed out as the program asks for them.
//
// Each key wait takes the next key; once the script has ended every wait gets 'q', so a
// scripted run always ends. Keyboard polls do not take keys, so the usual flush loop
// (poll, read while a key is waiting) leaves the script alone; a program that keeps
// polling without ever waiting gets the next key after kPollsPerKey polls in a row.
//
// Mouse steps go to a sink as the run reaches them: one per poll, so that a program
// that polls while it follows the mouse sees each of them, and at a key wait all of those
// before the key.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "frontends/script_step.h"
#include "machine/virtual_pc.h"

namespace frontends {

// Where the rest of a script read in pieces comes from: appends the next steps and returns
// false once the script has no more.
using KeyRefill = std::function<bool(ScriptSteps& steps)>;

class ScriptedKeys {
 public:
  static constexpr int kPollsPerKey = 1000;

  explicit ScriptedKeys(ScriptSteps steps, KeyRefill refill = {})
      : steps_(std::move(steps)), refill_(std::move(refill)) {}

  // The key for a key wait; the mouse steps before it go to `mouse` (dropped without one).
  vpc::KeyStroke nextForWait(const MouseStepSink& mouse = {});
  // A key for a keyboard poll, when the program has polled long enough without waiting;
  // a mouse step next in the piece at hand goes to `mouse` instead and starts the count
  // again.
  std::optional<vpc::KeyStroke> nextForPoll(const MouseStepSink& mouse = {});
  // Stops the script: from now on every key is 'q' (the display was closed).
  void end() {
    next_ = steps_.size();
    refill_ = nullptr;
  }

  bool ended() const { return next_ >= steps_.size() && !refill_; }

 private:
  // The next step, reading the next piece when this one is used up; null at the end.
  const ScriptStep* peek();
  vpc::KeyStroke take(const MouseStepSink& mouse);
  // Steps taken are dropped and the next piece read, so a long script never piles up.
  void refill();

  ScriptSteps steps_;
  KeyRefill refill_;
  size_t next_ = 0;
  int polls_in_a_row_ = 0;
};

}  // namespace frontends
