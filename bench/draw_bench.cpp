// Rectangles, spans, columns and lines of the SVGA256 set on the shared drawing workloads,
// beside the physical limits measured in the same run: memset over the whole buffer, one
// memset per row of the exact rectangles and spans, a plain column loop, and the buffer
// written in 64 KB "bank" chunks.
//
// Each benchmark is registered per drawing target and size. The target says where drawing
// goes: a memory image (the window fields pointed at its pixels, bank switching off), or a
// VESA mode on the virtual PC drawn through its linear framebuffer, its 64 KB windows or
// its windows in 4 KB steps (screen_target.h). For the screen targets the limits are also
// measured on the machine: memset into the mapped framebuffer, and memset window by window
// after the library's own bank switch.
//
// Run: build-*/bench/draw_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "screen_target.h"
#include "svga/banking/bank_tracking.h"
#include "svga/core/flags.h"
#include "svga/core/geometry.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/column_blocks.h"
#include "svga/draw/lines.h"
#include "svga/draw/svga256.h"
#include "workload_support.h"

namespace {

using bench::AlignedBuffer;
using bench::kSizes;
using bench::Name;
using bench::Open;
using bench::OpenImage;
using bench::Report;
using bench::Size;
using bench::SplitMix64;
using bench::Target;
using svga::gs;

// ---------------------------------------------------------------------------------------
// Drawing targets.

template <bench::ScreenAccess access>
std::shared_ptr<void> OpenScreen(const Size& size, std::string& error) {
  // The access mode is a template argument, so every instantiation takes only a size and an error
  // string. That lets three screen modes stand in the target table beside OpenImage under one
  // signature.
  return bench::OpenScreen(access, size.width, size.height, error);
}

// The order matters: the registration code below picks entry 1 for the framebuffer limit and
// entries 2 and 3 for the window limits by index. A new target belongs at the end, or those
// indexes must change with it.
const Target kTargets[] = {{"image", OpenImage},
                           {"framebuffer", OpenScreen<bench::ScreenAccess::framebuffer>},
                           {"window64k", OpenScreen<bench::ScreenAccess::windows_64k>},
                           {"window4k", OpenScreen<bench::ScreenAccess::windows_4k>}};

// ---------------------------------------------------------------------------------------
// Workloads.

struct Box {
  // Both corners are inclusive. Rectangles and spans keep x1 <= x2 and y1 <= y2. Lines use the
  // same fields as start and end point in drawing order, so they may run in either direction and
  // lie off screen.
  int32_t x1, y1, x2, y2;
  int32_t colour;
};

std::vector<Box> Rectangles(uint64_t seed, int32_t count, int32_t side, const Size& size) {
  // A fixed seed gives the same boxes on each call, which lets the library run and the memset
  // limit be compared on identical work. The order of the draws (x, y, colour) is part of the
  // workload: swapping two of them changes all the boxes.
  SplitMix64 random(seed);
  std::vector<Box> boxes;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t x = random.range(0, size.width - side);
    const int32_t y = random.range(0, size.height - side);
    const int32_t c = random.range(1, 255);
    // The corners are inclusive, hence the -1. With side 100 on a 640-pixel row, x is at most 540
    // and x2 at most 639, so a box never needs clipping.
    boxes.push_back({x, y, x + side - 1, y + side - 1, c});
  }
  return boxes;
}

// hline: (y, a, b, c); vline: (x, a, b, c). Returned as x1, y1, x2, y2 of the span.
std::vector<Box> Spans(uint64_t seed, const Size& size, bool vertical) {
  SplitMix64 random(seed);
  std::vector<Box> spans;
  for (int32_t i = 0; i < 1000; ++i) {
    // The fixed coordinate is the column of a vertical span or the row of a horizontal one; both
    // ends are then drawn along the other axis.
    const int32_t fixed = random.range(0, (vertical ? size.width : size.height) - 1);
    const int32_t limit = (vertical ? size.height : size.width) - 1;
    // The two declarators are evaluated left to right, so a is drawn before b. Passing both draws
    // as function arguments would leave their order to the compiler and could change the workload.
    const int32_t a = random.range(0, limit), b = random.range(0, limit);
    const int32_t c = random.range(1, 255);
    // Sorting the ends lets the consumers loop or memset upwards without a direction test. Equal
    // ends are kept and make a span of one pixel.
    const int32_t low = std::min(a, b), high = std::max(a, b);
    spans.push_back(vertical ? Box{fixed, low, fixed, high, c} : Box{low, fixed, high, fixed, c});
  }
  return spans;
}

bool OnScreen(int32_t x, int32_t y, const Size& size) {
  // The tests for negative values matter for lines, whose end points are deliberately drawn from
  // an area larger than the screen.
  return x >= 0 && y >= 0 && x < size.width && y < size.height;
}

std::vector<Box> LineWorkload(const Size& size) {
  SplitMix64 random(0x4C494E45);
  std::vector<Box> lines;
  for (int32_t i = 0; i < 1000; ++i) {
    // Out of every ten lines, classes 0 to 6 need both ends on screen, 7 and 8 exactly one, and 9
    // neither. The 1000 lines therefore split into 700, 200 and 100. A line of the last class may
    // still cross the screen.
    const int32_t line_class = i % 10;
    const int32_t wanted_on_screen = line_class <= 6 ? 2 : (line_class <= 8 ? 1 : 0);
    // Candidates are drawn until one fits the wanted class. A rejected candidate has already used
    // up all its draws, colour included, so moving the colour draw behind the test would alter all
    // lines after the first rejection.
    for (;;) {
      // The length counts pixels along the longer axis, so the end lies length - 1 steps away and
      // a length of 1 gives a single point. The minor extent never exceeds the major one.
      const int32_t length = random.range(1, 600);
      const int32_t major = length - 1;
      const int32_t minor = random.range(0, major);
      const bool x_major = (random.next() & 1) != 0;
      const int32_t sx = (random.next() & 1) != 0 ? 1 : -1;
      const int32_t sy = (random.next() & 1) != 0 ? 1 : -1;
      // Start points may lie up to a quarter of the screen outside it on each side: for a width of
      // 640, x0 is drawn between -160 and 799.
      const int32_t x0 = random.range(-size.width / 4, size.width - 1 + size.width / 4);
      const int32_t y0 = random.range(-size.height / 4, size.height - 1 + size.height / 4);
      // The major extent goes to x or y depending on x_major. For example, start (100, 50), major
      // 10, minor 3, sx -1, sy 1 and a y-major line end at (97, 60).
      const int32_t x1 = x0 + sx * (x_major ? major : minor);
      const int32_t y1 = y0 + sy * (x_major ? minor : major);
      const int32_t c = random.range(1, 255);
      if (int32_t{OnScreen(x0, y0, size)} + int32_t{OnScreen(x1, y1, size)} == wanted_on_screen) {
        lines.push_back({x0, y0, x1, y1, c});
        break;
      }
    }
  }
  return lines;
}

// On-screen pixels of the reference Bresenham: the pixels a line workload is counted by.
int64_t ReferenceLinePixels(const std::vector<Box>& lines, const Size& size) {
  int64_t pixels = 0;
  for (const Box& line : lines) {
    int32_t x = line.x1, y = line.y1;
    const int32_t dx = std::abs(line.x2 - line.x1), dy = std::abs(line.y2 - line.y1);
    const int32_t sx = line.x2 >= line.x1 ? 1 : -1, sy = line.y2 >= line.y1 ? 1 : -1;
    // The error term combines both axes, so one loop serves all eight octants. For (0,0) to (3,1)
    // it starts at 3 - 1 = 2 and the walk visits (0,0), (1,0), (2,1), (3,1).
    int32_t error = dx - dy;
    for (;;) {
      // Pixels off screen are walked but not counted. Counting comes before the end test, so the
      // last pixel is included and a line of one point counts as one.
      pixels += OnScreen(x, y, size) ? 1 : 0;
      if (x == line.x2 && y == line.y2) break;
      // The doubled error is taken once, before either update, because both tests must see the
      // same value. When both succeed, the step is diagonal: at (1,0) in the example above e2 is
      // 2, which exceeds -1 and is below 3, leading to (2,1).
      const int32_t e2 = 2 * error;
      if (e2 > -dy) {
        error -= dy;
        x += sx;
      }
      if (e2 < dx) {
        error += dx;
        y += sy;
      }
    }
  }
  return pixels;
}

int64_t SpanPixels(const std::vector<Box>& spans) {
  int64_t pixels = 0;
  // Inclusive ends need the +1 on both axes; a span from 10 to 19 has 10 pixels. Overlapping spans
  // are counted in full, since each of them is drawn.
  for (const Box& s : spans) pixels += int64_t{s.x2 - s.x1 + 1} * (s.y2 - s.y1 + 1);
  return pixels;
}

// The pixel totals the shared workload definition gives: a generator that drifted from it
// would make the figures incomparable.
int64_t DocumentedPixels(const std::string& workload, const Size& size) {
  // Only width 640 is told apart, and any other width gets the totals of the larger screen. A
  // further size needs its own figures here, or the checked benchmarks will be skipped.
  const bool small = size.width == 640;
  if (workload == "hline") return small ? 214802 : 339676;
  if (workload == "vline") return small ? 167408 : 245874;
  if (workload == "line") return small ? 150511 : 198664;
  // No pixel count is negative, so an unknown workload name can never pass the comparison in
  // MatchesDefinition.
  return -1;
}

bool MatchesDefinition(benchmark::State& state, const std::string& workload, const Size& size,
                       int64_t pixels) {
  // On a mismatch the benchmark is marked as failed and the caller must return before its timing
  // loop, so that no rate is published for a different workload.
  if (pixels == DocumentedPixels(workload, size)) return true;
  state.SkipWithError(("the " + workload + " workload differs from its definition").c_str());
  return false;
}

svga::Rect16 ToRect(const Box& b) {
  // Box coordinates stay below the screen's width and height, so narrowing to 16 bits loses
  // nothing as long as neither exceeds 32768.
  return {static_cast<int16_t>(b.x1), static_cast<int16_t>(b.y1), static_cast<int16_t>(b.x2),
          static_cast<int16_t>(b.y2)};
}

// ---------------------------------------------------------------------------------------
// The library on the workloads.

void FillRectFull(benchmark::State& state, const Target& target, Size size) {
  // The handle must stay in scope until the function ends: it owns what was opened, and the
  // drawing calls below go through the global state set up for it. A null handle ends the
  // benchmark before anything is drawn.
  const std::shared_ptr<void> opened = Open(state, target, size);
  if (!opened) return;
  // The rectangle includes its right and bottom edge, so the full screen ends at width - 1 and
  // height - 1.
  const svga::Rect16 whole{0, 0, static_cast<int16_t>(size.width - 1),
                           static_cast<int16_t>(size.height - 1)};
  int32_t iteration = 0;
  for (auto _ : state) {
    // The colour steps through 0 to 255 and wraps, so consecutive passes write different values to
    // the same pixels.
    gs.routines.fillRect(&whole, iteration++ & 255);
    benchmark::ClobberMemory();
  }
  Report(state, int64_t{size.width} * size.height, 1);
}

void FillRectBoxes(benchmark::State& state, const Target& target, Size size, uint64_t seed,
                   int32_t count, int32_t side) {
  const std::shared_ptr<void> opened = Open(state, target, size);
  if (!opened) return;
  // The rectangles are converted before the timing loop, which leaves only the fillRect calls and
  // the walk over two arrays in the measurement.
  std::vector<svga::Rect16> rects;
  std::vector<int32_t> colours;
  for (const Box& b : Rectangles(seed, count, side, size)) {
    rects.push_back(ToRect(b));
    colours.push_back(b.colour);
  }
  for (auto _ : state) {
    for (size_t i = 0; i < rects.size(); ++i) gs.routines.fillRect(&rects[i], colours[i]);
    benchmark::ClobberMemory();
  }
  // Overlaps count in full: 1000 boxes of side 100 are 10,000,000 pixels per pass, 10,000 boxes of
  // side 3 are 90,000.
  Report(state, int64_t{count} * side * side, count);
}

void HLineSpans(benchmark::State& state, const Target& target, Size size) {
  const std::shared_ptr<void> opened = Open(state, target, size);
  if (!opened) return;
  // MemsetSpans uses the same seed, so its figure is the limit for exactly these spans.
  const std::vector<Box> spans = Spans(0x4C494E48, size, false);
  if (!MatchesDefinition(state, "hline", size, SpanPixels(spans))) return;
  for (auto _ : state) {
    for (const Box& s : spans) gs.routines.hLine(s.x1, s.y1, s.x2, s.colour);
    benchmark::ClobberMemory();
  }
  Report(state, SpanPixels(spans), static_cast<int64_t>(spans.size()));
}

void VLineSpans(benchmark::State& state, const Target& target, Size size) {
  const std::shared_ptr<void> opened = Open(state, target, size);
  if (!opened) return;
  // The column benchmarks below and VLineSpansAsLines repeat this seed; it must be changed in all
  // of them together for the figures to stay comparable.
  const std::vector<Box> spans = Spans(0x4C494E56, size, true);
  if (!MatchesDefinition(state, "vline", size, SpanPixels(spans))) return;
  for (auto _ : state) {
    for (const Box& s : spans) gs.routines.vLine(s.x1, s.y1, s.y2, s.colour);
    benchmark::ClobberMemory();
  }
  Report(state, SpanPixels(spans), static_cast<int64_t>(spans.size()));
}

void DrawLines(benchmark::State& state, const Target& target, Size size) {
  const std::shared_ptr<void> opened = Open(state, target, size);
  if (!opened) return;
  const std::vector<Box> lines = LineWorkload(size);
  // The rate is based on visible pixels only, so the work spent on clipped parts of a line shows
  // up as a lower rate.
  const int64_t pixels = ReferenceLinePixels(lines, size);
  if (!MatchesDefinition(state, "line", size, pixels)) return;
  for (auto _ : state) {
    for (const Box& l : lines) svga::DrawLine(l.x1, l.y1, l.x2, l.y2, l.colour, svga::kLinePlain);
    benchmark::ClobberMemory();
  }
  Report(state, pixels, static_cast<int64_t>(lines.size()));
}

// The column walk of the line kernels (information, beside the workloads): the vline
// spans drawn as vertical DrawLine calls (a rectangle outline's left and right edges), and
// the y-major lines of the line workload alone.
void VLineSpansAsLines(benchmark::State& state, const Target& target, Size size) {
  const std::shared_ptr<void> opened = Open(state, target, size);
  if (!opened) return;
  const std::vector<Box> spans = Spans(0x4C494E56, size, true);
  for (auto _ : state) {
    for (const Box& s : spans) svga::DrawLine(s.x1, s.y1, s.x2, s.y2, s.colour, svga::kLinePlain);
    benchmark::ClobberMemory();
  }
  Report(state, SpanPixels(spans), static_cast<int64_t>(spans.size()));
}

void DrawSteepLines(benchmark::State& state, const Target& target, Size size) {
  const std::shared_ptr<void> opened = Open(state, target, size);
  if (!opened) return;
  std::vector<Box> lines;
  for (const Box& l : LineWorkload(size)) {
    // The comparison is strict, so exact diagonals are left out along with the x-major lines. The
    // lines kept are those of the full workload, in the same order.
    if (std::abs(l.y2 - l.y1) > std::abs(l.x2 - l.x1)) lines.push_back(l);
  }
  const int64_t pixels = ReferenceLinePixels(lines, size);
  for (auto _ : state) {
    for (const Box& l : lines) svga::DrawLine(l.x1, l.y1, l.x2, l.y2, l.colour, svga::kLinePlain);
    benchmark::ClobberMemory();
  }
  Report(state, pixels, static_cast<int64_t>(lines.size()));
}

// ---------------------------------------------------------------------------------------
// Physical limits on plain buffers.

void MemsetWhole(benchmark::State& state, Size size) {
  AlignedBuffer buffer(static_cast<size_t>(size.width) * size.height);
  int32_t iteration = 0;
  for (auto _ : state) {
    std::memset(buffer.bytes, iteration++ & 255, buffer.size);
    benchmark::ClobberMemory();
  }
  Report(state, static_cast<int64_t>(buffer.size), 1);
}

void MemsetRows(benchmark::State& state, Size size, int32_t pitch) {
  AlignedBuffer buffer(static_cast<size_t>(pitch) * size.height);
  int32_t iteration = 0;
  for (auto _ : state) {
    const int value = iteration++ & 255;
    for (int32_t y = 0; y < size.height; ++y) {
      // The pitch may exceed the width. At 640 pixels and 1024 bytes per row, 384 bytes after each
      // row are skipped, and the report counts the 640 written ones only.
      std::memset(buffer.bytes + static_cast<size_t>(y) * pitch, value,
                  static_cast<size_t>(size.width));
    }
    benchmark::ClobberMemory();
  }
  Report(state, int64_t{size.width} * size.height, size.height);
}

void MemsetRowsOfBoxes(benchmark::State& state, Size size, uint64_t seed, int32_t count,
                       int32_t side) {
  AlignedBuffer buffer(static_cast<size_t>(size.width) * size.height);
  const std::vector<Box> boxes = Rectangles(seed, count, side, size);
  for (auto _ : state) {
    for (const Box& b : boxes) {
      for (int32_t y = b.y1; y <= b.y2; ++y) {
        // Rows are packed without padding here: a box at x 5, y 2 on a 640-pixel screen starts at
        // byte 2 * 640 + 5 = 1285.
        std::memset(buffer.bytes + static_cast<size_t>(y) * size.width + b.x1, b.colour,
                    static_cast<size_t>(side));
      }
    }
    benchmark::ClobberMemory();
  }
  Report(state, int64_t{count} * side * side, count);
}

void MemsetSpans(benchmark::State& state, Size size) {
  AlignedBuffer buffer(static_cast<size_t>(size.width) * size.height);
  const std::vector<Box> spans = Spans(0x4C494E48, size, false);
  for (auto _ : state) {
    for (const Box& s : spans) {
      std::memset(buffer.bytes + static_cast<size_t>(s.y1) * size.width + s.x1, s.colour,
                  static_cast<size_t>(s.x2 - s.x1 + 1));
    }
    benchmark::ClobberMemory();
  }
  Report(state, SpanPixels(spans), static_cast<int64_t>(spans.size()));
}

void ColumnStores(benchmark::State& state, Size size) {
  AlignedBuffer buffer(static_cast<size_t>(size.width) * size.height);
  const std::vector<Box> spans = Spans(0x4C494E56, size, true);
  for (auto _ : state) {
    for (const Box& s : spans) {
      uint8_t* p = buffer.bytes + static_cast<size_t>(s.y1) * size.width + s.x1;
      for (int32_t y = s.y1; y <= s.y2; ++y, p += size.width) *p = static_cast<uint8_t>(s.colour);
    }
    benchmark::ClobberMemory();
  }
  Report(state, SpanPixels(spans), static_cast<int64_t>(spans.size()));
}

// The columns of the vline workload read instead of written: how fast their cache lines
// can be brought into the first-level cache at all, which bounds any column store that
// needs the line there (at 1024 bytes per row a column has only 4 of the 64 sets).
void ColumnLoads(benchmark::State& state, Size size) {
  AlignedBuffer buffer(static_cast<size_t>(size.width) * size.height);
  const std::vector<Box> spans = Spans(0x4C494E56, size, true);
  // The sum is unsigned because it runs on over all passes and may wrap. Handing it to
  // DoNotOptimize keeps the compiler from dropping the loads.
  uint32_t sum = 0;
  for (auto _ : state) {
    for (const Box& s : spans) {
      const uint8_t* p = buffer.bytes + static_cast<size_t>(s.y1) * size.width + s.x1;
      for (int32_t y = s.y1; y <= s.y2; ++y, p += size.width) sum += *p;
    }
    benchmark::DoNotOptimize(sum);
  }
  Report(state, SpanPixels(spans), static_cast<int64_t>(spans.size()));
}

// One column of `rows` pixels, `pitch` bytes apart, stored over and over: what a store
// costs once the column's lines no longer fit the few cache sets the pitch leaves it.
void OneColumn(benchmark::State& state, int32_t pitch, int32_t rows) {
  AlignedBuffer buffer(static_cast<size_t>(pitch) * rows);
  uint8_t colour = 0;
  for (auto _ : state) {
    uint8_t* p = buffer.bytes;
    ++colour;
    for (int32_t y = 0; y < rows; ++y, p += pitch) *p = colour;
    benchmark::ClobberMemory();
  }
  Report(state, rows, 1);
}

// The vline workload's columns in blocks of `block` rows, each block's lines loaded first,
// with or without waiting for the loads before the block's stores: the orders the column
// walk was chosen from.
void ColumnBlocks(benchmark::State& state, Size size, int32_t block, bool fence) {
  AlignedBuffer buffer(static_cast<size_t>(size.width) * size.height);
  const std::vector<Box> spans = Spans(0x4C494E56, size, true);
  const int64_t pitch = size.width;
  for (auto _ : state) {
    for (const Box& s : spans) {
      uint8_t* p = buffer.bytes + static_cast<size_t>(s.y1) * size.width + s.x1;
      int32_t left = s.y2 - s.y1 + 1;
      // Only full blocks take the load-then-store path. A span of 50 rows with block 16 gives
      // three blocks and two rows for the plain loop below; a span shorter than one block goes
      // there entirely.
      for (; left >= block; left -= block, p += block * pitch) {
        for (int32_t k = 0; k < block; ++k) svga::TouchLine(p + k * pitch);
        if (fence) svga::WaitForLoads();
        for (int32_t k = 0; k < block; ++k) p[k * pitch] = static_cast<uint8_t>(s.colour);
      }
      for (; left > 0; --left, p += pitch) *p = static_cast<uint8_t>(s.colour);
    }
    benchmark::ClobberMemory();
  }
  Report(state, SpanPixels(spans), static_cast<int64_t>(spans.size()));
}

// An out-of-line "bank switch": publishes the bank and hands back the window.
uint8_t* volatile published_window = nullptr;
// Volatile stores cannot be removed or merged, so each simulated switch keeps its cost even though
// nobody uses the number.
volatile int32_t published_bank = 0;
[[gnu::noinline]] uint8_t* SwitchBank(uint8_t* video, int32_t bank) {
  published_bank = bank;
  published_window = video + static_cast<size_t>(bank) * 65536;
  // The window is read back from the volatile pointer, so it costs a store and a load.
  return published_window;
}

void MemsetBankChunks(benchmark::State& state, Size size) {
  AlignedBuffer buffer(static_cast<size_t>(size.width) * size.height);
  int32_t iteration = 0;
  for (auto _ : state) {
    const int value = iteration++ & 255;
    // The last chunk may be short: 640 x 480 is 307200 bytes, four full banks and one piece of
    // 45056. At 1024 x 768 the twelve chunks are all full.
    for (size_t done = 0, bank = 0; done < buffer.size; done += 65536, ++bank) {
      uint8_t* window = SwitchBank(buffer.bytes, static_cast<int32_t>(bank));
      std::memset(window, value, std::min<size_t>(65536, buffer.size - done));
    }
    benchmark::ClobberMemory();
  }
  Report(state, static_cast<int64_t>(buffer.size),
         static_cast<int64_t>((buffer.size + 65535) / 65536));
}

void MemsetBankRows(benchmark::State& state, Size size) {
  AlignedBuffer buffer(static_cast<size_t>(size.width) * size.height);
  int32_t iteration = 0;
  for (auto _ : state) {
    const int value = iteration++ & 255;
    int32_t bank = 0;
    // Each pass starts again at bank 0, since the previous pass ended in the last bank.
    uint8_t* window = SwitchBank(buffer.bytes, 0);
    for (int32_t y = 0; y < size.height; ++y) {
      size_t offset = static_cast<size_t>(y) * size.width;
      size_t left = static_cast<size_t>(size.width);
      while (left > 0) {
        const int32_t needed = static_cast<int32_t>(offset >> 16);
        // The bank is switched only when the offset leaves the current one, and the assignment
        // inside the call keeps the cached number in step with the window.
        if (needed != bank) window = SwitchBank(buffer.bytes, bank = needed);
        // A row may straddle two banks. At 640 bytes per row, row 102 starts at 65280, so 256
        // bytes go into bank 0 and, after a switch, 384 into bank 1. At 1024 bytes, 64 rows fill a
        // bank exactly and no row is split.
        const size_t piece = std::min(left, 65536 - (offset & 0xFFFF));
        std::memset(window + (offset & 0xFFFF), value, piece);
        offset += piece;
        left -= piece;
      }
    }
    benchmark::ClobberMemory();
  }
  Report(state, int64_t{size.width} * size.height, size.height);
}

// The machine's framebuffer: one memset over the W x H screen at the mapped address.
void MemsetFramebuffer(benchmark::State& state, const Target& target, Size size) {
  const std::shared_ptr<void> opened = Open(state, target, size);
  if (!opened) return;
  const size_t screen_bytes = static_cast<size_t>(size.width) * size.height;
  int32_t iteration = 0;
  for (auto _ : state) {
    // One memset over the screen needs a target whose window maps all of it, which is why this is
    // registered for the framebuffer target only.
    std::memset(gs.w_window, iteration++ & 255, screen_bytes);
    benchmark::ClobberMemory();
  }
  Report(state, static_cast<int64_t>(screen_bytes), 1);
}

// The machine's windows: the screen window by window, each after the library's write-bank
// switch (the card's bank routine and the machine's window copies), one memset per window.
void MemsetWindowChunks(benchmark::State& state, const Target& target, Size size) {
  const std::shared_ptr<void> opened = Open(state, target, size);
  if (!opened) return;
  const int32_t screen_bytes = size.width * size.height;
  // The window size is read after the target is opened, as opening sets up the global state.
  const int32_t window_bytes = gs.bank_size;
  int32_t iteration = 0;
  for (auto _ : state) {
    const int value = iteration++ & 255;
    for (int32_t offset = 0; offset < screen_bytes; offset += window_bytes) {
      // The shift turns a byte offset into a bank number in the card's own units, which can be
      // finer than the window. With 4 KB units the shift is 12, and offset 65536 becomes bank 16.
      // The switch must precede the memset, because each piece is written through the same window
      // address.
      svga::setWriteBank(offset >> gs.pow_adr_to_bank);
      const int32_t piece_bytes = std::min(window_bytes, screen_bytes - offset);
      std::memset(gs.w_window, value, static_cast<size_t>(piece_bytes));
    }
    benchmark::ClobberMemory();
  }
  Report(state, screen_bytes, (screen_bytes + window_bytes - 1) / window_bytes);
}

void MemsetColdDram(benchmark::State& state, Size size) {
  // The pool is far larger than the frame, so a pass writes memory last touched hundreds of passes
  // ago: 873 frames of 640 x 480 or 341 of 1024 x 768 fit before the position returns to the
  // start.
  constexpr size_t kPool = size_t{256} << 20;
  AlignedBuffer pool(kPool);
  const size_t frame = static_cast<size_t>(size.width) * size.height;
  size_t at = 0;
  for (auto _ : state) {
    if (at + frame > kPool) at = 0;
    std::memset(pool.bytes + at, 0x55, frame);
    // The next frame starts on a 4096-byte boundary. Both 307200 and 786432 are already multiples
    // (75 and 192 pages), so the rounding matters only for other sizes.
    at += (frame + 4095) / 4096 * 4096;
    benchmark::ClobberMemory();
  }
  Report(state, static_cast<int64_t>(frame), 1);
}

// ---------------------------------------------------------------------------------------

const bool registered = [] {
  // The registrations are a side effect of initialising this constant; its value carries no
  // meaning. The target table is defined earlier in the file and is therefore ready by now.
  for (const Size& size : kSizes) {
    for (const Target& target : kTargets) {
      const std::string on = std::string("svga_") + target.name;
      // RegisterBenchmark copies the name and the bound arguments, so the temporary string and the
      // loop variables need not outlive the statement.
      benchmark::RegisterBenchmark(Name("full", on + "_fillRect", size).c_str(), FillRectFull,
                                   target, size);
      benchmark::RegisterBenchmark(Name("rect100x100", on + "_fillRect", size).c_str(),
                                   FillRectBoxes, target, size, 0x100100u, 1000, 100);
      benchmark::RegisterBenchmark(Name("rect3x3", on + "_fillRect", size).c_str(), FillRectBoxes,
                                   target, size, 0x300300u, 10000, 3);
      benchmark::RegisterBenchmark(Name("hline", on + "_hLine", size).c_str(), HLineSpans, target,
                                   size);
      benchmark::RegisterBenchmark(Name("vline", on + "_vLine", size).c_str(), VLineSpans, target,
                                   size);
      benchmark::RegisterBenchmark(Name("line", on + "_DrawLine", size).c_str(), DrawLines, target,
                                   size);
      benchmark::RegisterBenchmark(Name("vline_as_lines", on + "_DrawLine", size).c_str(),
                                   VLineSpansAsLines, target, size);
      benchmark::RegisterBenchmark(Name("line_steep", on + "_DrawLine", size).c_str(),
                                   DrawSteepLines, target, size);
    }
    benchmark::RegisterBenchmark(Name("limit", "memset", size).c_str(), MemsetWhole, size);
    benchmark::RegisterBenchmark(Name("limit", "memset_rows", size).c_str(), MemsetRows, size,
                                 size.width);
    // At width 1024 this pitch equals the row width and would only repeat memset_rows.
    if (size.width == 640) {
      benchmark::RegisterBenchmark(Name("limit", "memset_rows_bpr1024", size).c_str(), MemsetRows,
                                   size, 1024);
    }
    // Seed, count and side must match the rect100x100 registration above, and likewise for
    // rect3x3, or the limit would describe other boxes.
    benchmark::RegisterBenchmark(Name("limit", "memset_rows_rect100x100", size).c_str(),
                                 MemsetRowsOfBoxes, size, 0x100100u, 1000, 100);
    benchmark::RegisterBenchmark(Name("limit", "memset_rows_rect3x3", size).c_str(),
                                 MemsetRowsOfBoxes, size, 0x300300u, 10000, 3);
    benchmark::RegisterBenchmark(Name("limit", "memset_rows_hline", size).c_str(), MemsetSpans,
                                 size);
    benchmark::RegisterBenchmark(Name("limit", "column_stores_vline", size).c_str(), ColumnStores,
                                 size);
    benchmark::RegisterBenchmark(Name("limit", "column_loads_vline", size).c_str(), ColumnLoads,
                                 size);
    for (const int32_t block : {8, 12, 16, 20, 24}) {
      for (const bool fence : {false, true}) {
        const std::string name =
            "column_blocks" + std::to_string(block) + (fence ? "_lfence" : "") + "_vline";
        benchmark::RegisterBenchmark(Name("limit", name, size).c_str(), ColumnBlocks, size, block,
                                     fence);
      }
    }
    benchmark::RegisterBenchmark(Name("limit", "memset_bank64k_chunks", size).c_str(),
                                 MemsetBankChunks, size);
    benchmark::RegisterBenchmark(Name("limit", "memset_bank64k_rows", size).c_str(), MemsetBankRows,
                                 size);
    benchmark::RegisterBenchmark(Name("limit", "memset_cold_dram", size).c_str(), MemsetColdDram,
                                 size);
    benchmark::RegisterBenchmark(Name("limit", "memset_framebuffer", size).c_str(),
                                 MemsetFramebuffer, kTargets[1], size);
    for (const Target& windows : {kTargets[2], kTargets[3]}) {
      const std::string limit = std::string("memset_") + windows.name + "_chunks";
      benchmark::RegisterBenchmark(Name("limit", limit, size).c_str(), MemsetWindowChunks, windows,
                                   size);
    }
  }
  // With 64 cache sets of 64-byte lines, 64 rows fall into 4 sets at pitch 1024, into one set at
  // 4096, and into all 64 at 1088, which is 17 lines. The last pitch thus shows the same column
  // without set conflicts.
  for (const int32_t pitch : {1024, 4096, 1088}) {
    for (const int32_t rows : {16, 40, 48, 64, 128, 768}) {
      const std::string name =
          "limit/one_column_pitch" + std::to_string(pitch) + "/" + std::to_string(rows) + "rows";
      benchmark::RegisterBenchmark(name.c_str(), OneColumn, pitch, rows);
    }
  }
  return true;
}();

}  // namespace
