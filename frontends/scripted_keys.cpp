/*
 * Serves steps from the piece at hand, with `next_` as the position, and fetches another piece
 * only when a wait or an overdue poll finds this one used up.
 */
#include "frontends/scripted_keys.h"

#include "frontends/key_codes.h"

namespace frontends {

void ScriptedKeys::refill() {
  steps_.clear();
  next_ = 0;
  // A piece may add no steps, so this asks again until one does. Steps added by the call that
  // returns false are still served.
  while (steps_.empty() && refill_) {
    if (!refill_(steps_)) refill_ = nullptr;
  }
}

const ScriptStep* ScriptedKeys::peek() {
  if (next_ >= steps_.size()) refill();
  return next_ < steps_.size() ? &steps_[next_] : nullptr;
}

vpc::KeyStroke ScriptedKeys::take(const MouseStepSink& mouse) {
  polls_in_a_row_ = 0;
  while (const ScriptStep* step = peek()) {
    ++next_;
    if (step->isKey()) return step->key;
    if (mouse) mouse(*step);
  }
  return QuitKey();
}

vpc::KeyStroke ScriptedKeys::nextForWait(const MouseStepSink& mouse) { return take(mouse); }

std::optional<vpc::KeyStroke> ScriptedKeys::nextForPoll(const MouseStepSink& mouse) {
  // Within the piece at hand only: a poll never waits for the script's input.
  const ScriptStep* step = next_ < steps_.size() ? &steps_[next_] : nullptr;
  if (step != nullptr && !step->isKey()) {
    ++next_;
    polls_in_a_row_ = 0;
    if (mouse) mouse(*step);
    return std::nullopt;
  }
  // The first 999 polls in a row return nothing and the 1000th takes a key.
  if (++polls_in_a_row_ < kPollsPerKey) return std::nullopt;
  return take(mouse);
}

}  // namespace frontends
