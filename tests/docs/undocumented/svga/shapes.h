// Reached only through the umbrella's include, so the check follows includes to find it.
#pragma once

namespace svga {

/// Draws a square of side `size` at x, y in colour `colour`.
void DrawSquare(int x, int y, int size, int colour);

int DrawCircle(int x, int y, int radius, int colour);

// A namespace without a comment: doxygen itself would not name its undocumented members.
namespace shading {

/// Shades the square.
void ShadeSquare(int x, int y, int size);

}  // namespace shading
}  // namespace svga
