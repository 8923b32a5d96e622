// A frame as text: each character cell shows two pixels with the upper half block "▀",
// its foreground the upper pixel and its background the lower one, in 24-bit colour
// (SGR 38;2 and 48;2) where the terminal has it and in the 256-colour palette's cube and
// greys (SGR 38;5 and 48;5) where it does not. The picture is scaled down to fit the
// terminal, never up.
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

// Scales down. Each target pixel shows the colour that stands out of the block it covers
// when one does (a one-pixel line crossing the block, in whatever colour, so thin lines
// stay visible), and the block's average where nothing does.
vpc::Frame ScaleDown(const vpc::Frame& frame, PictureSize size);

enum class TerminalColours { true_colour, palette_256 };

// From COLORTERM and TERM (either may be null): true colour when COLORTERM says
// "truecolor" or "24bit" or TERM names a direct-colour or true-colour terminal; the
// 256-colour palette otherwise.
TerminalColours DetectTerminalColours(const char* colorterm, const char* term);

// The 256-colour palette index nearest to a colour: from the 6x6x6 cube (16-231) or the
// 24 greys (232-255), whichever is closer.
int Palette256Index(uint8_t red, uint8_t green, uint8_t blue);

// The escape sequence that draws `frame` from the top left of the screen and clears what
// lies right of and below the picture.
std::string EncodeHalfBlocks(const vpc::Frame& frame, TerminalSize terminal,
                             TerminalColours colours = TerminalColours::true_colour);

}  // namespace frontends
