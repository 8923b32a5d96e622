// Host failures inside the machine - the host refusing memory, a mapping or a file
// descriptor, or a machine-side access outside the PC's memory - are reported inside
// machine/ by exceptions. They end at the `Machine` interface: each entry of VirtualPc runs
// its work through `Contained`, which gives the interface's failure result instead (FFh
// from a port read, carry from an interrupt, false, nullptr) and remembers the reason here
// for the program that owns the machine. No exception reaches a frame of the library.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace vpc {

class HostFailures {
 public:
  // How many calls of the interface failed this way, and the reason of the last one.
  uint64_t count() const { return count_; }
  const std::string& last() const { return last_; }

  void record(const char* reason) noexcept {
    ++count_;
    try {
      last_ = reason;
    } catch (...) {
      // No memory for the text either: the count still tells.
    }
  }

 private:
  uint64_t count_ = 0;
  std::string last_;
};

// Runs `work`; when it throws, records the reason and returns `on_failure()`, which must
// not throw itself.
template <typename Work, typename OnFailure>
auto Contained(HostFailures& failures, Work&& work, OnFailure&& on_failure) noexcept
    -> decltype(work()) {
  try {
    return work();
  } catch (const std::exception& error) {
    failures.record(error.what());
  } catch (...) {
    failures.record("an unknown failure of the host");
  }
  return on_failure();
}

}  // namespace vpc
