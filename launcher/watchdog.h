// The hang watchdog of a run: a thread that watches the machine's clock and calls its
// action once that clock passes the run's time limit, or has not moved for as long as
// the limit in host time (a program spinning without touching the machine: in virtual
// time its clock stands still). svgatest's action restores the terminal and ends the
// process with kExitHang; the soak runs count that as a hang.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "machine/clock.h"

namespace launcher {

class Watchdog {
 public:
  // Why the watchdog fired, in words for a message ("the machine's clock passed 60 s").
  using Action = std::function<void(const std::string& reason)>;

  // Starts watching `clock` (which must outlive the watchdog); `limit_ns` of machine
  // time, and as long in host time without the clock moving. Checks every `poll`.
  Watchdog(const vpc::Clock& clock, uint64_t limit_ns, Action action,
           std::chrono::milliseconds poll = std::chrono::milliseconds(100));
  // Stops watching, with a last look at the limit (a run may end between two checks past
  // its limit); the action is not called after this returns.
  ~Watchdog();

  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  void watch();

  const vpc::Clock& clock_;
  uint64_t limit_ns_;
  Action action_;
  std::chrono::milliseconds poll_;
  std::mutex mutex_;
  std::condition_variable stop_wanted_;
  bool stopping_ = false;
  std::thread thread_;
};

// Seconds as the message gives them: "60 s", "0.25 s".
std::string SecondsInWords(uint64_t nanoseconds);

}  // namespace launcher
