// Image transfers, scaled blits and conversion tables on the shared workloads, beside the
// physical limits measured in the same run: memcpy over the whole frame, one memcpy per
// row of the frame and of the exact sprite positions.
//
// Drawing targets: a memory image (the window fields pointed at its pixels, bank switching
// off) and the virtual PC's linear framebuffer (screen_target.h), at 640x480 and 1024x768.
// The conversion-table benchmarks build the table of the `cube_grey` and `random` palettes
// and count, as counters, the cells that hold an exact nearest colour: under the build's
// own weighted distance to the cell centre (`exact_weighted`), and against the workloads'
// brute-force reference table (unweighted, cell colour (c5 << 3) | (c5 >> 2):
// `exact_reference`).
//
// Run: build/bench/image_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only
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
#include "svga/colour/conversion_build.h"
#include "svga/core/flags.h"
#include "svga/core/geometry.h"
#include "svga/core/graphics_state.h"
#include "svga/core/image_record.h"
#include "svga/draw/scaled_blit.h"
#include "svga/draw/svga256.h"
#include "sprite_workload.h"
#include "workload_support.h"

namespace {

using bench::Position;
using bench::Sprite;
using bench::SpritePositions;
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
namespace ir = svga::image_record;

// An 8-bit image record in a 64-byte aligned block: header, pixels, trailing byte, slack.
struct ImageBuffer {
  // The block must be sized before the body writes into it, which the initialiser list ensures. A
  // 64x64 sprite takes the header, 4096 pixel bytes, one trailing byte and the slack. `pixel` is
  // called once per pixel, row by row from the top.
  ImageBuffer(int32_t width, int32_t height, const std::function<uint8_t(int32_t, int32_t)>& pixel)
      : block(ir::kHeaderBytes + static_cast<size_t>(width) * height + 1 + ir::kSlackBytes) {
    auto* image = record();
    // The header holds the largest coordinates, not the sizes: a 64x64 sprite stores 63 and 63.
    // The third word is the depth in bits.
    ir::PutWord(image, 0, width - 1);
    ir::PutWord(image, 2, height - 1);
    ir::PutWord(image, 4, 8);
    uint8_t* pixels = ir::Pixels(image);
    // Rows are packed without padding, so the stride equals the width. Stretch relies on this when
    // it sets `scale.stride`.
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * width + x] = pixel(x, y);
  }
  // Points into `block`, so the record is usable only while this ImageBuffer lives; the benchmarks
  // keep the buffer as a local beside the loop that draws it.
  svga::ImageRecord* record() { return reinterpret_cast<svga::ImageRecord*>(block.bytes); }
  AlignedBuffer block;
};

// A gradient that wraps at 256 and moves by three from row to row: (250, 3) gives 259 & 255 = 3.
// Neighbouring rows therefore differ, unlike in a plain horizontal ramp.
uint8_t Ramp(int32_t x, int32_t y) { return static_cast<uint8_t>((x + 3 * y) & 255); }

// Binds the access mode, so that the function has the same signature as OpenImage and fits in the
// target table.
std::shared_ptr<void> OpenFramebuffer(const Size& size, std::string& error) {
  return bench::OpenScreen(bench::ScreenAccess::framebuffer, size.width, size.height, error);
}

// The first member becomes part of the benchmark name, the second opens the target at a given
// size. A new row here adds the whole set of drawing benchmarks for that target.
const Target kTargets[] = {{"image", OpenImage}, {"framebuffer", OpenFramebuffer}};

// Corners are inclusive, hence the minus one: RectAt(10, 20, 64, 64) gives {10, 20, 73, 83}. The
// casts to 16 bits need each corner to stay below 32768, which the screen sizes used here do.
svga::Rect16 RectAt(int32_t x, int32_t y, int32_t width, int32_t height) {
  return {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + width - 1),
          static_cast<int16_t>(y + height - 1)};
}

// ---------------------------------------------------------------------------------------
// The library on the workloads.

enum class SpriteKind { blit, masked };

void Sprites(benchmark::State& state, const Target& target, Size size, SpriteKind kind,
             bool aligned) {
  // The handle stays in scope to the end of the function because it owns the opened target that
  // the `gs.routines` calls draw into. When opening fails there is nothing to draw on and the run
  // ends before the timed loop.
  const std::shared_ptr<void> opened = Open(state, target, size);
  if (!opened) return;
  ImageBuffer sprite(64, 64, Sprite);
  // Built before the loop, so that generating positions is not timed.
  const std::vector<Position> positions = SpritePositions(size, aligned);
  for (auto _ : state) {
    for (const Position& p : positions) {
      const svga::Rect16 rect = RectAt(p.x, p.y, 64, 64);
      if (kind == SpriteKind::blit) {
        gs.routines.putImage(&rect, sprite.record(), p.x, p.y);
      } else {
        // The anchor equals the rectangle's top left corner, so the sprite is drawn from its own
        // first pixel, as in the opaque branch.
        const svga::Point anchor{p.x, p.y};
        gs.routines.putImageTransparent(&rect, sprite.record(), &anchor, 0);
      }
    }
    benchmark::ClobberMemory();
  }
  // Fixed totals for one iteration: 1000 sprites of 64 * 64 = 4096 pixels. They must change
  // together with the sprite size or the number of positions.
  Report(state, 1000 * 4096, 1000);
}

// Uses the same putImage call as Sprites, but with a rectangle larger than the image, so the
// sprite repeats from (0, 0). At 640x480 that is 10 columns and 7.5 rows, so the bottom row of
// tiles is cut; 1024x768 takes exactly 16 by 12.
void Tile(benchmark::State& state, const Target& target, Size size) {
  const std::shared_ptr<void> opened = Open(state, target, size);
  if (!opened) return;
  ImageBuffer sprite(64, 64, Sprite);
  const svga::Rect16 whole = RectAt(0, 0, size.width, size.height);
  for (auto _ : state) {
    gs.routines.putImage(&whole, sprite.record(), 0, 0);
    benchmark::ClobberMemory();
  }
  Report(state, int64_t{size.width} * size.height, 1);
}

// The image is exactly as large as the rectangle, so nothing repeats. Set against Tile, which
// covers the same pixels from a 4096-byte source, it also includes the cost of reading a full
// frame of source data.
void BlitFull(benchmark::State& state, const Target& target, Size size) {
  const std::shared_ptr<void> opened = Open(state, target, size);
  if (!opened) return;
  ImageBuffer picture(size.width, size.height, Ramp);
  const svga::Rect16 whole = RectAt(0, 0, size.width, size.height);
  for (auto _ : state) {
    gs.routines.putImage(&whole, picture.record(), 0, 0);
    benchmark::ClobberMemory();
  }
  Report(state, int64_t{size.width} * size.height, 1);
}

void Stretch(benchmark::State& state, const Target& target, Size size, bool enlarge) {
  const std::shared_ptr<void> opened = Open(state, target, size);
  if (!opened) return;
  // Enlarging doubles a half-size source to fill the screen; shrinking halves a screen-size
  // source. The source is thus never larger than the screen.
  const Size source_size = enlarge ? Size{size.width / 2, size.height / 2} : size;
  ImageBuffer source(source_size.width, source_size.height, Ramp);
  svga::ScaleSource scale;
  scale.width = enlarge ? size.width : size.width / 2;
  scale.height = enlarge ? size.height : size.height / 2;
  // A borrowed pointer into `source`, which has to outlive the timed loop.
  scale.pixels = ir::Pixels(source.record());
  scale.stride = source_size.width;
  // Steps are 16.16 fixed point, in source pixels per drawn pixel: 0x8000 is 0.5, so each source
  // pixel is used twice, and 0x20000 is 2.0, so every second one is skipped.
  const uint32_t step = enlarge ? 0x8000 : 0x20000;
  // Packs y into the high and x into the low 16 bits. The shrunk picture is centred: at 640x480 it
  // measures 320x240 and starts at (160, 120), a quarter of the way in on both axes.
  const uint32_t position = enlarge ? 0
                                    : (static_cast<uint32_t>(size.height / 4) << 16) |
                                          static_cast<uint32_t>(size.width / 4);
  for (auto _ : state) {
    gs.routines.stretchImage(step, step, position, &scale);
    benchmark::ClobberMemory();
  }
  // Counts drawn pixels, not source pixels, so both directions compare with the other blits by
  // what reaches the target.
  Report(state, int64_t{scale.width} * scale.height, 1);
}

// ---------------------------------------------------------------------------------------
// Physical limits on plain buffers.

void MemcpyWhole(benchmark::State& state, Size size) {
  // Widened before multiplying, so the product is formed in size_t. The frame is then copied as
  // one contiguous block, with no per-row cost.
  const size_t frame = static_cast<size_t>(size.width) * size.height;
  AlignedBuffer from(frame), to(frame);
  for (auto _ : state) {
    std::memcpy(to.bytes, from.bytes, frame);
    benchmark::ClobberMemory();
  }
  Report(state, static_cast<int64_t>(frame), 1);
}

// Moves the same bytes as MemcpyWhole but in one call per row, 480 copies of 640 bytes at 640x480.
// The gap between the two is the price of working row by row.
void MemcpyRows(benchmark::State& state, Size size) {
  const size_t frame = static_cast<size_t>(size.width) * size.height;
  AlignedBuffer from(frame), to(frame);
  for (auto _ : state) {
    for (int32_t y = 0; y < size.height; ++y) {
      const size_t at = static_cast<size_t>(y) * size.width;
      std::memcpy(to.bytes + at, from.bytes + at, static_cast<size_t>(size.width));
    }
    benchmark::ClobberMemory();
  }
  Report(state, static_cast<int64_t>(frame), size.height);
}

// One memcpy per sprite row. With the row length a constant the compiler moves each row
// inline (four 16-byte moves); with the length known only at run time, as a copy loop over
// image records has it, each row is a call to the C library's memcpy.
enum class RowLength { constant, at_run_time };

// The length is a template parameter, so the choice inside the innermost loop is made at compile
// time and adds no branch to the timing.
template <RowLength length>
void MemcpyRowsBlit(benchmark::State& state, Size size, bool aligned) {
  AlignedBuffer screen(static_cast<size_t>(size.width) * size.height);
  AlignedBuffer sprite(64 * 64);
  const std::vector<Position> positions = SpritePositions(size, aligned);
  size_t width = 64;
  // Makes the compiler treat `width` as possibly changed. Without it the value 64 would be
  // propagated into the copy and both variants could compile to the same code.
  if constexpr (length == RowLength::at_run_time) benchmark::DoNotOptimize(width);
  for (auto _ : state) {
    for (const Position& p : positions) {
      // Nothing is clipped here: each position must leave room for 64 columns and 64 rows inside
      // the screen, or the copies run past the buffer.
      uint8_t* to = screen.bytes + static_cast<size_t>(p.y) * size.width + p.x;
      for (int32_t y = 0; y < 64; ++y) {
        if constexpr (length == RowLength::constant) {
          std::memcpy(to + static_cast<size_t>(y) * size.width, sprite.bytes + y * 64, 64);
        } else {
          std::memcpy(to + static_cast<size_t>(y) * size.width, sprite.bytes + y * width, width);
        }
      }
    }
    benchmark::ClobberMemory();
  }
  Report(state, 1000 * 4096, 1000);
}

// ---------------------------------------------------------------------------------------
// Conversion tables.

svga::Palette CubeGrey() {
  svga::Palette palette;
  // A 6x6x6 cube with levels 0, 51, ... 255, red varying fastest: index = r + 6g + 36b. Entry 100
  // has levels 4, 4, 2 and so the colour (204, 204, 102).
  for (int i = 0; i < 216; ++i) {
    palette.entry[i] = {static_cast<uint8_t>((i % 6) * 51),
                        static_cast<uint8_t>(((i / 6) % 6) * 51),
                        static_cast<uint8_t>((i / 36) * 51), 0};
  }
  // Forty greys fill the remaining entries 216 to 255. They run from 255 / 41 = 6 to 10200 / 41 =
  // 248, leaving out black and white, which the cube already has.
  for (int k = 0; k < 40; ++k) {
    const uint8_t v = static_cast<uint8_t>((k + 1) * 255 / 41);
    palette.entry[216 + k] = {v, v, v, 0};
  }
  return palette;
}

// The fixed seed gives the same palette in each run, which keeps timings and exactness counters
// comparable. Entry 0 is black and takes no draws from the generator.
svga::Palette RandomPalette() {
  svga::Palette palette;
  SplitMix64 random(0x9A1E77E);
  palette.entry[0] = {0, 0, 0, 0};
  for (int i = 1; i < 256; ++i) {
    // Separate statements fix the order of the draws as red, green, blue; another order would turn
    // the same seed into a different palette.
    const uint8_t r = static_cast<uint8_t>(random.range(0, 255));
    const uint8_t g = static_cast<uint8_t>(random.range(0, 255));
    const uint8_t b = static_cast<uint8_t>(random.range(0, 255));
    palette.entry[i] = {r, g, b, 0};
  }
  return palette;
}

// Green counts double and blue half. The blue square is halved, not the difference, and the
// division truncates: differences of 3 in all channels give 9 + 18 + 4 = 31. The counter
// `exact_weighted` means something only while this formula matches the one the table build uses.
int32_t Weighted(const svga::PaletteEntry& e, int32_t r, int32_t g, int32_t b) {
  const int32_t dr = e.red - r, dg = e.green - g, db = e.blue - b;
  return dr * dr + 2 * dg * dg + db * db / 2;
}
// Left squared, since the callers only compare distances and a root would not change their order.
int32_t Euclidean(const svga::PaletteEntry& e, int32_t r, int32_t g, int32_t b) {
  const int32_t dr = e.red - r, dg = e.green - g, db = e.blue - b;
  return dr * dr + dg * dg + db * db;
}

// The workloads' brute-force reference: the exact nearest entry of every cell (ties to the
// lowest index), cell colour c8 = (c5 << 3) | (c5 >> 2), unweighted.
void ReferenceTable(const svga::Palette& palette, uint8_t* table) {
  for (int32_t cell = 0; cell < 32768; ++cell) {
    // A cell number holds five bits per channel, red lowest: cell 1057 = 1024 + 32 + 1 has 1 in
    // all three. Blue needs no mask because cells stay below 32768.
    const int32_t r5 = cell & 31, g5 = (cell >> 5) & 31, b5 = cell >> 10;
    // Repeating the top bits at the bottom stretches 0..31 over the full 0..255: 31 becomes 248 |
    // 7 = 255 and 16 becomes 128 | 4 = 132.
    const int32_t r = (r5 << 3) | (r5 >> 2), g = (g5 << 3) | (g5 >> 2), b = (b5 << 3) | (b5 >> 2);
    int32_t best = 0, best_distance = INT32_MAX;
    for (int32_t i = 0; i < 256; ++i) {
      const int32_t d = Euclidean(palette.entry[i], r, g, b);
      // The strict comparison is what keeps the lowest index on a tie. The start value exceeds any
      // possible distance (at most 3 * 255 * 255 = 195075), so entry 0 is always accepted first.
      if (d < best_distance) {
        best_distance = d;
        best = i;
      }
    }
    table[cell] = static_cast<uint8_t>(best);
  }
}

// Cells whose entry is as near, under the weighted distance to the cell centre, as the
// nearest of all entries.
int32_t ExactWeighted(const svga::Palette& palette, const svga::ConversionTable& table) {
  int32_t exact = 0;
  for (int32_t cell = 0; cell < 32768; ++cell) {
    // The centre of an 8-wide cell, from 4 to 252. This is not the colour ReferenceTable uses,
    // where channel value 31 stands for 255, so the same table can score differently in the two
    // counts.
    const int32_t r = (cell & 31) * 8 + 4, g = ((cell >> 5) & 31) * 8 + 4, b = (cell >> 10) * 8 + 4;
    int32_t best = INT32_MAX;
    for (const svga::PaletteEntry& e : palette.entry) best = std::min(best, Weighted(e, r, g, b));
    // Compares distances rather than indices, so an equally near entry, or a duplicate colour in
    // the palette, still counts as exact.
    if (Weighted(palette.entry[table.index[cell]], r, g, b) == best) ++exact;
  }
  return exact;
}

// Cells whose entry is as near as the reference's under the reference's own rule.
int32_t ExactReference(const svga::Palette& palette, const svga::ConversionTable& table,
                       const uint8_t* reference) {
  int32_t exact = 0;
  for (int32_t cell = 0; cell < 32768; ++cell) {
    const int32_t r5 = cell & 31, g5 = (cell >> 5) & 31, b5 = cell >> 10;
    const int32_t r = (r5 << 3) | (r5 >> 2), g = (g5 << 3) | (g5 >> 2), b = (b5 << 3) | (b5 >> 2);
    // The reference holds a nearest entry under this rule, so the table's distance can equal it
    // but never be smaller. Equality therefore accepts ties that resolved to another index.
    if (Euclidean(palette.entry[table.index[cell]], r, g, b) ==
        Euclidean(palette.entry[reference[cell]], r, g, b))
      ++exact;
  }
  return exact;
}

// Only the build itself is timed. The counters are worked out afterwards from the table the last
// iteration left, so the slow reference search does not enter the figures.
void BuildTable(benchmark::State& state, svga::Palette (*make)()) {
  const svga::Palette palette = make();
  auto table = std::make_unique<svga::ConversionTable>();
  for (auto _ : state) {
    benchmark::DoNotOptimize(svga::BuildConversionTable(&palette, table.get()));
    benchmark::ClobberMemory();
  }
  std::vector<uint8_t> reference(32768);
  ReferenceTable(palette, reference.data());
  state.counters["exact_weighted"] = ExactWeighted(palette, *table);
  state.counters["exact_reference"] = ExactReference(palette, *table, reference.data());
  // One item is one table cell, as in BruteForceTable, so the two rates can be compared directly.
  state.SetItemsProcessed(state.iterations() * 32768);
}

// Times the exhaustive search as a baseline for BuildTable: each iteration computes 32768 * 256 =
// 8388608 distances.
void BruteForceTable(benchmark::State& state, svga::Palette (*make)()) {
  const svga::Palette palette = make();
  std::vector<uint8_t> table(32768);
  for (auto _ : state) {
    ReferenceTable(palette, table.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 32768);
}

void NearestLookup(benchmark::State& state, svga::Palette (*make)()) {
  const svga::Palette palette = make();
  auto table = std::make_unique<svga::ConversionTable>();
  svga::BuildConversionTable(&palette, table.get());
  SplitMix64 random(0x9E57);
  std::vector<uint32_t> cells;
  for (int i = 0; i < 4096; ++i) {
    const int32_t r = random.range(0, 255), g = random.range(0, 255), b = random.range(0, 255);
    // Must follow the cell layout of the table, red lowest. The colour (200, 100, 50) reduces to
    // 25, 12, 6 and gives 6144 + 384 + 25 = 6553. Computing the cells beforehand leaves only the
    // table reads in the timed loop.
    cells.push_back(static_cast<uint32_t>((b >> 3) * 1024 + (g >> 3) * 32 + (r >> 3)));
  }
  for (auto _ : state) {
    // The sum gives the reads a result, and passing it to DoNotOptimize stops the compiler from
    // dropping them. At most 4096 * 255 = 1044480, it cannot overflow.
    uint32_t sum = 0;
    for (uint32_t cell : cells) sum += table->index[cell];
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 4096);
}

// The initialiser of this constant runs during static initialisation, so the benchmarks are
// registered before main starts to run them. It has to stay below `kTargets` and the functions it
// names.
const bool registered = [] {
  for (const Size& size : kSizes) {
    for (const Target& target : kTargets) {
      const std::string on = std::string("svga_") + target.name;
      benchmark::RegisterBenchmark(Name("blit64x64", on + "_putImage", size).c_str(), Sprites,
                                   target, size, SpriteKind::blit, false);
      benchmark::RegisterBenchmark(Name("blit64x64_x16aligned", on + "_putImage", size).c_str(),
                                   Sprites, target, size, SpriteKind::blit, true);
      benchmark::RegisterBenchmark(Name("masked64x64", on + "_putImageTransparent", size).c_str(),
                                   Sprites, target, size, SpriteKind::masked, false);
      benchmark::RegisterBenchmark(
          Name("masked64x64_x16aligned", on + "_putImageTransparent", size).c_str(), Sprites,
          target, size, SpriteKind::masked, true);
      benchmark::RegisterBenchmark(Name("tile64x64", on + "_putImage", size).c_str(), Tile, target,
                                   size);
      benchmark::RegisterBenchmark(Name("blit_full", on + "_putImage", size).c_str(), BlitFull,
                                   target, size);
      benchmark::RegisterBenchmark(Name("stretch2x", on + "_stretchImage", size).c_str(), Stretch,
                                   target, size, true);
      benchmark::RegisterBenchmark(Name("stretch0.5x", on + "_stretchImage", size).c_str(), Stretch,
                                   target, size, false);
    }
    // The limits work on plain buffers and open no target, so they are registered once per size,
    // outside the target loop.
    benchmark::RegisterBenchmark(Name("limit", "memcpy", size).c_str(), MemcpyWhole, size);
    benchmark::RegisterBenchmark(Name("limit", "memcpy_rows", size).c_str(), MemcpyRows, size);
    benchmark::RegisterBenchmark(Name("limit", "memcpy_rows_blit64x64", size).c_str(),
                                 MemcpyRowsBlit<RowLength::constant>, size, false);
    benchmark::RegisterBenchmark(Name("limit", "memcpy_rows_blit64x64_x16aligned", size).c_str(),
                                 MemcpyRowsBlit<RowLength::constant>, size, true);
    benchmark::RegisterBenchmark(Name("limit", "memcpy_call_rows_blit64x64", size).c_str(),
                                 MemcpyRowsBlit<RowLength::at_run_time>, size, false);
    benchmark::RegisterBenchmark(
        Name("limit", "memcpy_call_rows_blit64x64_x16aligned", size).c_str(),
        MemcpyRowsBlit<RowLength::at_run_time>, size, true);
  }
  struct PaletteWorkload {
    const char* name;
    svga::Palette (*make)();
  };
  for (const PaletteWorkload& workload :
       {PaletteWorkload{"cube_grey", CubeGrey}, PaletteWorkload{"random", RandomPalette}}) {
    const char* name = workload.name;
    auto make = workload.make;
    // Reported in milliseconds, unlike the lookups below, because a single iteration covers a
    // whole table.
    benchmark::RegisterBenchmark(
        (std::string("table_build/") + name + "/BuildConversionTable").c_str(), BuildTable, make)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        (std::string("table_build/") + name + "/brute_force_reference").c_str(), BruteForceTable,
        make)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("nearest_lookup/") + name + "/table").c_str(),
                                 NearestLookup, make);
  }
  // The value carries no information; it only gives the lambda a result with which to initialise
  // the constant.
  return true;
}();

}  // namespace
