// hello: the smallest svga program. It starts the graphics system, sets 640x480 in 256
// colours, draws a frame with a cross in it, waits for a key and goes back to text mode.
//
//   make run-example NAME=hello                      (in a window or the terminal)
//   ./build/examples/hello --display none --snapshots shots --keys x
#include <cstdio>

#include "svga/svga.h"
#include "svga/vpc.h"

namespace {

constexpr int kMode640x480 = 0x101;  // VESA mode 257
constexpr int kWhite = 15;           // colours of the standard VGA palette
constexpr int kLightBlue = 9;
constexpr int kYellow = 14;

int Hello() {
  svga::InitGraphics();
  if (svga::SetS8Mode(kMode640x480, 0) != svga::kSetModeDone) {
    std::printf("This card cannot show 640x480 in 256 colours.\n");
    return 1;
  }
  svga::ClearView(kLightBlue);
  // Every drawing call is clipped to the view, here the whole screen.
  svga::DrawRectangle(20, 20, 619, 459, kWhite, 0);
  svga::DrawLine(20, 20, 619, 459, kYellow, 0);
  svga::DrawLine(619, 20, 20, 459, kYellow, 0);
  svga::WaitKey();
  svga::CloseGraphics();
  std::printf("Hello from svga.\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return svga::RunOnVirtualPc(argc, argv, Hello); }
