// shapes: lines, rectangles, filled boxes and a filled polygon, each drawn through the routine
// table of the mode that is set; the last one clipped to a view smaller than the screen.
#include <cstdint>

#include "svga/svga.h"
#include "svga/vpc.h"

namespace {

constexpr int kMode640x480 = 0x101;

int Shapes() {
  svga::InitGraphics();
  if (svga::SetS8Mode(kMode640x480, 0) != svga::kSetModeDone) return 1;
  svga::ClearView(0);

  // A fan of lines from the top left corner, one colour each.
  for (int32_t i = 0; i < 32; ++i) {
    svga::DrawLine(0, 0, 639, i * 15, 32 + i, 0);
  }
  // Nested rectangles, and filled boxes through the routine table's fillRect.
  for (int32_t i = 0; i < 8; ++i) {
    svga::DrawRectangle(340 + i * 8, 40 + i * 8, 620 - i * 8, 220 - i * 8, 40 + i * 4, 0);
  }
  for (int16_t i = 0; i < 6; ++i) {
    const svga::Rect16 box{static_cast<int16_t>(40 + i * 50), 300,
                           static_cast<int16_t>(80 + i * 50), 340};
    svga::gs.routines.fillRect(&box, 1 + i);
  }
  // A polygon: x, y pairs ended by kPolyEnd; DrawPolygon closes it back to the first point.
  const int32_t star[] = {480, 260, 510, 350, 600, 350, 525, 400, 555, 470, 480, 420,
                          405, 470, 435, 400, 360, 350, 450, 350, svga::kPolyEnd};
  svga::DrawPolygon(star, 14, 0);
  // Its inside filled up to the outline's colour.
  svga::gs.routines.floodFillBorder(480, 380, 14, 9);
  // The same star pushed half off a smaller view: only its part inside is drawn.
  svga::PushSetView(0, 250, 319, 479);
  const int32_t moved[] = {260, 260, 290, 350, 380, 350, 305, 400, 335, 470, 260, 420,
                           185, 470, 215, 400, 140, 350, 230, 350, svga::kPolyEnd};
  svga::DrawPolygon(moved, 12, 0);
  svga::PopView();
  svga::WaitKey();
  svga::CloseGraphics();
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return svga::RunOnVirtualPc(argc, argv, Shapes); }
