// palette: the 256 colours of the standard palette as a chart, then the same chart faded
// half way to black by reprogramming the DAC; the pixels never change.
#include "svga/svga.h"
#include "svga/vpc.h"

namespace {

constexpr int kMode640x480 = 0x101;

int PaletteFade() {
  svga::InitGraphics();
  if (svga::SetS8Mode(kMode640x480, 0) != svga::kSetModeDone) return 1;
  svga::ClearView(0);
  svga::DrawPaletteChart();
  svga::WaitKey();

  // The mode set made "PC_STD" the current palette; a null palette stands for black.
  const svga::Palette* standard = svga::GetPalette(svga::kStandardColormapName);
  svga::FadePalette(standard, nullptr, svga::kFadeLevelFull / 2);
  svga::WaitKey();

  svga::LoadDacPalette(standard);
  svga::CloseGraphics();
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return svga::RunOnVirtualPc(argc, argv, PaletteFade); }
