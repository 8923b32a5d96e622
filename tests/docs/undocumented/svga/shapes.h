// Reached only through the umbrella's include, so the check follows includes to find it.
#pragma once

namespace svga {

/// Draws a square of side `size` at x, y in colour `colour`.
void DrawSquare(int x, int y, int size, int colour);

int DrawCircle(int x, int y, int radius, int colour);

}  // namespace svga
