// Machine time, counted in PIT input ticks (1 193 182 Hz).
//
// `host`: real elapsed time since power-on, for interactive use. `virtual_time`:
// deterministic; time moves only when the machine says so (each port access costs about
// one microsecond, the ISA cycle), so every run of a test sees the same timing.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace vpc {

inline constexpr uint64_t kPitHz = 1193182;
inline constexpr uint64_t kNanosecondsPerSecond = 1000000000;

enum class ClockMode { host, virtual_time };

// The first nanosecond at which `Clock::ticks()` has reached `ticks` (rounded up, so that
// converting back never falls short).
uint64_t TicksToNanoseconds(uint64_t ticks);

class Clock {
 public:
  explicit Clock(ClockMode mode);

  ClockMode mode() const { return mode_; }
  // PIT ticks since power-on.
  uint64_t ticks() const;
  // Time in nanoseconds since power-on (the same time base as `ticks`). Inline because
  // the interrupt window compares it on every port access. Safe to call from another
  // thread (the launcher's watchdog).
  uint64_t nanoseconds() const {
    return mode_ == ClockMode::virtual_time ? virtual_ns_.load(std::memory_order_relaxed)
                                            : hostNanoseconds();
  }

  // Time as of the last `refresh` or so: in host mode a reading of the host clock taken
  // at most kHostRefreshAccesses port accesses ago, for checks on every port access that
  // can do with that (the timer's next terminal count). Exact in virtual time.
  uint64_t recentNanoseconds() const {
    return mode_ == ClockMode::virtual_time ? virtual_ns_.load(std::memory_order_relaxed)
                                            : recent_host_ns_;
  }
  void refresh() {
    if (mode_ == ClockMode::host) recent_host_ns_ = hostNanoseconds();
  }

  // One I/O bus cycle has passed. Virtual time moves by one cycle; host time runs by
  // itself, and its recent reading is renewed every kHostRefreshAccesses accesses (a
  // host clock read costs more than a whole port access should).
  void portAccess() {
    if (mode_ == ClockMode::virtual_time) {
      addVirtual(kPortAccessNs);
    } else if (++host_accesses_ % kHostRefreshAccesses == 0) {
      refresh();
    }
  }
  // Lets virtual time pass (no effect on host time), e.g. while the program idles.
  void advance(uint64_t nanoseconds);

  static constexpr uint64_t kPortAccessNs = 1000;
  static constexpr uint32_t kHostRefreshAccesses = 32;

 private:
  uint64_t hostNanoseconds() const;
  // Only the machine's thread moves virtual time; a watchdog thread may read it at any
  // moment (nanoseconds()), so it is an atomic, read and written without ordering.
  void addVirtual(uint64_t nanoseconds) {
    virtual_ns_.store(virtual_ns_.load(std::memory_order_relaxed) + nanoseconds,
                      std::memory_order_relaxed);
  }

  ClockMode mode_;
  std::atomic<uint64_t> virtual_ns_ = 0;
  uint64_t recent_host_ns_ = 0;
  uint32_t host_accesses_ = 0;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace vpc
