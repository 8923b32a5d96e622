// Ellipses and circles (DrawEllipse, axes aligned) on the shared workloads "ellipse" and
// "circle", into a memory image, through the linear framebuffer and, for information,
// through 64 KB windows. Figures are ellipses per second; the counters give the pixels of
// the outlines that lie on the screen and all pixels the tracers walk.
//
// The ellipse workload is also run split into the ellipses wholly on the screen and the
// clipped ones, to compare what a clipped ellipse costs per pixel it shows.
//
// Run: build-*/bench/ellipse_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "screen_target.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/ellipse.h"
#include "svga/util/math_tables.h"
#include "workload_support.h"

namespace {

using bench::Size;
using svga::gs;

struct Ellipse {
  int32_t cx, cy, rx, ry, colour;
  bool clipped(const Size& size) const {
    return cx - rx < 0 || cx + rx > size.width - 1 || cy - ry < 0 || cy + ry > size.height - 1;
  }
};

std::vector<Ellipse> EllipseWorkload(const Size& size) {
  bench::SplitMix64 random(0xE111);
  std::vector<Ellipse> ellipses;
  for (int32_t i = 0; i < 200; ++i) {
    Ellipse e{};
    e.cx = random.range(0, size.width - 1);
    e.cy = random.range(0, size.height - 1);
    e.rx = random.range(1, 200);
    e.ry = random.range(1, 200);
    e.colour = random.range(1, 255);
    ellipses.push_back(e);
  }
  return ellipses;
}

std::vector<Ellipse> CircleWorkload(const Size& size) {
  bench::SplitMix64 random(0xC1C1);
  std::vector<Ellipse> circles;
  for (int32_t i = 0; i < 200; ++i) {
    Ellipse e{};
    e.cx = random.range(0, size.width - 1);
    e.cy = random.range(0, size.height - 1);
    e.rx = e.ry = random.range(1, 200);
    e.colour = random.range(1, 255);
    circles.push_back(e);
  }
  return circles;
}

enum class Part { all, inside, clipped };

std::vector<Ellipse> Select(const std::vector<Ellipse>& all, Part part, const Size& size) {
  if (part == Part::all) return all;
  std::vector<Ellipse> chosen;
  for (const Ellipse& e : all) {
    if (e.clipped(size) == (part == Part::clipped)) chosen.push_back(e);
  }
  return chosen;
}

// ---------------------------------------------------------------------------------------
// Targets.

// The memory image with the math tables the tracers read (InitGraphics builds them for
// the screen targets).
std::shared_ptr<void> OpenImage(const Size& size, std::string& error) {
  svga::numeric::BuildMathTables();
  return bench::OpenImage(size, error);
}

template <bench::ScreenAccess access>
std::shared_ptr<void> OpenScreen(const Size& size, std::string& error) {
  return bench::OpenScreen(access, size.width, size.height, error);
}

const bench::Target kTargets[] = {{"image", OpenImage},
                                  {"framebuffer", OpenScreen<bench::ScreenAccess::framebuffer>},
                                  {"window64k", OpenScreen<bench::ScreenAccess::windows_64k>}};

// ---------------------------------------------------------------------------------------
// Pixels of the outlines: all the tracers walk, and those on the screen.

struct PixelCount {
  int64_t walked = 0, shown = 0;
};
PixelCount* counting = nullptr;
Size counted_size{0, 0};

void CountPixel(int32_t x, int32_t y, int32_t) {
  ++counting->walked;
  if (x >= 0 && y >= 0 && x < counted_size.width && y < counted_size.height) ++counting->shown;
}

PixelCount CountPixels(const std::vector<Ellipse>& ellipses, const Size& size) {
  svga::GraphicsState saved = gs;
  PixelCount count;
  counting = &count;
  counted_size = size;
  gs.routines.putPixelPoly = CountPixel;
  gs.viewx1 = gs.viewy1 = -(1 << 20);
  gs.viewx2 = gs.viewy2 = 1 << 20;
  for (const Ellipse& e : ellipses) svga::DrawEllipse(e.rx, e.ry, 0, e.cx, e.cy, e.colour);
  gs = saved;
  counting = nullptr;
  return count;
}

// The clipped counts the workload definition gives: a generator that drifted from it would
// make the figures incomparable.
bool MatchesDefinition(benchmark::State& state, const std::vector<Ellipse>& ellipses,
                       const Size& size) {
  int32_t clipped = 0;
  for (const Ellipse& e : ellipses) clipped += e.clipped(size) ? 1 : 0;
  if (clipped == (size.width == 640 ? 114 : 83)) return true;
  state.SkipWithError("the ellipse workload differs from its definition");
  return false;
}

void DrawEllipses(benchmark::State& state, const bench::Target& target, Size size, bool circles,
                  Part part) {
  const std::shared_ptr<void> opened = bench::Open(state, target, size);
  if (!opened) return;
  const std::vector<Ellipse> all = circles ? CircleWorkload(size) : EllipseWorkload(size);
  if (!circles && !MatchesDefinition(state, all, size)) return;
  const std::vector<Ellipse> ellipses = Select(all, part, size);
  const PixelCount pixels = CountPixels(ellipses, size);
  for (auto _ : state) {
    for (const Ellipse& e : ellipses) svga::DrawEllipse(e.rx, e.ry, 0, e.cx, e.cy, e.colour);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ellipses.size()));
  state.counters["shown_px/s"] = benchmark::Counter(static_cast<double>(pixels.shown),
                                                    benchmark::Counter::kIsIterationInvariantRate);
  state.counters["shown_px"] = static_cast<double>(pixels.shown);
  state.counters["walked_px"] = static_cast<double>(pixels.walked);
}

const bool registered = [] {
  using bench::Name;
  for (const Size& size : bench::kSizes) {
    for (const bench::Target& target : kTargets) {
      const std::string on = std::string("svga_") + target.name + "_DrawEllipse";
      benchmark::RegisterBenchmark(Name("ellipse", on, size).c_str(), DrawEllipses, target, size,
                                   false, Part::all);
      benchmark::RegisterBenchmark(Name("circle", on, size).c_str(), DrawEllipses, target, size,
                                   true, Part::all);
      benchmark::RegisterBenchmark(Name("ellipse_inside", on, size).c_str(), DrawEllipses, target,
                                   size, false, Part::inside);
      benchmark::RegisterBenchmark(Name("ellipse_clipped", on, size).c_str(), DrawEllipses, target,
                                   size, false, Part::clipped);
    }
  }
  return true;
}();

}  // namespace
