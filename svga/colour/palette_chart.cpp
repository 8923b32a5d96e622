/*
 * Paints every colour index as a square in a 16 by 16 grid, pixel by pixel through the installed
 * putPixel routine.
 */
#include "svga/colour/palette_chart.h"

#include "svga/core/graphics_state.h"

namespace svga {
namespace {

constexpr int kSquares = 16;
constexpr int kSquarePixels = 16;

}  // namespace

void DrawPaletteChart() {
  PixelRoutine put_pixel = gs.routines.putPixel;
  if (put_pixel == nullptr) return;
  for (int column = 0; column < kSquares; ++column) {
    for (int row = 0; row < kSquares; ++row) {
      // Column 2, row 3 gives colour 35, with its corner at (32, 48).
      int colour = kSquares * column + row;
      int left = kSquarePixels * column;
      int top = kSquarePixels * row;
      for (int y = top; y < top + kSquarePixels; ++y) {
        for (int x = left; x < left + kSquarePixels; ++x) put_pixel(x, y, colour);
      }
    }
  }
}

}  // namespace svga
