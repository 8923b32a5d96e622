// Picture files made by the tests themselves: PNG through libpng's writer at any colour
// type and bit depth, BMP written byte by byte. A picture is given as samples per pixel
// (one for palette and grey, two with alpha, three or four for colour).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace svga_test {

struct PictureSamples {
  int32_t width = 0;
  int32_t height = 0;
  int32_t channels = 1;
  std::vector<uint32_t> samples;  // row by row, `channels` per pixel
  uint32_t at(int32_t x, int32_t y, int32_t channel) const {
    return samples[(std::size_t(y) * width + x) * channels + channel];
  }
};

// Samples in 0 .. (1 << bits) - 1 following a pattern of the seed.
PictureSamples PatternSamples(int32_t width, int32_t height, int32_t channels, int32_t bits,
                              uint32_t seed);

struct PngColour {
  uint8_t red, green, blue;
};

// A PNG of the colour type (libpng's PNG_COLOR_TYPE_*) and bit depth; `palette` for
// palette images. Empty when libpng refuses.
std::vector<uint8_t> EncodePng(const PictureSamples& picture, int colour_type, int bit_depth,
                               const std::vector<PngColour>& palette, bool interlaced);

// A BMP of 8 bits (indices in samples, `palette` as its colour table) or 24 bits (red,
// green, blue samples), rows padded to 4 bytes, bottom-up unless `top_down`.
std::vector<uint8_t> EncodeBmp(const PictureSamples& picture, int32_t bits,
                               const std::vector<PngColour>& palette, bool top_down);

// The CRC-32 of PNG chunks, for files changed after writing.
uint32_t PngCrc(const uint8_t* bytes, std::size_t count);

}  // namespace svga_test
