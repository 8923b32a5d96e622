#include "launcher/streamed_script.h"

#include <unistd.h>

#include <cerrno>

#include "frontends/key_script.h"

namespace launcher {

bool StreamedScript::readPiece(frontends::ScriptSteps& keys) {
  char buffer[kPieceBytes];
  ssize_t got = 0;
  do {
    got = ::read(fd_, buffer, sizeof buffer);
  } while (got < 0 && errno == EINTR);
  const bool at_end = got <= 0;
  if (!at_end) pending_.append(buffer, static_cast<size_t>(got));
  // At the end of input whatever is left must parse on its own.
  const size_t whole = at_end ? pending_.size() : frontends::CompleteKeysLength(pending_);
  std::string error;
  if (!frontends::ParseKeyScript(std::string_view(pending_).substr(0, whole), keys, error)) {
    // The parser counts from the start of this piece.
    error_ =
        offset_ == 0 ? error : error + ", counting from character " + std::to_string(offset_ + 1);
    return false;
  }
  offset_ += whole;
  pending_.erase(0, whole);
  return !at_end;
}

bool StreamedScript::start(frontends::ScriptSteps& keys, bool& finished, std::string& error) {
  finished = !readPiece(keys);
  error = error_;
  return error_.empty();
}

frontends::KeyRefill StreamedScript::refill() {
  return [this](frontends::ScriptSteps& keys) { return readPiece(keys); };
}

}  // namespace launcher
