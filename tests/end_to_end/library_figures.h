// The figures of the test program drawn by the library into memory images: what the
// screen must show at the program's key waits.
//
// The library draws into the image as its screen (SetS8Mode's image form), so building a
// figure replaces the library's drawing state. Build figures only while no program runs,
// inside a FigureMachine (the view is updated with interrupts disabled, which takes a
// machine).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "machine/virtual_pc.h"

namespace end_to_end {

// A machine attached to a library reset to its start-up state, for drawing figures.
class FigureMachine {
 public:
  FigureMachine();
  ~FigureMachine();
  FigureMachine(const FigureMachine&) = delete;
  FigureMachine& operator=(const FigureMachine&) = delete;

 private:
  std::unique_ptr<vpc::VirtualPc> pc_;
};

class LibraryImage {
 public:
  // An 8-bit image of width x height, all 0, that the library now draws into.
  LibraryImage(int32_t width, int32_t height);

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  uint8_t at(int32_t x, int32_t y) const { return pixels()[size_t(y) * width_ + x]; }
  // The pixels as consecutive rows, as they lie in video memory when bpr is the width.
  const uint8_t* pixels() const { return block_.data() + kHeaderBytes; }
  size_t size() const { return size_t(width_) * height_; }

 private:
  static constexpr size_t kHeaderBytes = 20;
  int32_t width_;
  int32_t height_;
  std::vector<uint8_t> block_;
};

// ClearView(0), then DrawLine(i * width / 85, 0, (i + 35) * width / 85, height - 1, i) for
// i = 0..49.
LibraryImage LineFan(int32_t width, int32_t height);

// The logical width test's picture over a logical screen of logical_width x
// logical_height: colour 1 everywhere, then the left physical_width columns cleared to 0
// and the rectangles (i, i)-(physical_width - i - 1, logical_height - i - 1) in colour
// i / 2 for even i below logical_height / 2.
LibraryImage NestedRectangles(int32_t logical_width, int32_t logical_height,
                              int32_t physical_width);

}  // namespace end_to_end
