// What the renderer produces and the frontends consume.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vpc {

// A picture of the screen: 8-bit red, green and blue per pixel, rows top to bottom.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3 bytes
  bool graphics = false;     // false: a text mode is on (the picture is its text screen)

  std::array<uint8_t, 3> pixel(int x, int y) const {
    const size_t at = (size_t(y) * width + x) * 3;
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
  }
};

}  // namespace vpc
