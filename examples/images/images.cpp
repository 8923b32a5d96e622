// images: two images made in memory and drawn into as if each were the screen, then put on
// the screen three ways (repeated as a tile, with a transparent colour, scaled four times),
// and one saved as a .xyb file and loaded back by its name.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "svga/svga.h"
#include "svga/vpc.h"

namespace {

constexpr int kMode640x480 = 0x101;
constexpr int32_t kTileSize = 32;
constexpr int32_t kSpriteSize = 48;
// The sprite's background: putImageTransparent leaves the screen alone where it finds it.
constexpr int32_t kTransparent = 0;

// Every drawing call draws into the image between drawToImage and drawToScreen, clipped
// to it; (0, 0) is its top left pixel.
void DrawTile(svga::ImageRecord* tile) {
  svga::gs.routines.drawToImage(tile);
  svga::ClearView(1);
  svga::DrawRectangle(0, 0, kTileSize - 1, kTileSize - 1, 9, 0);
  svga::DrawLine(4, 4, kTileSize - 5, kTileSize - 5, 14, 0);
  svga::DrawLine(kTileSize - 5, 4, 4, kTileSize - 5, 14, 0);
  svga::gs.routines.drawToScreen();
}

void DrawSprite(svga::ImageRecord* sprite) {
  svga::gs.routines.drawToImage(sprite);
  svga::ClearView(kTransparent);
  svga::FillBox(8, 8, 39, 39, 4);
  svga::DrawEllipse(22, 12, 0, 24, 24, 15);
  svga::DrawRectangle(16, 16, 31, 31, 15, 0);
  svga::gs.routines.drawToScreen();
}

int Images() {
  svga::InitGraphics();
  if (svga::SetS8Mode(kMode640x480, 0) != svga::kSetModeDone) return 1;
  svga::ClearView(0);

  // Listed images of 8 bits per pixel; a null palette name means the current palette.
  if (svga::CreateImage(kTileSize, kTileSize, 8, "tile", nullptr) != svga::kImageDone ||
      svga::CreateImage(kSpriteSize, kSpriteSize, 8, "sprite", nullptr) != svga::kImageDone) {
    return 1;
  }
  svga::ImageRecord* tile = svga::GetImage("tile");
  svga::ImageRecord* sprite = svga::GetImage("sprite");
  DrawTile(tile);
  DrawSprite(sprite);

  // The tile repeated over a rectangle; its pixel (0, 0) lies at the anchor (16, 16), so
  // the rectangle starts half way into a tile.
  const svga::Rect16 wall{0, 0, 319, 239};
  svga::gs.routines.putImage(&wall, tile, 16, 16);

  // The sprite three times over the tiled wall: only its drawn pixels cover it.
  for (int32_t i = 0; i < 3; ++i) {
    const svga::Point at{40 + i * 90, 60 + i * 40};
    const svga::Rect16 place{static_cast<int16_t>(at.x), static_cast<int16_t>(at.y),
                             static_cast<int16_t>(at.x + kSpriteSize - 1),
                             static_cast<int16_t>(at.y + kSpriteSize - 1)};
    svga::gs.routines.putImageTransparent(&place, sprite, &at, kTransparent);
  }

  // The sprite four times its size at (360, 20): steps of a quarter source pixel (16.16)
  // per screen pixel and per screen row, nearest pixel. The blit does not clip, so the
  // destination must lie on the screen.
  svga::ScaleSource scaled;
  scaled.width = kSpriteSize * 4;
  scaled.height = kSpriteSize * 4;
  scaled.pixels = svga::image_header::Pixels(sprite);
  scaled.stride = kSpriteSize;
  svga::gs.routines.stretchImage(0x4000, 0x4000, (20u << 16) | 360u, &scaled);

  // Save the tile as tile.xyb in the temporary directory, forget it, and let GetImage load
  // it again: an unlisted name is looked for as NAME.xyb in the current directory, then in
  // the search directories.
  const char* temporary = std::getenv("TMPDIR");
  const std::string directory = temporary != nullptr ? temporary : "/tmp";
  if (svga::SaveImage("tile", directory.c_str()) != svga::kImageDone) return 1;
  svga::UnloadImage("tile");
  svga::SetSearchDirectory(0, directory.c_str());
  const svga::ImageRecord* loaded = svga::GetImage("tile");
  std::remove((directory + "/tile.xyb").c_str());
  if (loaded == nullptr) return 1;
  // DrawImage places an image of any depth by its top left pixel, clipped to the view.
  for (int32_t i = 0; i < 8; ++i) svga::DrawImage(loaded, 40 + i * 72, 420);

  svga::WaitKey();
  svga::CloseGraphics();
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return svga::RunOnVirtualPc(argc, argv, Images); }
