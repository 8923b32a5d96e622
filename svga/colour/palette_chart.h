// A chart of all 256 colours for looking at a palette on the screen.
#pragma once

namespace svga {

/// Draws 16 x 16 squares of 16 x 16 pixels from the screen's top left corner through the
/// routine table's putPixel (so clipped to the view): the square at (16i, 16j) gets colour
/// 16i + j, each column holding 16 consecutive colours. Nothing without an established
/// mode (no putPixel installed).
void DrawPaletteChart();

}  // namespace svga
