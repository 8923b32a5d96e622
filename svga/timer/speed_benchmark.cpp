/*
 * Scores the machine by timing short loops in PIT counts and dividing a fixed scale by the time,
 * so a faster machine gets a larger figure. TimeWithPit is the clock behind all the tests: it
 * takes a callable, runs it between two counter readings and returns the difference. RunBenchmark
 * stores the processor and copy scores in gs and averages weighted percentages into speed_index.
 * MeasureVideoWriteSpeed works apart from that index and reports through a result code, setting
 * speed_video only when the measurement has been made.
 */
#include "svga/timer/speed_benchmark.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/platform/addresses.h"
#include "svga/platform/interrupts.h"
#include "svga/platform/ports.h"
#include "svga/timer/pit_timer.h"

namespace svga {
namespace {

constexpr int32_t kRounds = 1000;

// Result constants and weights of the five tests.
constexpr int32_t kAluScale = 20276750;
constexpr int32_t kMulDivScale = 2624061;
constexpr int32_t kCopy1kScale = 18320719;
constexpr int32_t kCopy128kScale = 195421012;
constexpr int32_t kCopy1mScale = 78168405;
constexpr int32_t kAluWeight = 68900;
constexpr int32_t kMulDivWeight = 2650;
constexpr int32_t kCopy128kWeight = 28400;
constexpr int32_t kCopy1mWeight = 16000;

constexpr int32_t kVideoBytes = 8192;
constexpr int32_t kVideoPasses = 4;
constexpr int32_t kVideoScale = 1192750;
constexpr uint32_t kVideoPattern = 0x21212121;
constexpr int32_t kLastPlanarMode = 15;

// The loops' results go here, so the compiler cannot drop the work.
volatile uint32_t benchmark_sink = 0;

// Runs `work` with interrupts disabled and the PIT at its standard rate; the PIT counts it
// took.
template <typename Work>
int32_t TimeWithPit(Work work) {
  // Two counter readings cannot show how many whole periods went by, so the work has to end within
  // one period of 65536 counts, about 55 ms.
  SetTimerDivisor(0);
  DisableInterrupts();
  const int32_t before = ReadTimer();
  work();
  const int32_t after = ReadTimer();
  EnableInterrupts();
  return PitCountsElapsed(before, after);
}

// Needs bits in 1..31: with 0 the right shift would be by 32, which is undefined for a 32-bit
// value.
uint32_t RotateLeft(uint32_t value, int bits) { return (value << bits) | (value >> (32 - bits)); }

void AluRounds() {
  // The seed comes from the volatile sink, so the compiler cannot work out the rounds in advance;
  // each round then depends on the one before.
  uint32_t a = benchmark_sink + 0x12345678u, b = 0x9ABCDEF0u;
  for (int32_t i = 0; i < kRounds; ++i) {
    a += b;
    b &= a | 0x0F0F0F0Fu;
    a ^= b << 3;
    b = RotateLeft(b, 5) + static_cast<uint32_t>(i);
    a = 0u - a;
    b ^= a >> 7;
  }
  benchmark_sink = a ^ b;
}

void MulDivRounds() {
  uint32_t value = benchmark_sink | 1u;
  for (int32_t i = 0; i < kRounds; ++i) {
    value = value * 2654435761u + static_cast<uint32_t>(i);
    // The OR with 3 keeps the divisor at 3 or more, so round 0 divides by 3 instead of by zero.
    value = value / (static_cast<uint32_t>(i) | 3u) + 7u;
  }
  benchmark_sink = value;
}

// Times `passes` copies of `bytes` within one block filled with 3; -1 without the block.
int32_t TimeCopies(int32_t block_bytes, int32_t passes, int32_t bytes, auto from, auto to) {
  auto* block = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(block_bytes)));
  if (block == nullptr) return -1;
  // Gives the copies defined bytes to read, and touches the whole block before the clock starts.
  std::memset(block, 3, static_cast<size_t>(block_bytes));
  const int32_t elapsed = TimeWithPit([&] {
    for (int32_t pass = 0; pass < passes; ++pass) {
      // memcpy needs ranges that do not overlap, so the offsets must keep source and destination
      // apart and inside the block. In the 1 MB test the last pass reads at 491520 and writes
      // 1015808 to 1019903.
      std::memcpy(block + to(pass), block + from(pass), static_cast<size_t>(bytes));
    }
  });
  benchmark_sink = benchmark_sink + block[block_bytes - 1];
  std::free(block);
  return elapsed;
}

// A score equal to its weight gives 100. An ALU time of 294 counts scores 20276750 / 294 = 68968,
// which is 100 against 68900. The product is formed in 64 bits because a large score times 100
// overflows 32.
int32_t Weighted(int32_t score, int32_t weight) {
  return static_cast<int32_t>(int64_t{score} * 100 / weight);
}

}  // namespace

int32_t SpeedScore(int32_t scale, int32_t elapsed_counts) {
  return scale / std::max(elapsed_counts, 1);
}

void RunBenchmark() {
  gs.speed_alu = SpeedScore(kAluScale, TimeWithPit(AluRounds));
  gs.speed_muldiv = SpeedScore(kMulDivScale, TimeWithPit(MulDivRounds));
  int32_t sum = Weighted(gs.speed_alu, kAluWeight) + Weighted(gs.speed_muldiv, kMulDivWeight);
  int32_t tests = 2;

  // Builds an offset function that ignores the pass number, so every pass copies the same bytes
  // again.
  auto fixed = [](int32_t offset) { return [offset](int32_t) { return offset; }; };
  const int32_t copy1k = TimeCopies(1024, 30, 512, fixed(0), fixed(512));
  // This score is only stored: it has no weight and does not enter speed_index.
  gs.speed_copy1k = copy1k < 0 ? 0 : SpeedScore(kCopy1kScale, copy1k);

  const int32_t copy128k = TimeCopies(131072, 5, 32768, fixed(0), fixed(65536));
  gs.speed_copy128k = copy128k < 0 ? 0 : SpeedScore(kCopy128kScale, copy128k);
  if (copy128k >= 0) {
    sum += Weighted(gs.speed_copy128k, kCopy128kWeight);
    ++tests;
  }

  // Each pass moves on by 32 KB in both halves of the block, so no pass reuses the bytes of an
  // earlier one.
  const int32_t copy1m = TimeCopies(
      1048576, 16, 4096, [](int32_t k) { return 32768 * k; },
      [](int32_t k) { return 524288 + 32768 * k; });
  gs.speed_copy1m = copy1m < 0 ? 0 : SpeedScore(kCopy1mScale, copy1m);
  if (copy1m >= 0) {
    sum += Weighted(gs.speed_copy1m, kCopy1mWeight);
    ++tests;
  }
  // The two processor tests are counted from the start, so the divisor is at least 2 even when no
  // copy block could be allocated.
  gs.speed_index = sum / tests;
}

int32_t MeasureVideoWriteSpeed() {
  if ((gs.lib_flags & kLibRetraceTimer) != 0) return kVideoSpeedTimerRunning;
  const bool planar = gs.cur_mode >= 0 && gs.cur_mode <= kLastPlanarMode;
  uint8_t* window = planar ? HostAddress(0xA0000, MemoryAccess::write) : gs.w_window;
  if (window == nullptr || (!planar && gs.graph_on < 1)) return kVideoSpeedNoMode;
  auto* saved = static_cast<uint8_t*>(std::malloc(kVideoBytes));
  if (saved == nullptr) return kVideoSpeedNoMemory;

  if (planar) {
    // Plane 0 for writing (map mask, SR02) and for reading (read map select, GR04).
    OutWord(0x3C4, 0x0102);
    OutWord(0x3CE, 0x0004);
  }
  // Saved after the plane selection, so in planar modes the save, the fill and the restore all act
  // on plane 0.
  std::memcpy(saved, window, kVideoBytes);
  const int32_t elapsed = TimeWithPit([&] {
    for (int32_t pass = 0; pass < kVideoPasses; ++pass) {
      if (planar) {
        const uint16_t pattern = static_cast<uint16_t>(kVideoPattern);
        for (int32_t i = 0; i < kVideoBytes; i += 2) std::memcpy(window + i, &pattern, 2);
      } else {
        for (int32_t i = 0; i < kVideoBytes; i += 4) std::memcpy(window + i, &kVideoPattern, 4);
      }
    }
  });
  std::memcpy(window, saved, kVideoBytes);
  std::free(saved);

  // The scale is close to the PIT's 1193182 counts per second, so the score is about runs per
  // second; times the 32768 bytes of a run, over 1000, it is about thousands of bytes per second.
  // 1000 counts give 1192, then 39059. The product can pass 32 bits, hence int64_t.
  const int64_t speed = int64_t{SpeedScore(kVideoScale, elapsed)} * 32768 / 1000;
  gs.speed_video =
      static_cast<int32_t>(std::min<int64_t>(speed, std::numeric_limits<int32_t>::max()));
  return kVideoSpeedDone;
}

}  // namespace svga
