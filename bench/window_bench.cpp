// Speed of the window views: bank changes, synchronize, whole-screen fills through a
// window and through the linear framebuffer, against plain memory operations and against
// the alternative of remapping a view on every bank change.
//
// Counters: `vs_memset` is the time of one iteration over a plain 64 KB memset measured
// in the same run; `vs_framebuffer` is the framebuffer fill time over the window fill time
// (higher is better; 1 means as fast as the framebuffer).
#include <benchmark/benchmark.h>
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "machine/memory/address_space.h"
#include "machine/memory/video_memory.h"
#include "machine/memory/window_map.h"

namespace {

using vpc::AddressSpace;
using vpc::VideoMemory;
using vpc::WindowMap;

constexpr uint32_t kBankBytes = 0x10000;
constexpr uint32_t kVideoBytes = 1 << 20;
constexpr uint32_t kScreenBytes = 640 * 480;
constexpr uint32_t kFramebufferBase = 0xE0000000;
constexpr int kBanksCycled = 4;

template <typename Operation>
double NanosecondsPerRun(Operation operation) {
  double best = 1e30;
  for (int batch = 0; batch < 7; ++batch) {
    const auto start = std::chrono::steady_clock::now();
    for (int run = 0; run < 400; ++run) operation(run);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    best = std::min(best, std::chrono::duration<double, std::nano>(elapsed).count() / 400);
  }
  return best;
}

uint8_t* AlignedBuffer(size_t size_bytes) {
  return static_cast<uint8_t*>(std::aligned_alloc(4096, size_bytes));
}

// Set by Memset64K, which runs first; measured here when a filter left it out.
double measured_memset_nanoseconds = 0;

double MemsetBaselineNanoseconds() {
  if (measured_memset_nanoseconds > 0) return measured_memset_nanoseconds;
  uint8_t* buffer = AlignedBuffer(kBankBytes);
  measured_memset_nanoseconds = NanosecondsPerRun([&](int run) {
    std::memset(buffer, run, kBankBytes);
    benchmark::ClobberMemory();
  });
  std::free(buffer);
  return measured_memset_nanoseconds;
}

WindowMap BankMap(int bank) {
  WindowMap map;
  map.map(vpc::kWindowAreaBase, kBankBytes, int64_t(bank) * kBankBytes, kVideoBytes, true, true);
  return map;
}

struct Machine {
  Machine() : memory(video_memory, {}) {
    memory.setFramebufferBase(kFramebufferBase);
    for (int bank = 0; bank < int(maps.size()); ++bank) maps[bank] = BankMap(bank);
    memory.setWindowMap(maps[0]);
    memory.synchronize();
    window = memory.hostAddress(vpc::kWindowAreaBase, svga::MemoryAccess::write);
  }
  uint8_t* framebuffer() {
    return memory.hostAddress(memory.mapPhysical(kFramebufferBase, kVideoBytes),
                              svga::MemoryAccess::write);
  }
  void fillThroughWindow(uint8_t colour) {
    for (uint32_t done = 0, bank = 0; done < kScreenBytes; done += kBankBytes, ++bank) {
      memory.setWindowMap(maps[bank]);
      memory.synchronize();
      std::memset(window, colour, std::min(kBankBytes, kScreenBytes - done));
    }
  }

  VideoMemory video_memory{kVideoBytes};
  AddressSpace memory;
  std::array<WindowMap, kVideoBytes / kBankBytes> maps;
  uint8_t* window = nullptr;
};

template <typename Body>
double RunTimed(benchmark::State& state, Body body) {
  int iteration = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) body(iteration++);
  const double elapsed =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  return elapsed / double(std::max(iteration, 1));
}

template <typename Body>
void RunAgainstMemset(benchmark::State& state, Body body) {
  const double nanoseconds = RunTimed(state, body);
  state.counters["vs_memset"] = nanoseconds / MemsetBaselineNanoseconds();
}

void Memset64K(benchmark::State& state) {
  uint8_t* buffer = AlignedBuffer(kBankBytes);
  measured_memset_nanoseconds = RunTimed(state, [&](int iteration) {
    std::memset(buffer, iteration, kBankBytes);
    benchmark::ClobberMemory();
  });
  std::free(buffer);
}
BENCHMARK(Memset64K);

void Copy64K(benchmark::State& state) {
  uint8_t* source = AlignedBuffer(kBankBytes * kBanksCycled);
  uint8_t* target = AlignedBuffer(kBankBytes);
  std::memset(source, 1, kBankBytes * kBanksCycled);
  RunAgainstMemset(state, [&](int iteration) {
    std::memcpy(target, source + (iteration % kBanksCycled) * kBankBytes, kBankBytes);
    benchmark::ClobberMemory();
  });
  std::free(source);
  std::free(target);
}
BENCHMARK(Copy64K);

// (a) A port write that changes the bank, then the whole window written.
void BankChangeThenWrite64K(benchmark::State& state) {
  Machine pc;
  RunAgainstMemset(state, [&](int iteration) {
    pc.memory.setWindowMap(pc.maps[iteration % kBanksCycled]);
    pc.memory.synchronize();
    std::memset(pc.window, iteration, kBankBytes);
    benchmark::ClobberMemory();
  });
}
BENCHMARK(BankChangeThenWrite64K);

// The same with different read and write banks (a copy between banks).
void SplitBankChangeThenWrite64K(benchmark::State& state) {
  Machine pc;
  std::array<WindowMap, kBanksCycled> maps;
  for (int bank = 0; bank < kBanksCycled; ++bank) {
    maps[bank].map(vpc::kWindowAreaBase, kBankBytes, int64_t(bank) * kBankBytes, kVideoBytes, true,
                   false);
    maps[bank].map(vpc::kWindowAreaBase, kBankBytes, int64_t(bank + 8) * kBankBytes, kVideoBytes,
                   false, true);
  }
  RunAgainstMemset(state, [&](int iteration) {
    pc.memory.setWindowMap(maps[iteration % kBanksCycled]);
    pc.memory.synchronize();
    std::memset(pc.window, iteration, kBankBytes);
    benchmark::ClobberMemory();
  });
}
BENCHMARK(SplitBankChangeThenWrite64K);

// (b) Every port access synchronizes; nothing changed.
void SynchronizeUnchanged(benchmark::State& state) {
  Machine pc;
  for (auto _ : state) {
    pc.memory.synchronize();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(SynchronizeUnchanged);

// A register write that recomputes the map without changing it.
void SetUnchangedWindowMap(benchmark::State& state) {
  Machine pc;
  const WindowMap same = pc.maps[0];
  for (auto _ : state) {
    pc.memory.setWindowMap(same);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(SetUnchangedWindowMap);

double FramebufferFillNanoseconds() {
  static const double result = [] {
    Machine pc;
    uint8_t* framebuffer = pc.framebuffer();
    framebuffer[0] = 0;  // the hand-over from the windows, once
    return NanosecondsPerRun([&](int run) {
      pc.memory.synchronize();
      std::memset(framebuffer, run, kScreenBytes);
      benchmark::ClobberMemory();
    });
  }();
  return result;
}

// (c) 640x480 bytes through a 64 KB window: five bank changes.
void ScreenFillThroughWindow(benchmark::State& state) {
  Machine pc;
  int iteration = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    pc.fillThroughWindow(uint8_t(iteration++));
    benchmark::ClobberMemory();
  }
  const double elapsed =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  state.counters["vs_framebuffer"] = FramebufferFillNanoseconds() / (elapsed / double(iteration));
}
BENCHMARK(ScreenFillThroughWindow);

void ScreenFillThroughFramebuffer(benchmark::State& state) {
  Machine pc;
  uint8_t* framebuffer = pc.framebuffer();
  framebuffer[0] = 0;
  int iteration = 0;
  for (auto _ : state) {
    pc.memory.synchronize();
    std::memset(framebuffer, iteration++, kScreenBytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(ScreenFillThroughFramebuffer);

// A program switching between the framebuffer and the windows: two hand-overs.
void FramebufferWindowHandOver(benchmark::State& state) {
  Machine pc;
  auto* framebuffer = static_cast<volatile uint8_t*>(pc.framebuffer());
  auto* window = static_cast<volatile uint8_t*>(pc.window);
  for (auto _ : state) {
    framebuffer[0] = 1;
    window[1] = 2;
  }
}
BENCHMARK(FramebufferWindowHandOver);

// The machine writing video memory in bulk through a writable `data()` pointer (the
// windows close), then the port access that reopens them.
void MachineBulkWriteThenSynchronize(benchmark::State& state) {
  Machine pc;
  int iteration = 0;
  for (auto _ : state) {
    pc.video_memory.data()[iteration & 0xFFFF] = uint8_t(iteration);
    ++iteration;
    pc.memory.synchronize();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(MachineBulkWriteThenSynchronize);

// The alternative design: the window is a direct view of video memory, remapped at every
// bank change (with or without filling its page tables at once).
void RemapBankChangeThenWrite64K(benchmark::State& state) {
  VideoMemory video_memory(kVideoBytes);
  void* window = mmap(nullptr, kBankBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  const int populate = state.range(0) ? MAP_POPULATE : 0;
  RunAgainstMemset(state, [&](int iteration) {
    mmap(window, kBankBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED | populate,
         video_memory.descriptor(), off_t(iteration % kBanksCycled) * kBankBytes);
    std::memset(window, iteration, kBankBytes);
    benchmark::ClobberMemory();
  });
  munmap(window, kBankBytes);
}
BENCHMARK(RemapBankChangeThenWrite64K)->ArgName("populate")->Arg(0)->Arg(1);

// The copying itself, two ways: all pages out then all in, or page by page.
void CopyOutCopyIn64K(benchmark::State& state) {
  uint8_t* video = AlignedBuffer(kBankBytes * kBanksCycled);
  uint8_t* slots = AlignedBuffer(kBankBytes);
  std::memset(video, 1, kBankBytes * kBanksCycled);
  std::memset(slots, 2, kBankBytes);
  const bool page_by_page = state.range(0) != 0;
  RunAgainstMemset(state, [&](int iteration) {
    uint8_t* leaving = video + (iteration % kBanksCycled) * kBankBytes;
    uint8_t* entering = video + ((iteration + 1) % kBanksCycled) * kBankBytes;
    if (page_by_page) {
      for (uint32_t page = 0; page < kBankBytes; page += 4096) {
        std::memcpy(leaving + page, slots + page, 4096);
        std::memcpy(slots + page, entering + page, 4096);
      }
    } else {
      std::memcpy(leaving, slots, kBankBytes);
      benchmark::ClobberMemory();
      std::memcpy(slots, entering, kBankBytes);
    }
    benchmark::ClobberMemory();
  });
  std::free(video);
  std::free(slots);
}
BENCHMARK(CopyOutCopyIn64K)->ArgName("page_by_page")->Arg(0)->Arg(1);

}  // namespace
