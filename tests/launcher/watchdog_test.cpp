// The hang watchdog: it fires when the machine's clock passes the limit or stands still
// for as long in host time, names which, and never fires once stopped; svgatest ends a
// hung run with status 3 and one line naming the card.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "launcher/virtual_pc_run.h"
#include "launcher/watchdog.h"
#include "machine/clock.h"
#include "run_program.h"

namespace launcher {
namespace {

using namespace std::chrono_literals;

// The reason the watchdog gave, once it fired.
class Firing {
 public:
  Watchdog::Action action() {
    return [this](const std::string& reason) {
      const std::lock_guard lock(mutex_);
      reason_ = reason;
      fired_.notify_all();
    };
  }
  std::optional<std::string> waitFor(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    fired_.wait_for(lock, limit, [this] { return reason_.has_value(); });
    return reason_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable fired_;
  std::optional<std::string> reason_;
};

TEST(Watchdog, FiresWhenTheClockPassesTheLimit) {
  vpc::Clock clock(vpc::ClockMode::virtual_time);
  Firing firing;
  Watchdog watchdog(clock, 2000000000u, firing.action(), 5ms);
  clock.advance(1999999999u);
  std::this_thread::sleep_for(50ms);
  clock.advance(1);  // exactly at the limit: not past it
  std::this_thread::sleep_for(50ms);
  clock.advance(1);
  const std::optional<std::string> reason = firing.waitFor(10s);
  ASSERT_TRUE(reason.has_value());
  EXPECT_EQ(*reason, "the machine's clock passed 2 s");
}

TEST(Watchdog, FiresWhenTheClockStandsStillForTheLimit) {
  vpc::Clock clock(vpc::ClockMode::virtual_time);
  Firing firing;
  const auto start = std::chrono::steady_clock::now();
  Watchdog watchdog(clock, 300000000u, firing.action(), 5ms);
  clock.advance(1000);
  const std::optional<std::string> reason = firing.waitFor(10s);
  ASSERT_TRUE(reason.has_value());
  EXPECT_EQ(*reason, "the machine's clock has not moved for 0.3 s (it stands at 1e-06 s)");
  EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
}

TEST(Watchdog, TakesALastLookWhenStopped) {
  vpc::Clock clock(vpc::ClockMode::virtual_time);
  Firing firing;
  {
    Watchdog watchdog(clock, 1000u, firing.action(), 10s);
    clock.advance(1001);
  }
  EXPECT_EQ(firing.waitFor(0ms), "the machine's clock passed 1e-06 s");
}

TEST(Watchdog, AMovingClockWithinTheLimitAndAStoppedWatchdogNeverFire) {
  vpc::Clock clock(vpc::ClockMode::virtual_time);
  Firing firing;
  {
    Watchdog watchdog(clock, 1000000000u, firing.action(), 5ms);
    // Moving in small steps for longer than the limit in host time.
    for (int i = 0; i < 110; ++i) {
      clock.advance(1000);
      std::this_thread::sleep_for(10ms);
    }
  }
  clock.advance(1000000000u);
  EXPECT_FALSE(firing.waitFor(100ms).has_value());
}

TEST(Watchdog, SvgatestEndsAHungRunWithStatusThreeAndOneLine) {
  // The visual tests take far more than 10 ms of machine time.
  const launcher_test::ProgramRun run =
      launcher_test::RunProgram(SVGATEST_BINARY,
                                {"--card", "cirrus-gd5434", "--vram", "1024", "--display", "none",
                                 "--watchdog", "0.01", "--keys", "257\\n0\\n0\\n0\\n"},
                                "");
  EXPECT_EQ(run.exit_status, kExitHang);
  EXPECT_EQ(run.err,
            "svgatest: watchdog: the machine's clock passed 0.01 s (card cirrus-gd5434, 1024 KB); "
            "the run hangs\n");
}

TEST(Watchdog, SvgatestRunsToTheEndWithinTheLimitAndTheRetraceTimer) {
  const launcher_test::ProgramRun run =
      launcher_test::RunProgram(SVGATEST_BINARY,
                                {"--card", "vesa", "--display", "none", "--watchdog", "60",
                                 "--retrace-timer", "--keys", "257\\n0\\n0\\n0\\n"},
                                "");
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace launcher
