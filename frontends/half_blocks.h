// A frame as text: each character cell shows two pixels with the upper half block "▀",
// its foreground the upper pixel and its background the lower one, in 24-bit colour
// (SGR 38;2 and 48;2). The picture is scaled down to fit the terminal, never up.
#pragma once

#include <string>

#include "machine/render/frame.h"

namespace frontends {

struct TerminalSize {
  int columns = 80;
  int rows = 24;
};

struct PictureSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

// The largest size with the frame's proportions that fits `terminal` at two pixels per
// cell, and not larger than the frame.
PictureSize FitToTerminal(int width, int height, TerminalSize terminal);

// Scales down by averaging the source pixels each target pixel covers.
vpc::Frame ScaleDown(const vpc::Frame& frame, PictureSize size);

// The escape sequence that draws `frame` from the top left of the screen and clears what
// lies right of and below the picture.
std::string EncodeHalfBlocks(const vpc::Frame& frame, TerminalSize terminal);

}  // namespace frontends
