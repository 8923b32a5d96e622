// A file-size limit (RLIMIT_FSIZE) for the scope of a test: a write that would grow a file
// past `limit_bytes` comes up short and the next fails with EFBIG, as on a disk that is
// full after that many bytes. SIGXFSZ is ignored meanwhile so the failure reaches the
// caller instead of ending the process.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace reliability_test {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit_bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved_;
    limited.rlim_cur = limit_bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previous_handler_)(int) = nullptr;
};

}  // namespace reliability_test
