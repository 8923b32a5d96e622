// The cursor leaves no trace: after any sequence of pointer moves, hides, shows and hot
// spot changes the screen is the picture without the cursor plus the cursor where it is
// now (or none while hidden), on banked cards with one and two windows, with and without
// safety banking, through the linear framebuffer and in mode 13h.
#include <gtest/gtest.h>

#include "mouse/mouse_fixture.h"

namespace svga_test {
namespace {

using svga::gs;

const ScreenCase kScreens[] = {
    {"mode13h", "vga", svga::kModeMcga, 0},
    {"one_window", "vesa", 0x101, 0},
    {"one_window_4k", "vesa-1window-4k", 0x101, 0},
    {"two_windows", "vesa-2windows", 0x101, 0},
    {"separate_read_write", "vesa-separate-rw", 0x101, 0},
    {"one_window_safety", "vesa", 0x101, svga::kLibSafetyBanking},
    {"separate_read_write_safety", "vesa-separate-rw", 0x101, svga::kLibSafetyBanking},
    {"two_windows_safety", "vesa-2windows", 0x101, svga::kLibSafetyBanking},
    {"framebuffer", "vesa", 0x101, svga::kLibUseLinearFramebuffer},
};

// One step of a script: a pointer move through the driver, an operation of the library.
enum class Op { pointer, move_to, show, hide, hot_spot, force_hide, force_show };
struct Step {
  Op op;
  int32_t x = 0, y = 0;
};

// Small moves (the strips), far moves, moves by exactly the cursor's width_m1, the edges
// and corners, hidden moves, hot spots, nested hides.
const Step kScript[] = {
    {Op::show},
    {Op::pointer, 100, 100},
    {Op::pointer, 103, 101},
    {Op::pointer, 101, 104},
    {Op::pointer, 98, 97},
    {Op::pointer, 113, 97},
    {Op::pointer, 113, 112},
    {Op::pointer, 300, 50},
    {Op::pointer, 0, 0},
    {Op::pointer, 2, 0},
    {Op::hide},
    {Op::pointer, 400, 300},
    {Op::show},
    {Op::pointer, 639, 479},
    {Op::pointer, 636, 477},
    {Op::pointer, 639, 0},
    {Op::pointer, 0, 479},
    {Op::hot_spot, 8, 8},
    {Op::pointer, 4, 4},
    {Op::pointer, 9, 3},
    {Op::move_to, 630, 200},
    {Op::hide},
    {Op::hide},
    {Op::show},
    {Op::pointer, 250, 250},
    {Op::show},
    {Op::pointer, 255, 246},
    {Op::force_hide},
    {Op::pointer, 20, 20},
    {Op::force_show},
    {Op::pointer, 25, 26},
    {Op::move_to, -1, -1},
    {Op::hot_spot, 0, 0},
    {Op::pointer, 150, 160},
    {Op::pointer, 151, 160},
};

class CursorTraceTest : public MouseTest, public testing::WithParamInterface<ScreenCase> {
 protected:
  void Run(const Step& step) {
    switch (step.op) {
      case Op::pointer: PointerTo(step.x, step.y); return;
      case Op::move_to: svga::MouseMoveTo(step.x, step.y); return;
      case Op::show: svga::MouseShow(); return;
      case Op::hide: svga::MouseHide(); return;
      case Op::hot_spot: svga::MouseSetHotSpot(step.x, step.y); return;
      case Op::force_hide: svga::MouseForceHide(); return;
      case Op::force_show: svga::MouseForceShow(); return;
    }
  }
};

TEST_P(CursorTraceTest, ScreenIsThePictureAndTheCursorAfterEveryStep) {
  Start(GetParam());
  DrawPattern();
  const Picture background = Screen();
  const int32_t width = gs.physx;
  int step_number = 0;
  for (const Step& step : kScript) {
    Run(step);
    ++step_number;
    const bool shown = gs.mouse_show_level >= 0;
    const Picture expected = shown ? WithCursor(background, gs.mouse_x, gs.mouse_y) : background;
    const Picture actual = Screen();
    ASSERT_TRUE(actual == expected)
        << "step " << step_number << " at (" << gs.mouse_x << ", " << gs.mouse_y
        << "): " << FirstDifference(actual, expected, width);
  }
  svga::MouseHide();
  EXPECT_TRUE(Screen() == background);
}

INSTANTIATE_TEST_SUITE_P(Screens, CursorTraceTest, testing::ValuesIn(kScreens),
                         [](const auto& screen) { return std::string(screen.param.name); });

}  // namespace
}  // namespace svga_test
