// The cursor's edge cases: results of the operations, the show level and freezing, the
// position's remainder, what the driver is told, strips against far moves, events while
// the program holds the cursor, and the state after closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "machine/input/mouse_services.h"
#include "mouse/mouse_fixture.h"
#include "svga/image/image_list.h"
#include "svga/image/image_records.h"
#include "svga/platform/interrupts.h"

namespace svga_test {
namespace {

using svga::gs;
namespace ir = svga::image_record;

const ScreenCase kScreen = {"one_window", "vesa", 0x101, 0};

class MouseEdgeTest : public MouseTest {
 protected:
  void SetUp() override { Start(kScreen); }
};

TEST_F(MouseEdgeTest, InitSetsTheStateAndTellsTheDriver) {
  EXPECT_EQ(svga::MouseInit(), svga::kMouseAlreadyEnabled);
  EXPECT_EQ(gs.mouse_flags, svga::kMouseEnabled);
  EXPECT_EQ(gs.mouse_show_level, -1);
  EXPECT_EQ(gs.mouse_x, 320);
  EXPECT_EQ(gs.mouse_y, 240);
  EXPECT_NE(gs.lib_flags & svga::kLibMouseShown, 0u);
  EXPECT_EQ(driver().x(), 320);
  EXPECT_EQ(driver().y(), 240);
  // The limits are the screen: a pointer beyond it stops at the last pixel.
  PointerTo(5000, 5000);
  EXPECT_EQ(gs.mouse_x, 639);
  EXPECT_EQ(gs.mouse_y, 479);
  // The built-in arrow: 16 x 16, its background turned to the key 0, its tip drawn.
  ASSERT_NE(gs.mouse_image, nullptr);
  EXPECT_EQ(ir::WidthMinusOne(gs.mouse_image), 15);
  const uint8_t* pixels = ir::Bytes(gs.mouse_image) + ir::kHeaderBytes;
  EXPECT_EQ(pixels[15 * 16 + 15], 0);
  EXPECT_NE(pixels[0], 0);
  EXPECT_EQ(svga::GetImage("%MOUSEBG"), gs.mouse_bg);
}

TEST_F(MouseEdgeTest, NoDriverGivesSix) {
  svga::MouseClose();
  pc_->mouseServices().setDriver(nullptr);
  EXPECT_EQ(svga::MouseInit(), svga::kMouseNoDriver);
  EXPECT_EQ(gs.mouse_flags & svga::kMouseEnabled, 0);
  EXPECT_EQ(svga::GetImage("%MOUSEIM"), nullptr);
}

TEST_F(MouseEdgeTest, MoveToKeepsTheSignOfTheRemainder) {
  struct Case {
    int32_t x, y, want_x, want_y, driver_x, driver_y;
  };
  const Case cases[] = {
      {-1, -1, -1, -1, 0, 0},   {640, 480, 0, 0, 0, 0},         {641, 10, 1, 10, 1, 10},
      {-641, -5, -1, -5, 0, 0}, {639, 479, 639, 479, 639, 479},
  };
  for (const Case& c : cases) {
    svga::MouseMoveTo(c.x, c.y);
    EXPECT_EQ(gs.mouse_x, c.want_x) << c.x;
    EXPECT_EQ(gs.mouse_y, c.want_y) << c.y;
    EXPECT_EQ(driver().x(), c.driver_x) << c.x;
    EXPECT_EQ(driver().y(), c.driver_y) << c.y;
  }
}

TEST_F(MouseEdgeTest, ShowLevelAndFreezing) {
  EXPECT_EQ(svga::MouseShow(), 0);
  EXPECT_NE(gs.mouse_flags & svga::kMouseDrawn, 0);
  svga::MouseHide();
  svga::MouseHide();
  EXPECT_EQ(svga::MouseShow(), -1);
  EXPECT_EQ(gs.mouse_flags & svga::kMouseDrawn, 0);
  svga::MouseShow();
  EXPECT_NE(gs.mouse_flags & svga::kMouseDrawn, 0);
  // A rectangle away from the cursor: it stays drawn but frozen until the show.
  svga::MouseMoveTo(100, 100);
  svga::MouseHideIn(300, 300, 400, 400);
  EXPECT_NE(gs.mouse_flags & svga::kMouseDrawn, 0);
  EXPECT_NE(gs.mouse_flags & svga::kMouseFrozen, 0);
  PointerTo(200, 200);
  EXPECT_EQ(gs.mouse_x, 100);
  svga::MouseShow();
  EXPECT_EQ(gs.mouse_flags & svga::kMouseFrozen, 0);
  PointerTo(210, 200);
  EXPECT_EQ(gs.mouse_x, 210);
  // A rectangle over the cursor: erased.
  svga::MouseHideIn(200, 190, 215, 205);
  EXPECT_EQ(gs.mouse_flags & svga::kMouseDrawn, 0);
  svga::MouseShow();
  // With the hot spot at the arrow's far corner the image lies up and left of the position:
  // a rectangle there overlaps it, one below and right of the position does not.
  svga::MouseSetHotSpot(15, 15);
  svga::MouseHideIn(196, 186, 198, 188);
  EXPECT_EQ(gs.mouse_flags & svga::kMouseDrawn, 0);
  svga::MouseShow();
  svga::MouseHideIn(212, 202, 220, 210);
  EXPECT_NE(gs.mouse_flags & svga::kMouseDrawn, 0);
  EXPECT_NE(gs.mouse_flags & svga::kMouseFrozen, 0);
  svga::MouseShow();
  svga::MouseSetHotSpot(0, 0);
  svga::MouseForceHide();
  EXPECT_EQ(gs.mouse_show_level, -0x7FFFFFFF);
  svga::MouseForceShow();
  EXPECT_EQ(gs.mouse_show_level, 0);
  EXPECT_NE(gs.mouse_flags & svga::kMouseDrawn, 0);
}

// An image block of the given size and depth, listed under `name`.
svga::ImageRecord* MakeImage(const char* name, int32_t width, int32_t height, int32_t depth) {
  if (svga::CreateImage(width, height, depth, name, "") != 0) return nullptr;
  svga::ImageRecord* image = svga::GetImage(name);
  std::memset(ir::Bytes(image) + ir::kHeaderBytes, 0x5A, size_t(width) * size_t(height));
  return image;
}

TEST_F(MouseEdgeTest, SetImageAndTileSizeResults) {
  struct Case {
    const char* name;
    int32_t width, height, depth, want;
  };
  const Case cases[] = {
      {"WIDE", 65, 10, 8, svga::kMouseLargerThanTile},
      {"HIGH", 10, 65, 8, svga::kMouseLargerThanTile},
      {"DEEP", 10, 10, 24, svga::kMouseBadImage},
      {"FULL", 64, 64, 8, svga::kMouseDone},
  };
  for (const Case& c : cases) {
    svga::ImageRecord* image = MakeImage(c.name, c.width, c.height, c.depth);
    ASSERT_NE(image, nullptr) << c.name;
    EXPECT_EQ(svga::MouseSetImage(image, -1), c.want) << c.name;
  }
  EXPECT_EQ(svga::MouseSetImage(nullptr, 0), svga::kMouseBadImage);
  // The 64 x 64 cursor is now set: a smaller tile is refused, a larger one is made.
  EXPECT_EQ(svga::MouseSetTileSize(63, 64), svga::kMouseTileTooSmall);
  EXPECT_EQ(svga::MouseSetTileSize(100, 80), svga::kMouseDone);
  EXPECT_EQ(ir::WidthMinusOne(gs.mouse_bg), 99);
  EXPECT_EQ(svga::GetImage("%MOUSEBG"), gs.mouse_bg);
}

// A cursor larger than the strips of a small move, opaque, on a tile just its size: the
// screen still comes back whole after small and far moves.
TEST_F(MouseEdgeTest, LargeOpaqueCursorOnATileOfItsSize) {
  DrawPattern();
  const Picture background = Screen();
  svga::ImageRecord* image = MakeImage("BIG", 40, 30, 8);
  ASSERT_NE(image, nullptr);
  for (int32_t i = 0; i < 40 * 30; ++i) ir::Bytes(image)[ir::kHeaderBytes + i] = uint8_t(i % 251);
  ASSERT_EQ(svga::MouseSetTileSize(40, 30), svga::kMouseDone);
  ASSERT_EQ(svga::MouseSetImage(image, -1), svga::kMouseDone);
  svga::MouseSetHotSpot(20, 15);
  svga::MouseShow();
  const int32_t moves[][2] = {{100, 100}, {101, 100}, {139, 100}, {139, 129}, {120, 110},
                              {0, 0},     {5, 3},     {639, 479}, {600, 470}, {300, 200}};
  for (const auto& move : moves) {
    PointerTo(move[0], move[1]);
    const Picture expected = WithCursor(background, gs.mouse_x, gs.mouse_y);
    ASSERT_TRUE(Screen() == expected)
        << move[0] << "," << move[1] << ": " << FirstDifference(Screen(), expected, gs.physx);
  }
  svga::MouseHide();
  EXPECT_TRUE(Screen() == background);
}

TEST_F(MouseEdgeTest, EventsWhileBusyWaitForTheNextEvent) {
  svga::MouseShow();
  gs.mouse_busy = 1;  // as inside MouseMoveTo
  driver().setButtons(1);
  pc_->interruptWindow();
  EXPECT_EQ(gs.mouse_buttons, 0);
  EXPECT_EQ(gs.mouse_pending, svga::kMouseEventLeftDown);
  gs.mouse_busy = 0;
  PointerTo(50, 60);
  EXPECT_EQ(gs.mouse_buttons, 0x01 | svga::kMouseLeftPressed);
  EXPECT_EQ(gs.mouse_pending, 0);
  driver().setButtons(2);
  pc_->interruptWindow();
  EXPECT_EQ(gs.mouse_buttons,
            0x02 | svga::kMouseLeftPressed | svga::kMouseLeftReleased | svga::kMouseRightPressed);
}

// A hook that runs inside the handler: it enables interrupts and opens a window, as drawing
// that switches banks through an interrupt-enabling routine does.
vpc::VirtualPc* nesting_machine = nullptr;
int hook_depth = 0, deepest_hook = 0, hook_calls = 0;
int32_t WindowInsideTheHandler(int32_t, int32_t, int32_t, int32_t) {
  ++hook_calls;
  deepest_hook = std::max(deepest_hook, ++hook_depth);
  svga::EnableInterrupts();
  nesting_machine->interruptWindow();
  --hook_depth;
  return 0;
}

TEST_F(MouseEdgeTest, TheDriverDoesNotCallTheHandlerFromInsideItself) {
  svga::MouseShow();
  nesting_machine = pc_.get();
  hook_calls = hook_depth = deepest_hook = 0;
  gs.mouseEventHook = WindowInsideTheHandler;
  driver().moveTo(40, 30);
  driver().setButtons(1);
  pc_->interruptWindow();
  EXPECT_EQ(hook_calls, 1) << "the press waits until the handler has returned";
  EXPECT_EQ(driver().queuedEvents(), 1u);
  pc_->interruptWindow();
  EXPECT_EQ(hook_calls, 2);
  EXPECT_EQ(deepest_hook, 1);
  EXPECT_EQ(gs.mouse_buttons, 0x01 | svga::kMouseLeftPressed);
  gs.mouseEventHook = nullptr;
}

// A driver that does call again while the handler draws: the bits of that event wait for
// the next one instead of being cleared when the first handler returns.
int32_t PressInsideTheHandler(int32_t, int32_t, int32_t, int32_t) {
  if (hook_calls++ == 0) {
    svga::CpuRegisters press;
    press.eax = svga::kMouseEventLeftDown;
    press.ebx = 1;
    press.ecx = 40;
    press.edx = 30;
    svga::MouseHandlerEntry(press);
  }
  return 0;
}

TEST_F(MouseEdgeTest, ButtonBitsArrivingWhileTheHandlerDrawsAreKept) {
  svga::MouseShow();
  hook_calls = 0;
  gs.mouseEventHook = PressInsideTheHandler;
  PointerTo(40, 30);
  EXPECT_EQ(gs.mouse_pending, svga::kMouseEventLeftDown);
  EXPECT_EQ(gs.mouse_buttons & svga::kMouseLeftPressed, 0);
  PointerTo(41, 30);
  EXPECT_EQ(gs.mouse_buttons & svga::kMouseLeftPressed, svga::kMouseLeftPressed);
  EXPECT_EQ(gs.mouse_pending, 0);
  gs.mouseEventHook = nullptr;
}

TEST_F(MouseEdgeTest, CloseResultsAndDriverReset) {
  EXPECT_EQ(svga::MouseClose(), svga::kMouseDone);
  EXPECT_EQ(gs.lib_flags & svga::kLibMouseShown, 0u);
  EXPECT_EQ(gs.mouse_stack, nullptr);
  EXPECT_EQ(svga::GetImage("%MOUSEIM"), nullptr);
  EXPECT_FALSE(driver().hasPendingEvent());
  driver().moveTo(10, 10);  // no handler: nothing is queued
  EXPECT_EQ(driver().queuedEvents(), 0u);
  EXPECT_EQ(svga::MouseClose(), svga::kMouseNotEnabled);
}

TEST_F(MouseEdgeTest, LimitsAndSpeedReachTheDriver) {
  svga::MouseSetArea(100, 50, 200, 150);
  PointerTo(0, 0);
  EXPECT_EQ(gs.mouse_x, 100);
  EXPECT_EQ(gs.mouse_y, 50);
  svga::MouseSetXRange(300, 10);  // reversed limits are swapped, as a driver does
  PointerTo(400, 100);
  EXPECT_EQ(gs.mouse_x, 300);
  svga::MouseSetSpeed(16, 4);
  EXPECT_EQ(driver().mickeysX(), 16);
  EXPECT_EQ(driver().mickeysY(), 4);
  driver().moveBy(-32, 2);  // 32 mickeys at 16 per 8 pixels: 16 pixels; 2 at 4 per 8: 4
  pc_->interruptWindow();
  EXPECT_EQ(gs.mouse_x, 284);
  EXPECT_EQ(gs.mouse_y, 104);
}

TEST_F(MouseEdgeTest, CloseGraphicsClosesTheCursor) {
  svga::MouseShow();
  svga::CloseGraphics();
  EXPECT_EQ(gs.mouse_flags & svga::kMouseEnabled, 0);
  EXPECT_EQ(gs.mouse_stack, nullptr);
  EXPECT_FALSE(driver().hasPendingEvent());
}

}  // namespace
}  // namespace svga_test
