// Every card of the catalogue with a VESA BIOS, every 8-bit mode it offers, through its
// windows (real-mode or protected-mode bank calls, as SetS8Mode chooses) and through the
// linear framebuffer where it has one: a figure drawn through the library onto the screen
// equals, pixel for pixel, the same figure drawn into a memory image.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/set_mode_fixture.h"
#include "machine/cards/catalogue.h"
#include "machine/memory/address_space.h"
#include "machine/memory/video_memory.h"
#include "svga/core/flags.h"
#include "svga/modes/library_state.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/lines.h"
#include "svga/modes/init_graphics.h"
#include "svga/modes/set_s8_mode.h"
#include "svga/targets/image_target.h"
#include "svga/view/view.h"

namespace svga_test {
namespace {

using svga::gs;

enum class Access { windows, linear_framebuffer };

// A cleared view, lines in every octant, rectangles, filled boxes crossing bank ends and
// single pixels.
void DrawFigure() {
  const int32_t w = gs.physx;
  const int32_t h = gs.physy;
  svga::ClearView(0);  // the mode set may keep what text mode left in video memory
  for (int32_t i = 0; i < 16; ++i) {
    svga::DrawLine(w / 2, h / 2, (i * w) / 15, i % 2 == 0 ? 0 : h - 1, 16 + i, 0);
    svga::DrawLine(w / 2, h / 2, i % 2 == 0 ? 0 : w - 1, (i * h) / 15, 32 + i, 0);
  }
  for (int32_t i = 0; i < 12; ++i)
    svga::DrawRectangle(i * 7, i * 5, w - 1 - i * 9, h - 1 - i * 3, 64 + i, 0);
  svga::FillBox(w / 5, h / 3, (4 * w) / 5, h / 3 + 40, 100);
  svga::FillBox(w - 70, 10, w + 30, h / 2, 101);  // clipped at the right edge
  for (int32_t y = 0; y < h; y += 7) gs.routines.putPixel((y * 13) % w, y, 200 + (y & 31));
}

std::vector<uint8_t> DrawIntoImage() {
  const int32_t w = gs.physx;
  const int32_t h = gs.physy;
  std::vector<uint8_t> block(svga::image_header::kHeaderBytes + size_t(w) * size_t(h), 0);
  auto* image = reinterpret_cast<svga::ImageRecord*>(block.data());
  svga::image_header::Write(image, w, h, 8);
  EXPECT_EQ(gs.routines.drawToImage(image), svga::kTargetDone);
  DrawFigure();
  EXPECT_EQ(gs.routines.drawToScreen(), svga::kTargetDone);
  return std::vector<uint8_t>(block.begin() + svga::image_header::kHeaderBytes, block.end());
}

class EveryCardTest : public testing::TestWithParam<std::string> {
 protected:
  void TearDown() override {
    svga::ResetLibraryState();
    svga::AttachMachine(nullptr);
  }

  // Sets up a fresh machine; false when the card answers no VESA at all.
  bool Start(uint32_t flags) {
    svga::ResetLibraryState();
    std::string error;
    vpc::MachineConfig config;
    config.card = GetParam();
    pc_ = vpc::VirtualPc::Create(config, error);
    EXPECT_NE(pc_, nullptr) << error;
    if (pc_ == nullptr) return false;
    svga::AttachMachine(pc_.get());
    gs.lib_flags |= svga::kLibSkipBenchmark | flags;
    return svga::InitGraphics() == svga::kInitDone && (gs.card_flags & svga::kCardVesa) != 0;
  }

  // Draws on every 8-bit mode the card sets; returns how many modes were drawn.
  int DrawOnEveryMode(Access access) {
    int drawn = 0;
    for (int32_t mode = 0x100; mode <= 0x107; ++mode) {
      const uint32_t flags =
          access == Access::linear_framebuffer ? svga::kLibUseLinearFramebuffer : 0;
      if (!Start(flags)) return drawn;
      if (svga::SetS8Mode(mode, 0) != svga::kSetModeDone) continue;
      if (access == Access::linear_framebuffer && (gs.lib_flags & svga::kLibLinearFramebuffer) == 0)
        continue;
      SCOPED_TRACE(testing::Message() << GetParam() << " mode " << std::hex << mode);
      DrawFigure();
      const std::vector<uint8_t> expected = DrawIntoImage();
      pc_->memory().synchronize();
      const auto& vram = static_cast<const vpc::VideoMemory&>(pc_->memory().videoMemory());
      for (int32_t y = 0; y < gs.physy; ++y) {
        for (int32_t x = 0; x < gs.physx; ++x) {
          const uint8_t screen = vram.data()[size_t(y) * size_t(gs.bpr) + size_t(x)];
          if (screen != expected[size_t(y) * size_t(gs.physx) + size_t(x)]) {
            ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(screen)
                          << ", the image has "
                          << int(expected[size_t(y) * size_t(gs.physx) + size_t(x)]);
            return drawn;
          }
        }
      }
      ++drawn;
    }
    return drawn;
  }

  TempDirectory directory_;
  std::unique_ptr<vpc::VirtualPc> pc_;
};

TEST_P(EveryCardTest, ScreenEqualsTheMemoryImageOnEveryMode) {
  const int windows = DrawOnEveryMode(Access::windows);
  const int framebuffer = DrawOnEveryMode(Access::linear_framebuffer);
  // A card with a VESA BIOS offers at least 640x480 in 256 colours through its windows.
  if (Start(0)) {
    EXPECT_GE(windows, 1) << GetParam();
  } else {
    EXPECT_EQ(windows, 0);
  }
  const vpc::CardEntry* entry = vpc::FindCard(GetParam());
  ASSERT_NE(entry, nullptr);
  if (entry->create(entry->default_vram_kb)->linearFramebufferBase() != 0) {
    EXPECT_GE(framebuffer, 1);
  }
}

std::vector<std::string> CardNames() {
  std::vector<std::string> names;
  for (const vpc::CardEntry& entry : vpc::CardCatalogue()) names.emplace_back(entry.name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryCardTest, testing::ValuesIn(CardNames()),
                         [](const testing::TestParamInfo<std::string>& case_info) {
                           std::string name = case_info.param;
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace svga_test
