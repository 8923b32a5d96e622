// A virtual PC with a card and a mode set, the cursor enabled over the machine's mouse
// driver, and the screen read back from video memory.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/temp_directory.h"
#include "machine/input/mouse_driver.h"
#include "machine/memory/address_space.h"
#include "machine/memory/video_memory.h"
#include "machine/virtual_pc.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/core/image_record.h"
#include "svga/modes/close_graphics.h"
#include "svga/modes/init_graphics.h"
#include "svga/modes/library_state.h"
#include "svga/modes/set_s8_mode.h"
#include "svga/mouse/mouse_cursor.h"
#include "svga/mouse/mouse_redraw.h"
#include "svga/platform/machine.h"

namespace svga_test {

struct ScreenCase {
  const char* name;
  const char* card;
  int32_t mode;
  uint32_t lib_flags;  // kLibSafetyBanking, kLibUseLinearFramebuffer
};

using Picture = std::vector<uint8_t>;

class MouseTest : public testing::Test {
 protected:
  void TearDown() override {
    svga::ResetLibraryState();
    svga::AttachMachine(nullptr);
  }

  // The machine, InitGraphics, SetS8Mode and (when asked) MouseInit.
  void Start(const ScreenCase& screen, bool with_mouse = true) {
    svga::ResetLibraryState();
    std::string error;
    vpc::MachineConfig config;
    config.card = screen.card;
    pc_ = vpc::VirtualPc::Create(config, error);
    ASSERT_NE(pc_, nullptr) << error;
    svga::AttachMachine(pc_.get());
    svga::gs.lib_flags |= svga::kLibSkipBenchmark | screen.lib_flags;
    ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
    ASSERT_EQ(svga::SetS8Mode(screen.mode, 0), svga::kSetModeDone);
    if (with_mouse) {
      ASSERT_EQ(svga::MouseInit(), svga::kMouseDone);
    }
  }

  vpc::MouseDriver& driver() { return pc_->mouseDriver(); }

  // A pointer move as the frontend gives it, delivered at the next interrupt window.
  void PointerTo(int32_t x, int32_t y) {
    driver().moveTo(x, y);
    pc_->interruptWindow();
  }

  // The visible screen, physx x physy bytes, from video memory.
  Picture Screen() {
    pc_->memory().synchronize();
    const uint8_t* memory =
        static_cast<const vpc::VideoMemory&>(pc_->memory().videoMemory()).data();
    Picture picture;
    picture.reserve(size_t(svga::gs.physx) * size_t(svga::gs.physy));
    for (int32_t y = 0; y < svga::gs.physy; ++y) {
      const uint8_t* row = memory + size_t(y) * size_t(svga::gs.bpr);
      picture.insert(picture.end(), row, row + svga::gs.physx);
    }
    return picture;
  }

  // `picture` with the cursor image drawn with its hot spot at (x, y), transparent pixels
  // (the key) left, clipped to the screen.
  static Picture WithCursor(Picture picture, int32_t x, int32_t y) {
    namespace ir = svga::image_record;
    const svga::ImageRecord* image = svga::gs.mouse_image;
    const int32_t w = ir::WidthMinusOne(image) + 1, h = ir::HeightMinusOne(image) + 1;
    const uint8_t* pixels = ir::Bytes(image) + ir::kHeaderBytes;
    for (int32_t row = 0; row < h; ++row) {
      for (int32_t column = 0; column < w; ++column) {
        const int32_t sx = x - svga::gs.mouse_hot_x + column;
        const int32_t sy = y - svga::gs.mouse_hot_y + row;
        if (sx < 0 || sy < 0 || sx >= svga::gs.physx || sy >= svga::gs.physy) continue;
        const uint8_t value = pixels[row * w + column];
        if (svga::gs.mouse_key != -1 && value == (svga::gs.mouse_key & 0xFF)) continue;
        picture[size_t(sy) * size_t(svga::gs.physx) + size_t(sx)] = value;
      }
    }
    return picture;
  }

  // A pattern over the whole screen, different in every 16 x 16 block and row.
  static void DrawPattern() {
    for (int32_t y = 0; y < svga::gs.physy; ++y) {
      for (int32_t x = 0; x < svga::gs.physx; ++x) {
        svga::gs.routines.putPixel(x, y, static_cast<uint8_t>(x * 7 + y * 3 + (x >> 4) + 1));
      }
    }
  }

  TempDirectory directory_;
  std::unique_ptr<vpc::VirtualPc> pc_;
};

// Where two pictures first differ, for a readable failure.
inline std::string FirstDifference(const Picture& a, const Picture& b, int32_t width) {
  if (a.size() != b.size()) return "sizes differ";
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) {
      return "first difference at (" + std::to_string(int64_t(i) % width) + ", " +
             std::to_string(int64_t(i) / width) + "): " + std::to_string(a[i]) + " vs " +
             std::to_string(b[i]);
    }
  }
  return "";
}

}  // namespace svga_test
