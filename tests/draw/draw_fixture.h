// Shared pieces of the drawing tests: the card shapes every routine is checked on, a flat
// reference raster to compare against, and a seeded generator.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "banking/fake_card.h"
#include "svga/core/geometry.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/svga256.h"

namespace draw_test {

// A card and the row length drawn on it. Rows of 640, 800 and 1000 bytes straddle window
// ends at changing columns; the small windows make every figure cross several. Rows of
// 1024, 2048 and 4096 bytes take the blocked column walk (column_blocks.h), with blocks
// cut short at window ends.
struct Screen {
  std::string name;
  CardShape card;
  int32_t bpr;
};

inline std::vector<Screen> Screens() {
  return {
      {"Single64kWindow64kGranule", {512 * 1024, 65536, 65536, WindowLayout::single}, 640},
      {"Separate64kWindow4kGranule", {512 * 1024, 65536, 4096, WindowLayout::separate}, 800},
      {"Single64kWindow16kGranule", {512 * 1024, 65536, 16384, WindowLayout::single}, 1000},
      {"Separate32kWindow16kGranule", {512 * 1024, 32768, 16384, WindowLayout::separate}, 640},
      {"Single8kWindow4kGranule", {256 * 1024, 8192, 4096, WindowLayout::single}, 1000},
      {"Single64kWindowRows1024", {1024 * 1024, 65536, 65536, WindowLayout::single}, 1024},
      {"Separate32kWindowRows2048", {512 * 1024, 32768, 16384, WindowLayout::separate}, 2048},
      {"Single8kWindowRows4096", {1024 * 1024, 8192, 4096, WindowLayout::single}, 4096},
  };
}

inline std::string ScreenName(const ::testing::TestParamInfo<Screen>& info) {
  return info.param.name;
}

// A card installed as a mode set leaves it, with the routine set in the table.
inline void InstallCard(FakeCard& card, int32_t bpr) {
  card.Install(bpr);
  svga::InstallSvga256Routines();
}

inline void InstallImage(ImageScreen& image) {
  image.Install();
  svga::InstallSvga256Routines();
}

inline void SetViewFields(const svga::Box& view) {
  svga::gs.viewx1 = view.x1;
  svga::gs.viewy1 = view.y1;
  svga::gs.viewx2 = view.x2;
  svga::gs.viewy2 = view.y2;
}

// The plain way to draw into a flat buffer: one byte per pixel, clipped to a view.
class FlatRaster {
 public:
  // `size_bytes`: the whole buffer, when it holds more than the rows (video memory that
  // ends in a partial row).
  FlatRaster(int32_t width, int32_t height, size_t size_bytes = 0)
      : pixels(std::max(size_bytes, static_cast<size_t>(width) * height), 0),
        width_(width),
        height_(height) {
    view_ = {0, 0, width - 1, height - 1};
  }

  std::vector<uint8_t> pixels;

  void setView(const svga::Box& view) { view_ = view; }

  void put(int32_t x, int32_t y, uint8_t colour) {
    if (x < view_.x1 || x > view_.x2 || y < view_.y1 || y > view_.y2) return;
    pixels[static_cast<size_t>(y) * width_ + x] = colour;
  }
  void exclusiveOr(int32_t x, int32_t y, uint8_t colour) {
    if (x < view_.x1 || x > view_.x2 || y < view_.y1 || y > view_.y2) return;
    pixels[static_cast<size_t>(y) * width_ + x] ^= colour;
  }
  void horizontal(int32_t x1, int32_t y, int32_t x2, uint8_t colour) {
    for (int32_t x = std::min(x1, x2); x <= std::max(x1, x2); ++x) put(x, y, colour);
  }
  void vertical(int32_t x, int32_t y1, int32_t y2, uint8_t colour, bool exclusive_or = false) {
    for (int32_t y = std::min(y1, y2); y <= std::max(y1, y2); ++y) {
      if (exclusive_or) {
        exclusiveOr(x, y, colour);
      } else {
        put(x, y, colour);
      }
    }
  }
  void rectangle(const svga::Rect16& r, uint8_t colour) {
    for (int32_t y = r.y1; y <= r.y2; ++y) {
      for (int32_t x = r.x1; x <= r.x2; ++x) put(x, y, colour);
    }
  }
  uint8_t at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width_ + x]; }

 private:
  int32_t width_;
  int32_t height_;
  svga::Box view_;
};

// Equality of two pictures, reporting where they first differ instead of their bytes.
inline ::testing::AssertionResult SamePicture(const std::vector<uint8_t>& actual,
                                              const std::vector<uint8_t>& expected, int32_t bpr) {
  if (actual.size() != expected.size()) {
    return ::testing::AssertionFailure() << "sizes " << actual.size() << " and " << expected.size();
  }
  size_t differing = 0, first = 0;
  for (size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] == expected[i]) continue;
    if (differing++ == 0) first = i;
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << differing << " bytes differ; first at offset " << first << " (x " << first % bpr
         << ", y " << first / bpr << "): " << int{actual[first]} << " instead of "
         << int{expected[first]};
}

class Random {
 public:
  explicit Random(uint32_t seed) : engine_(seed) {}
  int32_t range(int32_t low, int32_t high) {  // inclusive
    return std::uniform_int_distribution<int32_t>(low, high)(engine_);
  }
  // A view inside width x height: sometimes the whole screen, sometimes one row or column.
  svga::Box view(int32_t width, int32_t height) {
    const int32_t kind = range(0, 9);
    if (kind == 0) return {0, 0, width - 1, height - 1};
    svga::Box box;
    box.x1 = range(0, width - 1);
    box.x2 = kind == 1 ? box.x1 : range(box.x1, width - 1);
    box.y1 = range(0, height - 1);
    box.y2 = kind == 2 ? box.y1 : range(box.y1, height - 1);
    return box;
  }

 private:
  std::mt19937 engine_;
};

}  // namespace draw_test
