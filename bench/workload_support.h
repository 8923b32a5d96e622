// Pieces every benchmark of the shared workloads uses: the SplitMix64 generator of the
// workload definition, the two screen sizes, 64-byte aligned buffers, the memory-image
// drawing target and the figures each benchmark reports. Header only: the benchmark
// directory builds one program per *_bench.cpp.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "bench/splitmix64.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/svga256.h"

namespace bench {

struct Size {
  int32_t width;
  int32_t height;
};
inline constexpr Size kSizes[] = {{640, 480}, {1024, 768}};

// A 64-byte aligned block, as the physical limits ask for.
struct AlignedBuffer {
  explicit AlignedBuffer(size_t size_bytes)
      : bytes(static_cast<uint8_t*>(std::aligned_alloc(64, (size_bytes + 63) / 64 * 64))),
        size(size_bytes) {
    std::memset(bytes, 0, (size_bytes + 63) / 64 * 64);
  }
  ~AlignedBuffer() { std::free(bytes); }
  AlignedBuffer(const AlignedBuffer&) = delete;
  AlignedBuffer& operator=(const AlignedBuffer&) = delete;
  uint8_t* bytes;
  size_t size;
};

struct Target {
  const char* name;
  // Points the library at a W x H screen of one byte per pixel, the routine set installed.
  // What it hands back keeps the target open while held; null, with `error` set, when the
  // target cannot be opened.
  std::function<std::shared_ptr<void>(const Size&, std::string& error)> open;
};

// Drawing redirected into a memory image, as drawToImage leaves the fields.
inline std::shared_ptr<void> OpenImage(const Size& size, std::string&) {
  using svga::gs;
  auto image = std::make_shared<AlignedBuffer>(static_cast<size_t>(size.width) * size.height);
  gs.graph_on = 1;
  gs.color_bits = 8;
  gs.w_window = gs.r_window = image->bytes;
  gs.bpr = gs.logx = size.width;
  gs.logy = size.height;
  gs.page_origin = 0;
  gs.viewx1 = gs.viewy1 = 0;
  gs.viewx2 = size.width - 1;
  gs.viewy2 = size.height - 1;
  gs.bank_size = size.width * size.height;
  gs.bank_mask = gs.bank_size - 1;
  gs.w_win_start = gs.r_win_start = 0;
  gs.w_win_end = gs.r_win_end = gs.bank_size;
  gs.lib_flags |= svga::kLibDrawToImage;
  svga::InstallSvga256Routines();
  return image;
}

// Opens the target for one benchmark; null (the benchmark skipped) when it cannot be opened.
inline std::shared_ptr<void> Open(benchmark::State& state, const Target& target, const Size& size) {
  std::string error;
  std::shared_ptr<void> opened = target.open(size, error);
  if (!opened) state.SkipWithError((std::string(target.name) + ": " + error).c_str());
  return opened;
}

inline void Report(benchmark::State& state, int64_t pixels_per_iteration,
                   int64_t items_per_iteration) {
  state.SetBytesProcessed(state.iterations() * pixels_per_iteration);  // 1 byte per pixel
  state.SetItemsProcessed(state.iterations() * items_per_iteration);
  state.counters["px/s"] = benchmark::Counter(static_cast<double>(pixels_per_iteration),
                                              benchmark::Counter::kIsIterationInvariantRate);
}

inline std::string Name(const std::string& workload, const std::string& what, const Size& size) {
  return workload + "/" + what + "/" + std::to_string(size.width) + "x" +
         std::to_string(size.height);
}

}  // namespace bench
