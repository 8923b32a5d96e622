// --snapshots DIR: a PNG of the screen at every key wait, the text screen of a text mode as
// well as a graphics picture, named by number from DIR/0001.png on (files of those names
// are replaced).
#pragma once

#include <memory>
#include <string>

#include "machine/render/frame.h"

namespace frontends {

class SnapshotWriter {
 public:
  // Creates the directory (and its parents) when missing. nullptr with a one-line reason
  // in `error` when it cannot be created or written to.
  static std::unique_ptr<SnapshotWriter> Create(const std::string& directory, std::string& error);

  // Writes the next numbered file. False with the reason in `error`.
  bool write(const vpc::Frame& frame, std::string& error);

  // The name the next snapshot gets.
  std::string nextPath() const;
  int written() const { return written_; }

 private:
  explicit SnapshotWriter(std::string directory) : directory_(std::move(directory)) {}

  std::string directory_;
  int written_ = 0;
};

}  // namespace frontends
