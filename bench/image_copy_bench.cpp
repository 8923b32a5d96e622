// Image-to-image copies and depth conversions on the shared workloads, beside the
// physical limits measured in the same run.
//
// - blit_full: a W x H 8-bit image (pixel (x, y) = (x + 3y) & 255) copied whole into
//   another with BlitImageRect8; limit: one memcpy of the frame.
// - blit64x64: the 64x64 sprite copied with BlitImageRect8 into a W x H image at the 1000
//   positions of seed 0x5B17E (and with x rounded down to a multiple of 16); limit: one
//   memcpy per sprite row at the same positions (`memcpy_rows_blit64x64`).
// - convert24to8: Convert24To8 of a W x H 24-bit image through the listed conversion table
//   of the `cube_grey` palette, the new image listed and unloaded again each time.
// - reduce8to4 / reduce8to1: ReduceTo4 / ReduceTo1 of a W x H 8-bit image under
//   `cube_grey` (pixel (x + 3y) & 255), the new image and its palette unloaded again.
//
// Run: build/bench/image_copy_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "svga/colour/conversion_list.h"
#include "svga/colour/palette_list.h"
#include "svga/core/graphics_state.h"
#include "svga/core/image_record.h"
#include "svga/image/image_blit.h"
#include "svga/image/image_convert.h"
#include "svga/image/image_list.h"
#include "svga/image/image_records.h"
#include "svga/modes/library_state.h"
#include "sprite_workload.h"
#include "workload_support.h"

namespace {

using bench::Position;
using bench::Sprite;
using bench::SpritePositions;
using bench::AlignedBuffer;
using bench::kSizes;
using bench::Name;
using bench::Report;
using bench::Size;
using bench::SplitMix64;
namespace ir = svga::image_record;

// A listed 8-bit or 24-bit image whose pixels follow `pixel` (x + 3y for 8 bits; for 24
// bits red x, green 3y, blue x ^ y).
svga::ImageRecord* Listed(const char* name, Size size, int32_t depth, const char* palette) {
  if (svga::CreateImage(size.width, size.height, depth, name, palette) != svga::kImageDone) {
    return nullptr;
  }
  svga::ImageRecord* image = svga::GetImage(name);
  uint8_t* p = ir::Pixels(image);
  for (int32_t y = 0; y < size.height; ++y) {
    for (int32_t x = 0; x < size.width; ++x) {
      if (depth == 8) {
        *p++ = static_cast<uint8_t>((x + 3 * y) & 255);
      } else {
        *p++ = static_cast<uint8_t>(x);
        *p++ = static_cast<uint8_t>(3 * y);
        *p++ = static_cast<uint8_t>(x ^ y);
      }
    }
  }
  return image;
}

// The cube_grey palette of the workload definition, listed as "cube" with its table.
bool ListCubeGrey() {
  if (svga::CreatePalette("cube") != 0) return false;
  svga::Palette* palette = svga::GetPalette("cube");
  for (int i = 0; i < 216; ++i) {
    palette->entry[i] = {static_cast<uint8_t>((i % 6) * 51),
                         static_cast<uint8_t>(((i / 6) % 6) * 51),
                         static_cast<uint8_t>((i / 36) * 51), 0};
  }
  for (int k = 0; k < 40; ++k) {
    const auto v = static_cast<uint8_t>((k + 1) * 255 / 41);
    palette->entry[216 + k] = {v, v, v, 0};
  }
  return svga::GetConversionTable("cube", 0) != nullptr;
}

void BlitFull(benchmark::State& state, Size size) {
  svga::ResetLibraryState();
  svga::ImageRecord* from = Listed("from", size, 8, "cube");
  svga::ImageRecord* to = Listed("to", size, 8, "cube");
  for (auto _ : state) {
    svga::BlitImageRect8(from, to, 0, 0, size.width, size.height, 0, 0);
    benchmark::ClobberMemory();
  }
  Report(state, int64_t{size.width} * size.height, 1);
  svga::ResetLibraryState();
}

// The same copy as one memcpy between the two records' pixels: the limit for blocks laid
// out as image records (the pixels 20 bytes into a heap block).
void MemcpyRecords(benchmark::State& state, Size size) {
  svga::ResetLibraryState();
  svga::ImageRecord* from = Listed("from", size, 8, "cube");
  svga::ImageRecord* to = Listed("to", size, 8, "cube");
  for (auto _ : state) {
    std::memcpy(ir::Pixels(to), ir::Pixels(from), static_cast<size_t>(size.width) * size.height);
    benchmark::ClobberMemory();
  }
  Report(state, int64_t{size.width} * size.height, 1);
  svga::ResetLibraryState();
}

void Blit64(benchmark::State& state, Size size, bool aligned) {
  svga::ResetLibraryState();
  svga::ImageRecord* sprite = svga::NewImageBlock(64, 64, 8, nullptr);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) ir::Pixels(sprite)[y * 64 + x] = Sprite(x, y);
  svga::ImageRecord* screen = Listed("screen", size, 8, nullptr);
  const std::vector<Position> positions = SpritePositions(size, aligned);
  for (auto _ : state) {
    for (const Position& p : positions)
      svga::BlitImageRect8(sprite, screen, 0, 0, 64, 64, p.x, p.y);
    benchmark::ClobberMemory();
  }
  Report(state, 1000 * 4096, 1000);
  std::free(sprite);
  svga::ResetLibraryState();
}

void Convert24To8(benchmark::State& state, Size size) {
  svga::ResetLibraryState();
  if (!ListCubeGrey() || Listed("rgb", size, 24, nullptr) == nullptr) {
    state.SkipWithError("cannot list the workload");
    return;
  }
  for (auto _ : state) {
    if (svga::Convert24To8("rgb", "indexed", "cube") != svga::kConvertDone) {
      state.SkipWithError("Convert24To8 failed");
      break;
    }
    svga::UnloadImage("indexed");
  }
  Report(state, int64_t{size.width} * size.height, 1);
  svga::ResetLibraryState();
}

void Reduce(benchmark::State& state, Size size, int32_t depth) {
  svga::ResetLibraryState();
  if (!ListCubeGrey() || Listed("ramp", size, 8, "cube") == nullptr) {
    state.SkipWithError("cannot list the workload");
    return;
  }
  for (auto _ : state) {
    const int32_t result =
        depth == 4 ? svga::ReduceTo4("ramp", "reduced") : svga::ReduceTo1("ramp", "reduced");
    if (result != svga::kConvertDone) {
      state.SkipWithError("the reduction failed");
      break;
    }
    svga::UnloadImage("reduced");
    svga::UnloadPalette("reduced");
  }
  Report(state, int64_t{size.width} * size.height, 1);
  svga::ResetLibraryState();
}

void MemcpyWhole(benchmark::State& state, Size size) {
  const size_t frame = static_cast<size_t>(size.width) * size.height;
  AlignedBuffer from(frame), to(frame);
  for (auto _ : state) {
    std::memcpy(to.bytes, from.bytes, frame);
    benchmark::ClobberMemory();
  }
  Report(state, static_cast<int64_t>(frame), 1);
}

void MemcpyRowsBlit(benchmark::State& state, Size size, bool aligned) {
  AlignedBuffer screen(static_cast<size_t>(size.width) * size.height);
  AlignedBuffer sprite(64 * 64);
  const std::vector<Position> positions = SpritePositions(size, aligned);
  for (auto _ : state) {
    for (const Position& p : positions) {
      for (int32_t y = 0; y < 64; ++y) {
        std::memcpy(screen.bytes + static_cast<size_t>(p.y + y) * size.width + p.x,
                    sprite.bytes + y * 64, 64);
      }
    }
    benchmark::ClobberMemory();
  }
  Report(state, 1000 * 4096, 1000);
}

const bool registered = [] {
  for (const Size& size : kSizes) {
    benchmark::RegisterBenchmark(Name("blit_full", "BlitImageRect8", size).c_str(), BlitFull, size);
    benchmark::RegisterBenchmark(Name("limit", "memcpy", size).c_str(), MemcpyWhole, size);
    benchmark::RegisterBenchmark(Name("limit", "memcpy_records", size).c_str(), MemcpyRecords,
                                 size);
    benchmark::RegisterBenchmark(Name("blit64x64", "BlitImageRect8", size).c_str(), Blit64, size,
                                 false);
    benchmark::RegisterBenchmark(Name("blit64x64_x16aligned", "BlitImageRect8", size).c_str(),
                                 Blit64, size, true);
    benchmark::RegisterBenchmark(Name("limit", "memcpy_rows_blit64x64", size).c_str(),
                                 MemcpyRowsBlit, size, false);
    benchmark::RegisterBenchmark(Name("limit", "memcpy_rows_blit64x64_x16aligned", size).c_str(),
                                 MemcpyRowsBlit, size, true);
    benchmark::RegisterBenchmark(Name("convert24to8", "Convert24To8", size).c_str(), Convert24To8,
                                 size);
    benchmark::RegisterBenchmark(Name("reduce8to4", "ReduceTo4", size).c_str(), Reduce, size, 4);
    benchmark::RegisterBenchmark(Name("reduce8to1", "ReduceTo1", size).c_str(), Reduce, size, 1);
  }
  return true;
}();

}  // namespace
