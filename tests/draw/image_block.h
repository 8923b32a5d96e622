// 8-bit image records for the transfer tests: a heap block with the header, the pixels, the
// trailing byte and guard bytes behind, so a routine that writes past the record is caught.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "svga/core/image_record.h"

namespace draw_test {

class ImageBlock {
 public:
  static constexpr int32_t kGuardBytes = 64;
  static constexpr uint8_t kGuardValue = 0x5A;

  ImageBlock(int32_t width, int32_t height, int32_t depth = 8)
      : bytes_(20 + static_cast<size_t>(width) * height + 1 + kGuardBytes, kGuardValue),
        width_(width),
        height_(height) {
    std::fill_n(bytes_.begin(), 20 + static_cast<size_t>(width) * height + 1, 0);
    auto* image = record();
    svga::image_record::PutWord(image, 0, width - 1);
    svga::image_record::PutWord(image, 2, height - 1);
    svga::image_record::PutWord(image, 4, depth);
  }

  svga::ImageRecord* record() { return reinterpret_cast<svga::ImageRecord*>(bytes_.data()); }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  uint8_t& at(int32_t x, int32_t y) { return bytes_[20 + static_cast<size_t>(y) * width_ + x]; }
  uint8_t at(int32_t x, int32_t y) const {
    return bytes_[20 + static_cast<size_t>(y) * width_ + x];
  }
  void fill(const std::function<uint8_t(int32_t, int32_t)>& colour) {
    for (int32_t y = 0; y < height_; ++y)
      for (int32_t x = 0; x < width_; ++x) at(x, y) = colour(x, y);
  }
  // The trailing byte and the guard behind the record are as they were made.
  bool tailIntact() const {
    const size_t end = 20 + static_cast<size_t>(width_) * height_;
    return bytes_[end] == 0 && std::all_of(bytes_.begin() + end + 1, bytes_.end(),
                                           [](uint8_t b) { return b == kGuardValue; });
  }

 private:
  std::vector<uint8_t> bytes_;
  int32_t width_;
  int32_t height_;
};

// The non-negative remainder of a 16-bit difference, the tile rule.
inline int32_t TileIndex(int32_t position, int32_t anchor, int32_t period) {
  const int32_t difference = static_cast<int16_t>(static_cast<uint16_t>(position - anchor));
  return ((difference % period) + period) % period;
}

}  // namespace draw_test
