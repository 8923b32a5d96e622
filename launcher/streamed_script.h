// A key script read from standard input as the run needs it, piece by piece, so that an
// endless pipe (`yes | svgatest`) starts at once and never piles up in memory.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frontends/scripted_keys.h"

namespace launcher {

class StreamedScript {
 public:
  static constexpr size_t kPieceBytes = 4096;

  // Reads from the file descriptor `fd`.
  explicit StreamedScript(int fd) : fd_(fd) {}

  // The first keys, read before the run starts: false with the reason in `error` when the
  // first piece already holds a bad escape. `finished` tells whether input ended there.
  bool start(frontends::ScriptSteps& keys, bool& finished, std::string& error);
  // The rest, for ScriptedKeys. A bad escape later on ends the script there; error() then
  // tells why.
  frontends::KeyRefill refill();

  const std::string& error() const { return error_; }

 private:
  bool readPiece(frontends::ScriptSteps& keys);

  int fd_;
  std::string pending_;  // the end of the last piece, not yet whole keys
  size_t offset_ = 0;    // characters of the script parsed before pending_
  std::string error_;
};

}  // namespace launcher
