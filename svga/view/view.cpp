/*
 * Maintains the current clip rectangle and its save stack in gs, and tests, clips and fills
 * rectangles for drawing code. View changes end in StoreView, called with interrupts held, while
 * the clip functions just read the fields. Corners are inclusive, so a box whose x2 is below x1 is
 * empty. Each saved view is meant to be matched by one PopView.
 */
#include "svga/view/view.h"

#include <algorithm>
#include <limits>

#include "svga/core/graphics_state.h"
#include "svga/platform/interrupts.h"

namespace svga {
namespace {

// Callers must hold interrupts, since the four stores are separate.
void StoreView(const Box& view) {
  gs.viewx1 = view.x1;
  gs.viewy1 = view.y1;
  gs.viewx2 = view.x2;
  gs.viewy2 = view.y2;
}

void StoreViewHeld(const Box& view) {
  InterruptsHeld held;
  StoreView(view);
}

// Unsigned comparison: a negative coordinate counts as beyond the limit.
int32_t ClampHigh(int32_t value, int32_t limit) {
  if (static_cast<uint32_t>(value) >= static_cast<uint32_t>(limit)) return limit - 1;
  return value;
}

// A plain cast would wrap 40000 to -25536 and turn the rectangle inside out; here it becomes
// 32767.
int16_t SaturateToInt16(int32_t value) {
  return static_cast<int16_t>(std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(),
                                                  std::numeric_limits<int16_t>::max()));
}

void FillThroughTable(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
  if (gs.routines.fillRect == nullptr) return;
  const Rect16 rect{SaturateToInt16(x1), SaturateToInt16(y1), SaturateToInt16(x2),
                    SaturateToInt16(y2)};
  gs.routines.fillRect(&rect, colour);
}

// Inclusive corners make equality count as touching: x1 == viewx2 still shares one column.
bool WhollyOutside(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return x1 > gs.viewx2 || x2 < gs.viewx1 || y1 > gs.viewy2 || y2 < gs.viewy1;
}

Box ClipToView(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return Box{std::max(x1, gs.viewx1), std::max(y1, gs.viewy1), std::min(x2, gs.viewx2),
             std::min(y2, gs.viewy2)};
}

}  // namespace

Box CurrentView() { return Box{gs.viewx1, gs.viewy1, gs.viewx2, gs.viewy2}; }

void SetView(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // x1 and y1 have no upper clamp, so with logx 640 a call with x1 = 700 stores 700..639, an empty
  // view.
  const Box view{std::max(x1, 0), std::max(y1, 0), ClampHigh(x2, gs.logx), ClampHigh(y2, gs.logy)};
  StoreViewHeld(view);
}

void SetViewRect(const Rect16* rect) {
  if (rect == nullptr) return;
  SetView(rect->x1, rect->y1, rect->x2, rect->y2);
}

void PushView() {
  DisableInterrupts();
  // view_sp counts integers, four to a view: the third push finds 8, fills slot 2 and leaves 12.
  if (gs.view_sp < kViewStackInts) {
    gs.view_stack[gs.view_sp / 4] = CurrentView();
    gs.view_sp += 4;
  }
  EnableInterrupts();
}

void PopView() {
  InterruptsHeld held;
  if (gs.view_sp <= 0) return;
  gs.view_sp -= 4;
  StoreView(gs.view_stack[gs.view_sp / 4]);
}

void PushSetView(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  PushView();
  // Interrupts are enabled between the two calls, but the old view is still whole in gs then.
  StoreViewHeld(Box{x1, y1, x2, y2});
}

void PushIntersectView(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // A rectangle disjoint from the view yields an inverted box, stored as it is: view 0..99 with
  // 200..300 gives 200..99.
  const Box intersection = ClipToView(x1, y1, x2, y2);
  PushView();
  StoreViewHeld(intersection);
}

int32_t ClipRectToView(const Rect16* rect, Box* clipped) {
  if (rect == nullptr) return kClipNothing;
  if (WhollyOutside(rect->x1, rect->y1, rect->x2, rect->y2)) return kClipNothing;
  const Box box = ClipToView(rect->x1, rect->y1, rect->x2, rect->y2);
  if (clipped != nullptr) *clipped = box;
  // An inverted input such as 50..40 inside the view passes the outside test and is caught only
  // here, after clipped has been written.
  return (box.x2 < box.x1 || box.y2 < box.y1) ? kClipNothing : kClipVisible;
}

int32_t ClipBoxToView(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Box* clipped) {
  if (WhollyOutside(x1, y1, x2, y2)) return kClipNothing;
  if (clipped != nullptr) *clipped = ClipToView(x1, y1, x2, y2);
  return kClipVisible;
}

void ClearView(int32_t colour) {
  FillThroughTable(gs.viewx1, gs.viewy1, gs.viewx2, gs.viewy2, colour);
}

void FillBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
  FillThroughTable(x1, y1, x2, y2, colour);
}

}  // namespace svga
