// Flood fills on the shared workloads "floodfill maze" (the perfect maze of 8-pixel cells,
// seed (4, 4)) and "floodfill open" (a blank screen, seed in the middle), each iteration
// filling the area with 2 or 3, whichever it is not now, drawn into a memory image and
// through the linear framebuffer of a VESA mode on the virtual PC.
//
// Run: build/bench/fill_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/maze_workload.h"
#include "screen_target.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/fills.h"
#include "workload_support.h"

namespace {

using bench::kSizes;
using bench::Name;
using bench::Size;
using bench::Target;
using svga::gs;

template <bench::ScreenAccess access>
std::shared_ptr<void> OpenScreen(const Size& size, std::string& error) {
  return bench::OpenScreen(access, size.width, size.height, error);
}

const Target kTargets[] = {{"image", bench::OpenImage},
                           {"framebuffer", OpenScreen<bench::ScreenAccess::framebuffer>}};

// The picture into the target's pixels (both targets show the whole screen in one window).
void LoadPicture(const std::vector<uint8_t>& picture) {
  std::memcpy(gs.w_window - gs.w_win_start, picture.data(), picture.size());
}

void FloodFillWorkload(benchmark::State& state, const Target& target, Size size, bool maze) {
  const std::shared_ptr<void> opened = bench::Open(state, target, size);
  if (!opened) return;
  const std::vector<uint8_t> picture =
      maze ? bench::MazePicture(size.width, size.height)
           : std::vector<uint8_t>(static_cast<size_t>(size.width) * size.height, 0);
  LoadPicture(picture);
  const int32_t seed_x = maze ? 4 : size.width / 2, seed_y = maze ? 4 : size.height / 2;
  // The region's size, counted once by the first fill.
  if (gs.routines.floodFill(seed_x, seed_y, 0, 2) != svga::kFloodDone) {
    state.SkipWithError("the fill did not finish");
    return;
  }
  int64_t region = 0;
  for (int32_t y = 0; y < size.height; ++y)
    for (int32_t x = 0; x < size.width; ++x) region += gs.routines.getPixel(x, y) == 2 ? 1 : 0;
  const int64_t expected =
      maze ? (size.width == 640 ? 268793 : 688121) : int64_t{size.width} * size.height;
  if (region != expected) {
    state.SkipWithError(("region of " + std::to_string(region) + " pixels").c_str());
    return;
  }
  int32_t current = 2;
  for (auto _ : state) {
    const int32_t next = current == 2 ? 3 : 2;
    benchmark::DoNotOptimize(gs.routines.floodFill(seed_x, seed_y, current, next));
    current = next;
    benchmark::ClobberMemory();
  }
  bench::Report(state, region, 1);
}

const bool registered = [] {
  for (const Size& size : kSizes) {
    for (const Target& target : kTargets) {
      const std::string on = std::string("svga_") + target.name + "_floodFill";
      benchmark::RegisterBenchmark(Name("floodfill_maze", on, size).c_str(), FloodFillWorkload,
                                   target, size, true);
      benchmark::RegisterBenchmark(Name("floodfill_open", on, size).c_str(), FloodFillWorkload,
                                   target, size, false);
    }
  }
  return true;
}();

}  // namespace
