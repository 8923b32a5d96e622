#include "svga/draw/scaled_blit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "svga/banking/bank_tracking.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/copy_run.h"
#include "svga/draw/pixel_address.h"
#include "svga/draw/span_fill.h"

namespace svga::svga256 {
namespace {

constexpr uint32_t kFractionMask = 0xFFFF;

// A source position: the 16.16 x of a row (integer part in the high bits, so the carry out
// of the fraction is one addition) and the row's start.
const uint8_t* RowBelow(const uint8_t* row, int32_t stride, uint64_t rows) {
  return row + static_cast<int64_t>(stride) * static_cast<int64_t>(rows);
}

using copy_detail::Group16;

// Nearest-pixel runs at the three ratios that reduce to whole bytes, 16 source or output
// bytes at a time; every other ratio (and each tail) goes pixel by pixel. Each form reads
// only source bytes the pixel loop would read: the halving form stops while the byte after
// a block is still sampled later.
[[gnu::always_inline]] inline uint64_t NearestRun(uint8_t* out, int32_t count, const uint8_t* row,
                                                  uint64_t source_x, uint32_t x_step) {
  int32_t i = 0;
  if (x_step == 0x10000) {
    CopyBytes(out, row + (source_x >> 16), static_cast<size_t>(count));
    return source_x + uint64_t{x_step} * static_cast<uint32_t>(count);
  }
  if (x_step == 0x8000 && (source_x & 0xFFFF) < 0x8000) {
    // Each source byte twice.
    for (; i + 32 <= count; i += 32, source_x += uint64_t{16} << 16) {
      Group16 from;
      std::memcpy(&from, row + (source_x >> 16), 16);
      // __builtin_shufflevector: GCC (12 on) and clang both have it, so `make fuzz` builds.
      const Group16 low =
          __builtin_shufflevector(from, from, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7);
      const Group16 high = __builtin_shufflevector(from, from, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12,
                                                   13, 13, 14, 14, 15, 15);
      std::memcpy(out + i, &low, 16);
      std::memcpy(out + i + 16, &high, 16);
    }
  } else if (x_step == 0x20000) {
    // Every other source byte.
    for (; i + 17 <= count; i += 16, source_x += uint64_t{32} << 16) {
      Group16 first;
      Group16 second;
      std::memcpy(&first, row + (source_x >> 16), 16);
      std::memcpy(&second, row + (source_x >> 16) + 16, 16);
      const Group16 even = __builtin_shufflevector(first, second, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18,
                                                   20, 22, 24, 26, 28, 30);
      std::memcpy(out + i, &even, 16);
    }
  }
  for (; i < count; ++i, source_x += x_step) out[i] = row[source_x >> 16];
  return source_x;
}

struct Nearest {
  const uint8_t* row = nullptr;
  void beginRow(const ScaleSource&, const uint8_t* row_start, uint32_t) { row = row_start; }
  uint8_t operator()(uint64_t x) const { return row[x >> 16]; }
  static constexpr bool kWholeRuns = true;
  uint64_t run(uint8_t* out, int32_t count, uint64_t source_x, uint32_t x_step) const {
    return NearestRun(out, count, row, source_x, x_step);
  }
};

// s1 at the position, s2 a quarter step further in x and y.
struct TwoSamples {
  uint32_t quarter_x = 0;
  uint32_t quarter_y = 0;
  const uint8_t* first = nullptr;
  const uint8_t* second = nullptr;
  const uint8_t* blend = nullptr;
  const uint32_t* weight = nullptr;

  TwoSamples(const ScaleSource& source, uint32_t x_step, uint32_t y_step)
      : quarter_x(x_step >> 2),
        quarter_y(y_step >> 2),
        blend(source.blend_table),
        weight(source.weight_table) {}
  void beginRow(const ScaleSource& source, const uint8_t* row_start, uint32_t y_fraction) {
    first = row_start;
    second = RowBelow(row_start, source.stride, (uint64_t{y_fraction} + quarter_y) >> 16);
  }
  uint8_t operator()(uint64_t x) const {
    return blend[weight[first[x >> 16]] + weight[second[(x + quarter_x) >> 16]]];
  }
};

// s1 at a base moved by the integer parts of a quarter step; s2, s3 and s4 at 1/8, 3/8 and
// 1/2 of a step in x and 3/8, 1/8 and 1/2 in y from it (the steps (1/8, 3/8), (1/4, -1/4),
// (1/8, 3/8) one after the other). The y offsets are fixed per row.
struct FourSamples {
  uint64_t x2, x3, x4;
  uint32_t y2, y3, y4;
  uint64_t base_x;
  uint64_t base_rows;
  const uint8_t* rows[4] = {};
  const uint8_t* blend = nullptr;
  const uint32_t* weight = nullptr;

  FourSamples(const ScaleSource& source, uint32_t x_step, uint32_t y_step)
      : blend(source.blend_table), weight(source.weight_table) {
    const uint64_t eighth_x = x_step >> 3;
    x2 = eighth_x;
    x3 = x2 + (x_step >> 2);
    x4 = x3 + eighth_x;
    const uint32_t three_eighths_y = static_cast<uint32_t>((uint64_t{y_step} * 3) >> 3);
    y2 = three_eighths_y;
    y3 = y2 - (y_step >> 2);
    y4 = y3 + three_eighths_y;
    base_x = uint64_t{(x_step >> 2) >> 16} << 16;
    base_rows = (y_step >> 2) >> 16;
  }
  void beginRow(const ScaleSource& source, const uint8_t* row_start, uint32_t y_fraction) {
    const uint8_t* base = RowBelow(row_start, source.stride, base_rows);
    rows[0] = base;
    rows[1] = RowBelow(base, source.stride, (uint64_t{y_fraction} + y2) >> 16);
    rows[2] = RowBelow(base, source.stride, (uint64_t{y_fraction} + y3) >> 16);
    rows[3] = RowBelow(base, source.stride, (uint64_t{y_fraction} + y4) >> 16);
  }
  uint8_t operator()(uint64_t x) const {
    x += base_x;
    const uint32_t pair1 = weight[rows[0][x >> 16]] + weight[rows[1][(x + x2) >> 16]];
    const uint32_t pair2 = weight[rows[2][(x + x3) >> 16]] + weight[rows[3][(x + x4) >> 16]];
    return blend[((pair1 & kFourSampleMask) + (pair2 & kFourSampleMask)) >> 2];
  }
};

template <class Sampler>
[[gnu::always_inline]] inline void Stretch(uint32_t x_step, uint32_t y_step, uint32_t position,
                                           const ScaleSource& source, Sampler sampler) {
  if (source.width <= 0 || source.height <= 0 || source.pixels == nullptr) return;
  const int32_t x = static_cast<int32_t>(position & 0xFFFF);
  const int32_t y = static_cast<int16_t>(static_cast<uint16_t>(position >> 16));
  const int32_t offset = PixelOffset(x, y);
  if (!WriteWindowHolds(offset)) mapWriteAddr(offset);
  if (!WriteWindowHolds(offset)) return;
  uint8_t* const window = gs.w_window;
  int32_t row_at = offset - gs.w_win_start;
  const uint8_t* row_start = source.pixels;
  uint32_t y_fraction = source.y_fraction & kFractionMask;
  for (int32_t row = 0; row < source.height; ++row) {
    while (row_at >= gs.bank_size) {
      if (WindowsFixed()) return;
      nextWriteWindow();
      row_at -= gs.bank_size;
    }
    sampler.beginRow(source, row_start, y_fraction);
    uint64_t source_x = source.x_fraction & kFractionMask;
    int32_t at = row_at;
    int32_t left = source.width;
    for (;;) {
      const int32_t piece = std::min(left, gs.bank_size - at);
      uint8_t* out = window + at;
      if constexpr (requires { Sampler::kWholeRuns; }) {
        source_x = sampler.run(out, piece, source_x, x_step);
      } else {
        for (int32_t i = 0; i < piece; ++i, source_x += x_step) out[i] = sampler(source_x);
      }
      left -= piece;
      if (left == 0) break;
      if (WindowsFixed()) return;
      nextWriteWindow();
      at = 0;
      row_at -= gs.bank_size;
    }
    row_at += gs.bpr;
    const uint64_t advanced = uint64_t{y_fraction} + y_step;
    row_start = RowBelow(row_start, source.stride, advanced >> 16);
    y_fraction = static_cast<uint32_t>(advanced & kFractionMask);
  }
}

}  // namespace

SVGA_SPAN_CLONES
void stretchImage(uint32_t x_step, uint32_t y_step, uint32_t position, const ScaleSource* source) {
  if (source == nullptr) return;
  Stretch(x_step, y_step, position, *source, Nearest{});
}

void stretchImage2(uint32_t x_step, uint32_t y_step, uint32_t position, const ScaleSource* source) {
  if (source == nullptr || source->blend_table == nullptr || source->weight_table == nullptr) {
    return;
  }
  Stretch(x_step, y_step, position, *source, TwoSamples(*source, x_step, y_step));
}

void stretchImage4(uint32_t x_step, uint32_t y_step, uint32_t position, const ScaleSource* source) {
  if (source == nullptr || source->blend_table == nullptr || source->weight_table == nullptr) {
    return;
  }
  Stretch(x_step, y_step, position, *source, FourSamples(*source, x_step, y_step));
}

}  // namespace svga::svga256
