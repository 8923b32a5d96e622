#include "frontends/scripted_keys.h"

#include "frontends/key_codes.h"

namespace frontends {

vpc::KeyStroke ScriptedKeys::take() {
  polls_in_a_row_ = 0;
  if (ended()) return QuitKey();
  return keys_[next_++];
}

vpc::KeyStroke ScriptedKeys::nextForWait() { return take(); }

std::optional<vpc::KeyStroke> ScriptedKeys::nextForPoll() {
  if (++polls_in_a_row_ < kPollsPerKey) return std::nullopt;
  return take();
}

}  // namespace frontends
