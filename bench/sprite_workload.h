// The 64x64 "sprite" of the shared workload definition and the 1000 positions of seed
// 0x5B17E at which the blit, masked and sprite workloads put it. Used by the image
// transfer and image copy benchmarks.
#pragma once

#include <cstdint>
#include <vector>

#include "splitmix64.h"
#include "workload_support.h"

namespace bench {

// Pixel (x, y) of the sprite: opaque inside the disc, key colour 0 outside.
inline uint8_t Sprite(int32_t x, int32_t y) {
  const int32_t dx = 2 * x - 63, dy = 2 * y - 63;
  return dx * dx + dy * dy < 64 * 64 ? static_cast<uint8_t>(1 + (7 * x + 13 * y) % 255) : 0;
}

struct Position {
  int32_t x, y;
};

// Always wholly on the screen; `aligned` rounds x down to a multiple of 16.
inline std::vector<Position> SpritePositions(const Size& size, bool aligned) {
  SplitMix64 random(0x5B17E);
  std::vector<Position> positions;
  for (int32_t i = 0; i < 1000; ++i) {
    int32_t x = random.range(0, size.width - 64);
    const int32_t y = random.range(0, size.height - 64);
    if (aligned) x &= ~15;
    positions.push_back({x, y});
  }
  return positions;
}

}  // namespace bench
