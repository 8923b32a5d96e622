/*
 * Prepares a directory once and then writes frames into it under rising numbers. Create does all
 * the checks, so a writer exists only for a directory that passed them, and the count of files
 * written is what names the next one.
 */
#include "frontends/snapshot_writer.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "frontends/png_file.h"

namespace frontends {

std::unique_ptr<SnapshotWriter> SnapshotWriter::Create(const std::string& directory,
                                                       std::string& error) {
  if (directory.empty()) {
    error = "the snapshot directory name is empty";
    return nullptr;
  }
  std::error_code code;
  std::filesystem::create_directories(directory, code);
  if (code) {
    error = "cannot create snapshot directory " + directory + ": " + code.message();
    return nullptr;
  }
  if (!std::filesystem::is_directory(directory, code)) {
    error = "snapshot path " + directory + " is not a directory";
    return nullptr;
  }
  // Found now rather than at the first key wait, when the program is half way through.
  if (access(directory.c_str(), W_OK | X_OK) != 0) {
    error = "cannot write to snapshot directory " + directory + ": " + std::strerror(errno);
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<SnapshotWriter>(new SnapshotWriter(directory));
}

std::string SnapshotWriter::nextPath() const {
  char name[32];
  // The first file is 0001.png. Four digits are a minimum: after 9999.png comes 10000.png.
  std::snprintf(name, sizeof name, "%04d.png", written_ + 1);
  return (std::filesystem::path(directory_) / name).string();
}

bool SnapshotWriter::write(const vpc::Frame& frame, std::string& error) {
  // A failed write leaves the count alone, so the next attempt uses the same name and the numbers
  // have no gaps.
  if (!WritePng(frame, nextPath(), error)) return false;
  ++written_;
  return true;
}

}  // namespace frontends
