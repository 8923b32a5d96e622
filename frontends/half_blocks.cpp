/*
 * Turns a frame into one string of escape sequences that paints it with half blocks.
 * EncodeHalfBlocks picks a size with FitToTerminal, shrinks the frame with ScaleDown, then walks
 * the result two pixel rows at a time, AppendCell writing a colour only where it changes. In
 * palette mode each colour passes through Palette256Index on its way out. Nothing is kept between
 * calls, so every string describes a whole picture.
 */
#include "frontends/half_blocks.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace frontends {
namespace {

using Colour = std::array<uint8_t, 3>;

constexpr std::string_view kUpperHalfBlock = "\xE2\x96\x80";  // U+2580

// Writes the parameters only, without the escape or the final 'm', so that two colours can share a
// sequence. Pure red as foreground gives "38;2;255;0;0", or "38;5;196" in the palette.
void AppendColour(std::string& out, int selector, Colour colour, TerminalColours colours) {
  out += std::to_string(selector);
  if (colours == TerminalColours::palette_256) {
    out += ";5;";
    out += std::to_string(Palette256Index(colour[0], colour[1], colour[2]));
    return;
  }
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
                TerminalColours colours, std::optional<Colour>& foreground,
                std::optional<std::optional<Colour>>& background) {
  const bool new_foreground = foreground != upper;
  // The outer optional is empty until a background has been written in this row; an empty inner
  // one stands for the terminal's own background.
  const bool new_background = !background || *background != lower;
  if (new_foreground || new_background) {
    out += "\x1b[";
    if (new_foreground) AppendColour(out, 38, upper, colours);
    if (new_foreground && new_background) out += ';';
    if (new_background) {
      if (lower) {
        AppendColour(out, 48, *lower, colours);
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

// Squared distance over the three channels, at most 3 * 255 * 255 = 195075; it is compared only
// with other squares, so no root is needed.
int Distance(Colour a, Colour b) {
  int sum = 0;
  for (int channel = 0; channel < 3; ++channel) {
    const int difference = int(a[channel]) - int(b[channel]);
    sum += difference * difference;
  }
  return sum;
}

// Colours closer than this to a block's most frequent colour do not stand out of it:
// shading and dithering average, lines and edges keep their colour.
constexpr int kStandsOut = 3 * 48 * 48;

// The colour a target pixel shows for the source block [x_begin, x_end) x [y_begin, y_end).
Colour BlockColour(const vpc::Frame& frame, int x_begin, int x_end, int y_begin, int y_end) {
  // The block's most frequent colour; blocks are a few pixels, so counting by search is
  // cheap.
  std::array<Colour, 64> seen{};
  std::array<int, 64> counts{};
  size_t distinct = 0;
  std::array<uint64_t, 3> sum{};
  for (int y = y_begin; y < y_end; ++y) {
    for (int x = x_begin; x < x_end; ++x) {
      const Colour colour = frame.pixel(x, y);
      for (int channel = 0; channel < 3; ++channel) sum[channel] += colour[channel];
      size_t at = 0;
      while (at < distinct && seen[at] != colour) ++at;
      // Once 64 colours are listed, further new ones go uncounted but still enter the average; a
      // 10 by 10 block can have up to 100.
      if (at == distinct && distinct < seen.size()) seen[distinct++] = colour;
      if (at < distinct) ++counts[at];
    }
  }
  size_t most = 0;
  for (size_t at = 1; at < distinct; ++at) {
    if (counts[at] > counts[most]) most = at;
  }
  // The colour farthest from the most frequent one, when it stands out.
  size_t outlier = most;
  for (size_t at = 0; at < distinct; ++at) {
    if (Distance(seen[at], seen[most]) > Distance(seen[outlier], seen[most])) outlier = at;
  }
  // With nine black pixels and one of (60, 60, 60) the distance is 10800, above the limit of 6912,
  // and the grey wins. With (40, 40, 40) it is 4800, and the block averages to 4.
  if (Distance(seen[outlier], seen[most]) >= kStandsOut) return seen[outlier];
  const uint64_t count = uint64_t(y_end - y_begin) * (x_end - x_begin);
  Colour average{};
  for (int channel = 0; channel < 3; ++channel) {
    // Adding half the count rounds to nearest. The block must hold at least one pixel, or this
    // divides by zero; ScaleDown sees to that.
    average[channel] = static_cast<uint8_t>((sum[channel] + count / 2) / count);
  }
  return average;
}

}  // namespace

TerminalColours DetectTerminalColours(const char* colorterm, const char* term) {
  const std::string_view colours = colorterm ? colorterm : "";
  // COLORTERM must match exactly, while TERM below needs only to contain a marker, as
  // "xterm-direct" does.
  if (colours == "truecolor" || colours == "24bit") return TerminalColours::true_colour;
  const std::string_view name = term ? term : "";
  for (const std::string_view marker : {"truecolor", "24bit", "direct"}) {
    if (name.find(marker) != std::string_view::npos) return TerminalColours::true_colour;
  }
  return TerminalColours::palette_256;
}

int Palette256Index(uint8_t red, uint8_t green, uint8_t blue) {
  // The cube's levels are 0, 95, 135, 175, 215, 255; the greys 8, 18, ..., 238.
  static constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
  const auto nearest_level = [](int value) {
    int best = 0;
    for (int level = 1; level < 6; ++level) {
      // A tie keeps the lower level: 115 lies midway between 95 and 135 and becomes 95.
      if (std::abs(kLevels[level] - value) < std::abs(kLevels[best] - value)) best = level;
    }
    return best;
  };
  const int r = nearest_level(red), g = nearest_level(green), b = nearest_level(blue);
  const Colour cube{uint8_t(kLevels[r]), uint8_t(kLevels[g]), uint8_t(kLevels[b])};
  const int mean = (red + green + blue) / 3;
  // Rounds the mean to the nearest grey: 100 gives step 9, level 98. The clamp holds white at step
  // 23, level 238.
  const int grey_step = std::clamp((mean - 8 + 5) / 10, 0, 23);
  const uint8_t grey_level = static_cast<uint8_t>(8 + 10 * grey_step);
  const Colour colour{red, green, blue};
  // The grey must be strictly closer. (128, 128, 128) matches grey 128 exactly and gives 244,
  // while black stays on the cube at 16.
  if (Distance(colour, Colour{grey_level, grey_level, grey_level}) < Distance(colour, cube)) {
    return 232 + grey_step;
  }
  return 16 + 36 * r + 6 * g + b;
}

PictureSize FitToTerminal(int width, int height, TerminalSize terminal) {
  if (width <= 0 || height <= 0 || terminal.columns <= 0 || terminal.rows <= 0) return {};
  const long long room_width = terminal.columns;
  const long long room_height = 2LL * terminal.rows;
  if (width <= room_width && height <= room_height) return {width, height};
  // Compare width/room_width with height/room_height without rounding.
  PictureSize size;
  // For 640x480 on 80 by 24 cells the room is 80x48; 640 * 48 is less than 480 * 80, so height is
  // the limit and the result is 64x48.
  if (width * room_height >= height * room_width) {
    size.width = static_cast<int>(room_width);
    size.height = static_cast<int>(height * room_width / width);
  } else {
    size.height = static_cast<int>(room_height);
    size.width = static_cast<int>(width * room_height / height);
  }
  // A very flat picture can round down to nothing: 1000x1 in 80 columns gives height 0, raised to
  // 1 here.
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
    // Each block ends where the next begins, so shrinking neither skips nor repeats a source row:
    // 10 rows into 4 give 0-2, 2-5, 5-7 and 7-10, ends excluded. The 64-bit product avoids
    // overflow, and the minimum of one row keeps a block from being empty if the target is larger
    // than the source.
    const int y_begin = int(int64_t(target_y) * frame.height / size.height);
    const int y_end =
        std::max(y_begin + 1, int(int64_t(target_y + 1) * frame.height / size.height));
    for (int target_x = 0; target_x < size.width; ++target_x) {
      const int x_begin = int(int64_t(target_x) * frame.width / size.width);
      const int x_end =
          std::max(x_begin + 1, int(int64_t(target_x + 1) * frame.width / size.width));
      const Colour colour = BlockColour(frame, x_begin, x_end, y_begin, y_end);
      uint8_t* out = &scaled.rgb[(size_t(target_y) * size.width + target_x) * 3];
      for (int channel = 0; channel < 3; ++channel) out[channel] = colour[channel];
    }
  }
  return scaled;
}

std::string EncodeHalfBlocks(const vpc::Frame& frame, TerminalSize terminal,
                             TerminalColours colours) {
  const PictureSize size = FitToTerminal(frame.width, frame.height, terminal);
  const vpc::Frame picture = ScaleDown(frame, size);
  std::string out;
  out.reserve(size_t(picture.width) * ((picture.height + 1) / 2) * 24);
  for (int row = 0; 2 * row < picture.height; ++row) {
    // Each row is placed by absolute position, counted from 1, so no line feed can scroll the
    // screen.
    out += "\x1b[" + std::to_string(row + 1) + ";1H";
    // Forgotten at each row because the reset that ends a row also clears the terminal's colours.
    std::optional<Colour> foreground;
    std::optional<std::optional<Colour>> background;
    for (int x = 0; x < picture.width; ++x) {
      std::optional<Colour> lower;
      if (2 * row + 1 < picture.height) lower = picture.pixel(x, 2 * row + 1);
      AppendCell(out, picture.pixel(x, 2 * row), lower, colours, foreground, background);
    }
    // The reset comes before the erase, as many terminals erase with the current background
    // colour.
    out += "\x1b[0m\x1b[K";
  }
  out += "\x1b[J";
  return out;
}

}  // namespace frontends
