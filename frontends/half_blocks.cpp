#include "frontends/half_blocks.h"

#include <algorithm>
#include <array>
#include <optional>

namespace frontends {
namespace {

using Colour = std::array<uint8_t, 3>;

constexpr std::string_view kUpperHalfBlock = "\xE2\x96\x80";  // U+2580

void AppendColour(std::string& out, int selector, Colour colour) {
  out += std::to_string(selector);
  out += ";2;";
  out += std::to_string(colour[0]);
  out += ';';
  out += std::to_string(colour[1]);
  out += ';';
  out += std::to_string(colour[2]);
}

// Emits only the colours that differ from the cell before, in one SGR sequence.
// A missing lower pixel (odd height, last row) shows the terminal's own background.
void AppendCell(std::string& out, Colour upper, std::optional<Colour> lower,
                std::optional<Colour>& foreground,
                std::optional<std::optional<Colour>>& background) {
  const bool new_foreground = foreground != upper;
  const bool new_background = !background || *background != lower;
  if (new_foreground || new_background) {
    out += "\x1b[";
    if (new_foreground) AppendColour(out, 38, upper);
    if (new_foreground && new_background) out += ';';
    if (new_background) {
      if (lower) {
        AppendColour(out, 48, *lower);
      } else {
        out += "49";
      }
    }
    out += 'm';
    foreground = upper;
    background = lower;
  }
  out += kUpperHalfBlock;
}

}  // namespace

PictureSize FitToTerminal(int width, int height, TerminalSize terminal) {
  if (width <= 0 || height <= 0 || terminal.columns <= 0 || terminal.rows <= 0) return {};
  const long long room_width = terminal.columns;
  const long long room_height = 2LL * terminal.rows;
  if (width <= room_width && height <= room_height) return {width, height};
  // Compare width/room_width with height/room_height without rounding.
  PictureSize size;
  if (width * room_height >= height * room_width) {
    size.width = static_cast<int>(room_width);
    size.height = static_cast<int>(height * room_width / width);
  } else {
    size.height = static_cast<int>(room_height);
    size.width = static_cast<int>(width * room_height / height);
  }
  size.width = std::max(size.width, 1);
  size.height = std::max(size.height, 1);
  return size;
}

vpc::Frame ScaleDown(const vpc::Frame& frame, PictureSize size) {
  vpc::Frame scaled;
  scaled.graphics = frame.graphics;
  if (size.width <= 0 || size.height <= 0 || frame.width <= 0 || frame.height <= 0) return scaled;
  if (size.width == frame.width && size.height == frame.height) return frame;
  scaled.width = size.width;
  scaled.height = size.height;
  scaled.rgb.resize(size_t(size.width) * size.height * 3);
  for (int target_y = 0; target_y < size.height; ++target_y) {
    const int y_begin = int(int64_t(target_y) * frame.height / size.height);
    const int y_end =
        std::max(y_begin + 1, int(int64_t(target_y + 1) * frame.height / size.height));
    for (int target_x = 0; target_x < size.width; ++target_x) {
      const int x_begin = int(int64_t(target_x) * frame.width / size.width);
      const int x_end =
          std::max(x_begin + 1, int(int64_t(target_x + 1) * frame.width / size.width));
      std::array<uint64_t, 3> sum{};
      for (int y = y_begin; y < y_end; ++y) {
        for (int x = x_begin; x < x_end; ++x) {
          const Colour colour = frame.pixel(x, y);
          for (int channel = 0; channel < 3; ++channel) sum[channel] += colour[channel];
        }
      }
      const uint64_t count = uint64_t(y_end - y_begin) * (x_end - x_begin);
      uint8_t* out = &scaled.rgb[(size_t(target_y) * size.width + target_x) * 3];
      for (int channel = 0; channel < 3; ++channel) {
        out[channel] = static_cast<uint8_t>((sum[channel] + count / 2) / count);
      }
    }
  }
  return scaled;
}

std::string EncodeHalfBlocks(const vpc::Frame& frame, TerminalSize terminal) {
  const PictureSize size = FitToTerminal(frame.width, frame.height, terminal);
  const vpc::Frame picture = ScaleDown(frame, size);
  std::string out;
  out.reserve(size_t(picture.width) * ((picture.height + 1) / 2) * 24);
  for (int row = 0; 2 * row < picture.height; ++row) {
    out += "\x1b[" + std::to_string(row + 1) + ";1H";
    std::optional<Colour> foreground;
    std::optional<std::optional<Colour>> background;
    for (int x = 0; x < picture.width; ++x) {
      std::optional<Colour> lower;
      if (2 * row + 1 < picture.height) lower = picture.pixel(x, 2 * row + 1);
      AppendCell(out, picture.pixel(x, 2 * row), lower, foreground, background);
    }
    out += "\x1b[0m\x1b[K";
  }
  out += "\x1b[J";
  return out;
}

}  // namespace frontends
