// The surfaces the whole-screen drawing tests run on: the card shapes of the drawing tests
// (banked windows of several sizes and granules), a linear framebuffer (one window over all
// of video memory) and a memory image, behind one small interface.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "banking/fake_card.h"
#include "draw/draw_fixture.h"

namespace draw_test {

struct Surface {
  std::string name;
  CardShape card;  // window_bytes 0: a memory image
  int32_t bpr;
};

inline std::vector<Surface> Surfaces() {
  std::vector<Surface> surfaces;
  for (const Screen& screen : Screens()) surfaces.push_back({screen.name, screen.card, screen.bpr});
  surfaces.push_back(
      {"LinearFramebuffer", {512 * 1024, 512 * 1024, 512 * 1024, WindowLayout::single}, 800});
  surfaces.push_back({"MemoryImage", {0, 0, 0, WindowLayout::single}, 640});
  return surfaces;
}

inline std::string SurfaceName(const ::testing::TestParamInfo<Surface>& info) {
  return info.param.name;
}

// A surface installed as the drawing target, first filled with a byte pattern (or zeros).
class SurfaceUnderTest {
 public:
  static constexpr int32_t kImageRows = 300;

  explicit SurfaceUnderTest(const Surface& surface, bool patterned = true) : bpr_(surface.bpr) {
    const auto pattern = [patterned](size_t i) {
      return patterned ? static_cast<uint8_t>(i * 31 >> 3) : uint8_t{0};
    };
    if (surface.card.window_bytes == 0) {
      image_ = std::make_unique<ImageScreen>(surface.bpr, kImageRows);
      for (size_t i = 0; i < image_->pixels.size(); ++i) image_->pixels[i] = pattern(i);
      InstallImage(*image_);
    } else {
      card_ = std::make_unique<FakeCard>(surface.card);
      for (size_t i = 0; i < card_->vram.size(); ++i) card_->vram[i] = pattern(i);
      InstallCard(*card_, surface.bpr);
      card_->Reload();
    }
  }
  std::vector<uint8_t> screen() { return card_ ? card_->Screen() : image_->pixels; }
  // Replaces the whole picture (as many bytes as the surface has).
  void load(const std::vector<uint8_t>& picture) {
    if (card_) {
      card_->Screen();
      std::copy(picture.begin(), picture.end(), card_->vram.begin());
      card_->Reload();
    } else {
      std::copy(picture.begin(), picture.end(), image_->pixels.begin());
    }
  }
  size_t bytes() const { return card_ ? card_->vram.size() : image_->pixels.size(); }
  bool banked() const { return card_ && card_->shape().window_bytes < card_->shape().vram_bytes; }
  bool intact() const { return !card_ || (card_->GuardsIntact() && card_->refused_banks == 0); }

 private:
  int32_t bpr_;
  std::unique_ptr<FakeCard> card_;
  std::unique_ptr<ImageScreen> image_;
};

}  // namespace draw_test
