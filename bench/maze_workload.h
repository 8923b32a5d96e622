// The "floodfill maze" picture of the shared workload definition: walls (1) on every row
// and column that is a multiple of 8, passages 0, and a depth-first search from cell (0, 0)
// over the (W/8) x (H/8) cells (neighbours tried left, right, up, down; the next cell is
// candidates[next() % count]) that removes the 7-pixel wall between each cell and the one
// it moves to. Used by the flood-fill benchmark and its tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "bench/splitmix64.h"

namespace bench {

inline constexpr uint64_t kMazeSeed = 0x3A2E;

// W x H bytes, rows W bytes apart.
inline std::vector<uint8_t> MazePicture(int32_t width, int32_t height) {
  std::vector<uint8_t> picture(static_cast<size_t>(width) * height, 0);
  const auto at = [&](int32_t x, int32_t y) -> uint8_t& {
    return picture[static_cast<size_t>(y) * width + x];
  };
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      if (x % 8 == 0 || y % 8 == 0) at(x, y) = 1;
  const int32_t cells_x = width / 8, cells_y = height / 8;
  std::vector<uint8_t> visited(static_cast<size_t>(cells_x) * cells_y, 0);
  std::vector<std::pair<int32_t, int32_t>> path{{0, 0}};
  visited[0] = 1;
  SplitMix64 random(kMazeSeed);
  while (!path.empty()) {
    const auto [cx, cy] = path.back();
    std::pair<int32_t, int32_t> candidates[4];
    int32_t count = 0;
    const std::pair<int32_t, int32_t> steps[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& [dx, dy] : steps) {
      const int32_t nx = cx + dx, ny = cy + dy;
      if (nx < 0 || ny < 0 || nx >= cells_x || ny >= cells_y) continue;
      if (visited[static_cast<size_t>(ny) * cells_x + nx] == 0) candidates[count++] = {nx, ny};
    }
    if (count == 0) {
      path.pop_back();
      continue;
    }
    const auto [nx, ny] = candidates[random.next() % static_cast<uint64_t>(count)];
    if (nx != cx) {
      const int32_t wall_x = 8 * std::max(cx, nx);
      for (int32_t y = 8 * cy + 1; y <= 8 * cy + 7; ++y) at(wall_x, y) = 0;
    } else {
      const int32_t wall_y = 8 * std::max(cy, ny);
      for (int32_t x = 8 * cx + 1; x <= 8 * cx + 7; ++x) at(x, wall_y) = 0;
    }
    visited[static_cast<size_t>(ny) * cells_x + nx] = 1;
    path.push_back({nx, ny});
  }
  return picture;
}

}  // namespace bench
