// Interrupt-time drawing against the main program: the pointer moves at every interrupt
// window (every port access) while the program draws lines, rectangles and image copies
// below the cursor's area. The program's picture must come out as it does without the
// mouse: the redraw keeps the banks of the interrupted drawing (index 1), which puts both
// tracked banks back. These primitives move one window at a time, so every window layout
// holds with and without safety banking (safety_banking_test.cpp has the case that needs it).
#include <gtest/gtest.h>

#include "mouse/bank_switch_windows.h"
#include "mouse/mouse_fixture.h"
#include "svga/draw/lines.h"
#include "svga/image/image_list.h"

namespace svga_test {
namespace {

using svga::gs;

// The cursor stays in rows 0-100 (x up to 300); the program draws in rows 120 and below.
constexpr int32_t kCursorRows = 85;
constexpr int32_t kProgramTop = 120;

int deliveries = 0;
int32_t CountingHook(int32_t, int32_t, int32_t, int32_t) {
  ++deliveries;
  return 0;
}

class InterruptDrawingTest : public MouseTest, public testing::WithParamInterface<ScreenCase> {
 protected:
  // Keeps the driver's queue full of small and far moves, so that every window delivers.
  void Feed() {
    if (!with_mouse_) return;
    while (driver().queuedEvents() < 512) {
      ++path_;
      const int32_t x = (path_ * 7) % 300 + ((path_ / 40) % 2) * 3;
      const int32_t y = (path_ * 3) % kCursorRows;
      driver().moveTo(x, y);
    }
    pc_->interruptWindow();
  }

  void Program() {
    // Lines in every direction.
    for (int32_t i = 0; i < 40; ++i) {
      Feed();
      svga::DrawLine(i * 15, kProgramTop, 639 - i * 11, 479 - i * 3, 0x40 + i, 0);
      Feed();
      svga::DrawLine(0, kProgramTop + i * 9, 639, 479 - i * 8, 0x80 + i, 0);
    }
    // Rectangles across bank boundaries.
    for (int32_t i = 0; i < 12; ++i) {
      Feed();
      const svga::Rect16 rect{
          static_cast<int16_t>(i * 40), static_cast<int16_t>(kProgramTop + i * 25),
          static_cast<int16_t>(i * 40 + 90), static_cast<int16_t>(kProgramTop + i * 25 + 60)};
      gs.routines.fillRect(&rect, 0xC0 + i);
    }
    // Image copies: read from one band and write to another (other banks).
    ASSERT_EQ(svga::CreateImage(200, 60, 8, "COPY", ""), 0);
    svga::ImageRecord* copy = svga::GetImage("COPY");
    ASSERT_NE(copy, nullptr);
    for (int32_t i = 0; i < 4; ++i) {
      Feed();
      const svga::Rect16 from{static_cast<int16_t>(i * 100), 140,
                              static_cast<int16_t>(i * 100 + 199), 199};
      gs.routines.getImage(&from, copy, from.x1, from.y1);
      Feed();
      const svga::Rect16 to{static_cast<int16_t>(400 - i * 90), static_cast<int16_t>(300 + i * 40),
                            static_cast<int16_t>(599 - i * 90), static_cast<int16_t>(359 + i * 40)};
      gs.routines.putImage(&to, copy, to.x1, to.y1);
    }
    svga::UnloadImage("COPY");
  }

  Picture RunProgram(const ScreenCase& screen, bool with_mouse) {
    with_mouse_ = with_mouse;
    path_ = 0;
    Start(screen, with_mouse);
    DrawPattern();
    if (with_mouse && (gs.lib_flags & svga::kLibLinearFramebuffer) == 0) {
      BankSwitchWindows::Install(*pc_);
    }
    if (with_mouse) {
      svga::MouseMoveTo(10, 10);
      deliveries = 0;
      gs.mouseEventHook = CountingHook;
      svga::MouseShow();
    }
    Program();
    if (with_mouse) {
      svga::MouseHide();
      gs.mouseEventHook = nullptr;
    }
    return Screen();
  }

  bool with_mouse_ = false;
  int32_t path_ = 0;
};

TEST_P(InterruptDrawingTest, ProgramPictureIsTheSameAsWithoutTheMouse) {
  const Picture without = RunProgram(GetParam(), false);
  const Picture with = RunProgram(GetParam(), true);
  // Between primitives and after every bank switch of the banked layouts.
  EXPECT_GT(deliveries, (gs.lib_flags & svga::kLibLinearFramebuffer) != 0 ? 99 : 250);
  EXPECT_TRUE(with == without) << FirstDifference(with, without, gs.physx);
}

const ScreenCase kBanked[] = {
    {"one_window", "vesa", 0x101, 0},
    {"one_window_4k", "vesa-1window-4k", 0x101, 0},
    {"two_windows", "vesa-2windows", 0x101, 0},
    {"separate_read_write", "vesa-separate-rw", 0x101, 0},
    {"reversed_read_write", "vesa-reversed-rw", 0x101, 0},
    {"read_only_b", "vesa-a-rw-b-ro", 0x101, 0},
    {"separate_read_write_safety", "vesa-separate-rw", 0x101, svga::kLibSafetyBanking},
    {"two_windows_safety", "vesa-2windows", 0x101, svga::kLibSafetyBanking},
    {"framebuffer", "vesa", 0x101, svga::kLibUseLinearFramebuffer},
};

INSTANTIATE_TEST_SUITE_P(Screens, InterruptDrawingTest, testing::ValuesIn(kBanked),
                         [](const auto& screen) { return std::string(screen.param.name); });

}  // namespace
}  // namespace svga_test
