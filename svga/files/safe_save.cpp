#include "svga/files/safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace svga {
namespace {

// How many names beside the target are tried before giving up (another save of the same
// file may hold one).
constexpr int kNameAttempts = 16;
// Files are created as fopen creates them: readable and writable by all, less the umask.
constexpr mode_t kNewFileMode = 0666;

// Creates a new, empty file "<path>.<pid>-<n>.new"; its descriptor, or -1.
int CreateBeside(const std::string& path, std::string& created) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    created = path + "." + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".new";
    const int fd = open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// write() until every byte is out; a short write that makes no progress (full disk, file
// size limit) is a failure.
bool WriteAll(int fd, const unsigned char* bytes, std::size_t size_bytes) {
  while (size_bytes > 0) {
    const ssize_t written = write(fd, bytes, size_bytes);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size_bytes -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

SaveResult SaveFileWhole(const char* path, const void* data, std::size_t size_bytes) {
  if (path == nullptr || *path == '\0') return SaveResult::not_created;
  if (data == nullptr && size_bytes > 0) return SaveResult::not_written;
  std::string created;
  const int fd = CreateBeside(path, created);
  if (fd < 0) return SaveResult::not_created;
  bool whole = WriteAll(fd, static_cast<const unsigned char*>(data), size_bytes);
  whole = whole && fsync(fd) == 0;
  whole = (close(fd) == 0) && whole;
  whole = whole && std::rename(created.c_str(), path) == 0;
  if (!whole) std::remove(created.c_str());
  return whole ? SaveResult::saved : SaveResult::not_written;
}

}  // namespace svga
