/*
 * Watches a machine's clock from a thread of its own and calls the action at most once, when that
 * clock passes the limit or stands still for as long in host time. The destructor sets the stop
 * flag under the mutex, wakes the thread and joins it, so the last look at the limit is over
 * before the members go.
 */
#include "launcher/watchdog.h"

#include <cstdio>

namespace launcher {

Watchdog::Watchdog(const vpc::Clock& clock, uint64_t limit_ns, Action action,
                   std::chrono::milliseconds poll)
    : clock_(clock), limit_ns_(limit_ns), action_(std::move(action)), poll_(poll) {
  // Started in the body, when the members that watch() uses are ready.
  thread_ = std::thread([this] { watch(); });
}

Watchdog::~Watchdog() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_wanted_.notify_all();
  thread_.join();
}

void Watchdog::watch() {
  using Host = std::chrono::steady_clock;
  const auto still_limit = std::chrono::nanoseconds(limit_ns_);
  uint64_t last_seen = clock_.nanoseconds();
  Host::time_point last_move = Host::now();
  const auto passed = [this](uint64_t) {
    return "the machine's clock passed " + SecondsInWords(limit_ns_);
  };
  std::unique_lock lock(mutex_);
  // False after each poll without a stop request, which runs the body; true once stopping_ is set,
  // even if that happened before the wait.
  while (!stop_wanted_.wait_for(lock, poll_, [this] { return stopping_; })) {
    const uint64_t now = clock_.nanoseconds();
    std::string reason;
    if (now > limit_ns_) {
      reason = passed(now);
    } else if (now != last_seen) {
      last_seen = now;
      last_move = Host::now();
    } else if (Host::now() - last_move >= still_limit) {
      reason = "the machine's clock has not moved for " + SecondsInWords(limit_ns_) +
               " (it stands at " + SecondsInWords(now) + ")";
    }
    if (!reason.empty()) {
      action_(reason);
      // Leaves without the last look below, which could call the action again.
      return;
    }
  }
  // A run that ended between two looks but past its limit took too long all the same.
  if (const uint64_t now = clock_.nanoseconds(); now > limit_ns_) action_(passed(now));
}

std::string SecondsInWords(uint64_t nanoseconds) {
  char text[32];
  // Three significant digits: 1234567890 gives "1.23 s".
  std::snprintf(text, sizeof text, "%.3g s", static_cast<double>(nanoseconds) / 1e9);
  return text;
}

}  // namespace launcher
