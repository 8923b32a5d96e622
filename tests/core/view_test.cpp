/*
 * Checks the view, the rectangle that limits drawing: setting it, saving it on a stack, clipping
 * against it and filling it. The fixture starts from a 640x480 logical screen with a view of the
 * same size, held in the shared graphics state. A recording machine notes the view at each change
 * of the interrupt flag, which lets the tests see that updates happen with interrupts off. Fills
 * end in a recorded routine, so no pixels are needed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "recording_machine.h"
#include "svga/core/graphics_state.h"
#include "svga/modes/library_state.h"
#include "svga/view/view.h"

namespace svga {
namespace {

struct FillCall {
  Rect16 rect;
  int32_t colour;
};
std::vector<FillCall> fill_calls;
// Kept at file level so that a lambda without captures can reach it.
Rect16 rect_for_update;

// Copies the rectangle, since the pointer need not stay valid after the call.
void RecordFill(const Rect16* rect, int32_t colour) { fill_calls.push_back({*rect, colour}); }

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLibraryState();
    AttachMachine(&machine_);
    gs.logx = 640;
    gs.logy = 480;
    SetViewFields(Box{0, 0, 639, 479});
    fill_calls.clear();
    // Cleared last, so that a test sees only the flag changes it causes itself.
    machine_.flag_changes.clear();
  }
  // The machine is a member of the fixture, so it must be detached before it is destroyed.
  void TearDown() override { AttachMachine(nullptr); }

  // Writes the fields directly, with no clamping and no flag changes. Tests can thus set views
  // that SetView would alter, such as empty ones, and keep the flag log untouched.
  static void SetViewFields(const Box& view) {
    gs.viewx1 = view.x1;
    gs.viewy1 = view.y1;
    gs.viewx2 = view.x2;
    gs.viewy2 = view.y2;
  }

  test_support::RecordingMachine machine_;
};

struct SetViewCase {
  Box given;
  Box expected;
};

// An end that is negative or beyond the screen becomes the last column or row, and a negative
// start becomes 0. A start beyond the screen is kept, so {700, 500, 800, 600} ends with x1 = 700
// and x2 = 639, an empty view.
TEST_F(ViewTest, SetViewClampsToTheLogicalScreen) {
  const SetViewCase cases[] = {
      {{-5, -5, 5000, 5000}, {0, 0, 639, 479}},
      {{0, 0, -1, -1}, {0, 0, 639, 479}},  // negative ends count as too large
      {{0, 0, 640, 480}, {0, 0, 639, 479}},
      {{0, 0, 639, 479}, {0, 0, 639, 479}},
      {{10, 20, 100, 200}, {10, 20, 100, 200}},
      {{700, 500, 800, 600}, {700, 500, 639, 479}},  // starts are only raised to 0
      {{-1, 5, 10, INT32_MIN}, {0, 5, 10, 479}},
  };
  for (const SetViewCase& c : cases) {
    SetView(c.given.x1, c.given.y1, c.given.x2, c.given.y2);
    EXPECT_EQ(CurrentView(), c.expected)
        << c.given.x1 << "," << c.given.y1 << "," << c.given.x2 << "," << c.given.y2;
  }
}

TEST_F(ViewTest, SetViewRectClampsAndIgnoresNull) {
  const Rect16 rect{-3, 7, 1000, 1000};
  SetViewRect(&rect);
  EXPECT_EQ(CurrentView(), (Box{0, 7, 639, 479}));
  SetViewRect(nullptr);
  EXPECT_EQ(CurrentView(), (Box{0, 7, 639, 479}));
}

TEST_F(ViewTest, ViewIsWrittenWhileInterruptsAreDisabled) {
  SetView(1, 2, 3, 4);
  // The first change, to off, still sees the old view, and the second, to on, sees the complete
  // new one. An interrupt handler therefore cannot meet a view that is half written.
  ASSERT_EQ(machine_.flag_changes.size(), 2u);
  EXPECT_FALSE(machine_.flag_changes[0].enabled);
  EXPECT_EQ(machine_.flag_changes[0].view, (Box{0, 0, 639, 479}));
  EXPECT_TRUE(machine_.flag_changes[1].enabled);
  EXPECT_EQ(machine_.flag_changes[1].view, (Box{1, 2, 3, 4}));
}

TEST_F(ViewTest, ViewUpdatesLeaveInterruptsOffWhenTheyWereOff) {
  rect_for_update = Rect16{1, 2, 3, 4};
  // Gives PopView an entry to restore. It has to come before the loop, which turns the flag off
  // for each update, because PushView leaves interrupts on.
  PushView();
  // Lambdas without captures convert to plain function pointers, so one loop can run all three
  // updates.
  void (*const updates[])() = {
      [] { SetView(1, 2, 3, 4); },
      [] { SetViewRect(&rect_for_update); },
      [] { PopView(); },
  };
  for (auto update : updates) {
    machine_.interrupt_flag = false;
    machine_.flag_changes.clear();
    update();
    EXPECT_FALSE(machine_.interrupt_flag);
    ASSERT_FALSE(machine_.flag_changes.empty());
    EXPECT_FALSE(machine_.flag_changes.front().enabled);
  }
}

// Unlike the updates tested above, PushView does not restore the earlier flag: it ends with
// interrupts on even if they were off. A caller that needs them off must turn them off again.
TEST_F(ViewTest, PushViewEnablesInterruptsWhenItReturns) {
  machine_.interrupt_flag = false;
  PushView();
  EXPECT_TRUE(machine_.interrupt_flag);
  ASSERT_FALSE(machine_.flag_changes.empty());
  EXPECT_FALSE(machine_.flag_changes.front().enabled);
}

TEST_F(ViewTest, PushAndPopRestoreInReverseOrder) {
  SetViewFields(Box{1, 1, 10, 10});
  PushView();
  SetViewFields(Box{2, 2, 20, 20});
  PushView();
  SetViewFields(Box{3, 3, 30, 30});
  // The stack pointer counts integers and not views. Each view takes four, so two pushes give 8.
  EXPECT_EQ(gs.view_sp, 8);
  PopView();
  EXPECT_EQ(CurrentView(), (Box{2, 2, 20, 20}));
  PopView();
  EXPECT_EQ(CurrentView(), (Box{1, 1, 10, 10}));
  EXPECT_EQ(gs.view_sp, 0);
}

TEST_F(ViewTest, SixtyFifthPushLeavesTheStackUnchanged) {
  // View i has its corner at (i, i), so the contents tell which push stored an entry. The last one
  // that fits is number 63.
  for (int32_t i = 0; i < kViewStackViews; ++i) {
    SetViewFields(Box{i, i, 100 + i, 100 + i});
    PushView();
  }
  ASSERT_EQ(gs.view_sp, kViewStackInts);
  SetViewFields(Box{500, 500, 600, 600});
  PushView();
  EXPECT_EQ(gs.view_sp, kViewStackInts);
  EXPECT_EQ(gs.view_stack[kViewStackViews - 1], (Box{63, 63, 163, 163}));
  EXPECT_EQ(CurrentView(), (Box{500, 500, 600, 600}));
  // The refused push saved nothing, so this pop brings back view 63 and not the one set just
  // before. Pushes and pops no longer pair up once the stack has been full.
  PopView();
  EXPECT_EQ(CurrentView(), (Box{63, 63, 163, 163}));
}

TEST_F(ViewTest, PopViewOnAnEmptyStackChangesNothing) {
  SetViewFields(Box{4, 5, 6, 7});
  PopView();
  EXPECT_EQ(gs.view_sp, 0);
  EXPECT_EQ(CurrentView(), (Box{4, 5, 6, 7}));
}

// The old view is saved first and the new one is stored as given, even outside the screen, so a
// single PopView undoes the call.
TEST_F(ViewTest, PushSetViewSetsWithoutClamping) {
  PushSetView(-10, -10, 5000, 5000);
  EXPECT_EQ(CurrentView(), (Box{-10, -10, 5000, 5000}));
  PopView();
  EXPECT_EQ(CurrentView(), (Box{0, 0, 639, 479}));
}

struct IntersectCase {
  Box view;
  Box given;
  Box expected;
};

// The result takes the larger of the starts and the smaller of the ends: x from 100 to 300 met
// with 50 to 200 gives 100 to 200. When the boxes do not meet, the end falls before the start, and
// that empty view is stored as it is.
TEST_F(ViewTest, PushIntersectViewSetsTheIntersection) {
  const IntersectCase cases[] = {
      {{100, 100, 300, 300}, {50, 150, 200, 400}, {100, 150, 200, 300}},  // left edge clipped
      {{100, 100, 300, 300}, {120, 120, 130, 130}, {120, 120, 130, 130}},
      {{100, 100, 300, 300}, {0, 0, 1000, 1000}, {100, 100, 300, 300}},
      {{100, 100, 300, 300}, {-50, -50, -10, -10}, {100, 100, -10, -10}},  // disjoint: empty
  };
  for (const IntersectCase& c : cases) {
    SetViewFields(c.view);
    PushIntersectView(c.given.x1, c.given.y1, c.given.x2, c.given.y2);
    EXPECT_EQ(CurrentView(), c.expected);
    PopView();
    EXPECT_EQ(CurrentView(), c.view);
  }
}

struct ClipCase {
  Rect16 rect;
  int32_t result;
  Box clipped;  // checked when visible
};

// Ends are inclusive, so a rectangle that shares just the corner (100, 100) with the view still
// gives a box of one pixel. A rectangle with its ends swapped is reported as nothing to draw.
TEST_F(ViewTest, ClipRectToView) {
  SetViewFields(Box{10, 10, 100, 100});
  const ClipCase cases[] = {
      {{20, 20, 50, 50}, kClipVisible, {20, 20, 50, 50}},
      {{-5, 5, 20, 200}, kClipVisible, {10, 10, 20, 100}},
      {{100, 100, 150, 150}, kClipVisible, {100, 100, 100, 100}},
      {{0, 0, 5, 50}, kClipNothing, {}},       // wholly left
      {{20, 101, 30, 120}, kClipNothing, {}},  // wholly below
      {{60, 20, 40, 50}, kClipNothing, {}},    // x2 < x1 after clipping
      {{20, 60, 50, 40}, kClipNothing, {}},    // y2 < y1
  };
  for (const ClipCase& c : cases) {
    Box clipped;
    EXPECT_EQ(ClipRectToView(&c.rect, &clipped), c.result) << c.rect.x1 << "," << c.rect.y1;
    if (c.result == kClipVisible) {
      EXPECT_EQ(clipped, c.clipped);
    }
  }
  // A null rectangle counts as nothing visible, and the output box is left as it was.
  Box untouched{1, 2, 3, 4};
  EXPECT_EQ(ClipRectToView(nullptr, &untouched), kClipNothing);
  EXPECT_EQ(untouched, (Box{1, 2, 3, 4}));
}

// Clipping gives x1 = 100 and x2 = -10, so even a rectangle as large as the screen has no visible
// part. The output pointer may be null when only the result is wanted.
TEST_F(ViewTest, ClipRectToViewOfAnEmptyViewIsEmpty) {
  SetViewFields(Box{100, 100, -10, -10});
  const Rect16 rect{0, 0, 639, 479};
  EXPECT_EQ(ClipRectToView(&rect, nullptr), kClipNothing);
}

TEST_F(ViewTest, ClipBoxToViewFlagsOnlyBoxesWhollyOutside) {
  SetViewFields(Box{10, 10, 100, 100});
  Box clipped;
  // Here x2 lies before x1, which ClipRectToView would reject. This function compares the box with
  // the sides of the view alone, and 60 <= 100 and 40 >= 10, so the box passes unchanged and the
  // caller must deal with the order.
  EXPECT_EQ(ClipBoxToView(60, 20, 40, 50, &clipped), kClipVisible);
  EXPECT_EQ(clipped, (Box{60, 20, 40, 50}));
  EXPECT_EQ(ClipBoxToView(-100, 0, 200, 300, &clipped), kClipVisible);
  EXPECT_EQ(clipped, (Box{10, 10, 100, 100}));
  // The left edge is one column past the view's last one, and in the next call the bottom edge is
  // one row above its first, the nearest misses on those sides.
  EXPECT_EQ(ClipBoxToView(101, 0, 200, 300, &clipped), kClipNothing);
  EXPECT_EQ(ClipBoxToView(0, 0, 50, 9, nullptr), kClipNothing);
}

TEST_F(ViewTest, ClearViewAndFillBoxCallFillRect) {
  gs.routines.fillRect = RecordFill;
  SetViewFields(Box{5, 6, 70, 80});
  ClearView(7);
  FillBox(1, 2, 3, 4, 9);
  // Wrapping to 16 bits would turn -40000 into 25536 and move the box, whereas saturating keeps it
  // covering the same part of the 16-bit range.
  FillBox(-40000, 0, 40000, 70000, 1);  // beyond the 16-bit rectangle: saturated
  ASSERT_EQ(fill_calls.size(), 3u);
  EXPECT_EQ(fill_calls[0].rect, (Rect16{5, 6, 70, 80}));
  EXPECT_EQ(fill_calls[0].colour, 7);
  EXPECT_EQ(fill_calls[1].rect, (Rect16{1, 2, 3, 4}));
  EXPECT_EQ(fill_calls[1].colour, 9);
  EXPECT_EQ(fill_calls[2].rect, (Rect16{-32768, 0, 32767, 32767}));
}

}  // namespace
}  // namespace svga
