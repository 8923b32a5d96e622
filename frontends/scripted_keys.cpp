#include "frontends/scripted_keys.h"

#include "frontends/key_codes.h"

namespace frontends {

void ScriptedKeys::refill() {
  keys_.clear();
  next_ = 0;
  while (keys_.empty() && refill_) {
    if (!refill_(keys_)) refill_ = nullptr;
  }
}

vpc::KeyStroke ScriptedKeys::take() {
  polls_in_a_row_ = 0;
  if (next_ >= keys_.size()) refill();
  if (ended()) return QuitKey();
  return keys_[next_++];
}

vpc::KeyStroke ScriptedKeys::nextForWait() { return take(); }

std::optional<vpc::KeyStroke> ScriptedKeys::nextForPoll() {
  if (++polls_in_a_row_ < kPollsPerKey) return std::nullopt;
  return take();
}

}  // namespace frontends
