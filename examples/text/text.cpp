// text: the fonts that come with the library, found without any set-up, in the colour
// styles of the text operations, and a text entry field shown without waiting for keys.
#include <cstdint>

#include "svga/svga.h"
#include "svga/vpc.h"

namespace {

constexpr int kMode640x480 = 0x101;
constexpr int kWhite = 15;  // colours of the standard VGA palette
constexpr int kYellow = 14;
constexpr int kBlue = 1;
constexpr int kDarkGrey = 8;

int Text() {
  svga::InitGraphics();
  if (svga::SetS8Mode(kMode640x480, 0) != svga::kSetModeDone) return 1;
  svga::ClearView(kBlue);

  // GetFont loads a font by its short name the first time and keeps it listed.
  svga::Font* small = svga::GetFont("vga8");
  svga::Font* shadow = svga::GetFont("shadow16");
  if (small == nullptr || shadow == nullptr || svga::SelectFont("vga16") != 0) return 1;

  // The current font in one colour, then over a filled background.
  svga::DrawTextColour(20, 20, "Fonts made from the console fonts at build time.", kWhite);
  svga::DrawTextColourOpaque(20, 44, " Opaque: the background is filled. ", kYellow, kDarkGrey);
  // Each line returns the x after its last character: text can run on from there.
  const int32_t end = svga::DrawFontTextColour(small, 20, 76, "8x8 and ", kWhite);
  svga::DrawFontTextColour(small, end, 76, "on in yellow.", kYellow);
  // The shadow font draws its two layers in their own colours (dark shadow, white face).
  svga::DrawFontText(shadow, 20, 100, "Two colour layers: a shadow under every glyph.");

  // A pattern image coloured under the glyphs: an 8-bit image of stripes.
  svga::CreateImage(8, 8, 8, "stripes", "DEFAULT");
  svga::ImageRecord* stripes = svga::GetImage("stripes");
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x)
      svga::image_record::Pixels(stripes)[y * 8 + x] = 32 + (x + y) % 8;
  svga::DrawTextPattern(20, 132, "Coloured from a pattern that runs along.", stripes, 0, 0);

  // The entry field in display-only mode: drawn, no key read.
  char name[33] = {};
  svga::EditText(20, 170, 300, 20, kWhite, kDarkGrey, "an entry field", name, 32, -1,
                 svga::kEditDisplayOnly);

  svga::WaitKey();
  svga::CloseGraphics();
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return svga::RunOnVirtualPc(argc, argv, Text); }
