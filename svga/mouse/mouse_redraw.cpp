#include "svga/mouse/mouse_redraw.h"

#include <cstdlib>

#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/core/image_record.h"
#include "svga/view/pages.h"
#include "svga/view/view.h"

namespace svga {
namespace {

namespace ir = image_record;

int16_t Word(int32_t value) { return static_cast<int16_t>(value); }

// The cursor rectangle with its hot spot at (x, y), in 16-bit arithmetic.
Rect16 CursorRect(int32_t x, int32_t y) {
  const int16_t x1 = Word(x - gs.mouse_hot_x), y1 = Word(y - gs.mouse_hot_y);
  return Rect16{x1, y1, Word(x1 + ir::WidthMinusOne(gs.mouse_image)),
                Word(y1 + ir::HeightMinusOne(gs.mouse_image))};
}

void RestoreTile(const Rect16& rect) {
  if (rect.x1 > rect.x2 || rect.y1 > rect.y2) return;
  gs.routines.putImage(&rect, gs.mouse_bg, 0, 0);
}

// getImageTiled reads the rectangle unclipped; the part of the cursor off the screen has
// nothing under it to keep (its restore is clipped away), so only the view's part is read.
void SaveTile(const Rect16& rect) {
  Box clipped;
  if (rect.x1 > rect.x2 || rect.y1 > rect.y2 || ClipRectToView(&rect, &clipped) != kClipVisible)
    return;
  const Rect16 inside{Word(clipped.x1), Word(clipped.y1), Word(clipped.x2), Word(clipped.y2)};
  gs.routines.getImageTiled(&inside, gs.mouse_bg, 0, 0);
}

// The clip rectangle of the cursor's drawing, into the view and mouse_view.
void SetCursorView() {
  Box box;
  if ((gs.lib_flags & kLibSplitScreen) != 0 && (gs.mouse_flags & kMouseSplitOrigin) != 0) {
    int32_t gx = 0, gy = 0;
    if (gs.page_origin != 0) GetDrawPageOrigin(&gx, &gy);
    box = Box{-gx, -gy, gs.physx - 1 - gx, gs.physy - gs.split_line - gy - 1};
  } else if ((gs.lib_flags & kLibSplitScreen) != 0) {
    box = Box{gs.disp_x, gs.disp_y, gs.disp_x + gs.physx - 1, gs.disp_y + gs.split_line - 1};
  } else {
    box = Box{0, 0, gs.logx - 1, gs.logy - 1};
  }
  SetView(box.x1, box.y1, box.x2, box.y2);
  gs.mouse_view = box;
}

void DrawCursorImage(const Rect16& rect) {
  if (gs.mouse_key != -1) {
    const Point anchor{rect.x1, rect.y1};
    gs.routines.putImageTransparent(&rect, gs.mouse_image, &anchor, gs.mouse_key);
  } else {
    gs.routines.putImage(&rect, gs.mouse_image, rect.x1, rect.y1);
  }
}

int32_t Abs(int32_t value) { return value < 0 ? -value : value; }

// Restores what the cursor at the old rectangle covered and the new one will not.
void RestoreUncovered(const Rect16& o, const Rect16& n, int32_t x, int32_t y) {
  if (x != gs.mouse_x) {
    RestoreTile(x < gs.mouse_x ? Rect16{Word(n.x2 + 1), o.y1, o.x2, o.y2}
                               : Rect16{o.x1, o.y1, Word(n.x1 - 1), o.y2});
  }
  if (y != gs.mouse_y) {
    RestoreTile(y < gs.mouse_y ? Rect16{o.x1, Word(n.y2 + 1), o.x2, o.y2}
                               : Rect16{o.x1, o.y1, o.x2, Word(n.y1 - 1)});
  }
}

// Saves what the new rectangle covers and the old one did not.
void SaveNewlyCovered(const Rect16& o, const Rect16& n, int32_t x, int32_t y) {
  if (x != gs.mouse_x) {
    SaveTile(x < gs.mouse_x ? Rect16{n.x1, n.y1, Word(o.x1 - 1), n.y2}
                            : Rect16{Word(o.x2 + 1), n.y1, n.x2, n.y2});
  }
  if (y != gs.mouse_y) {
    SaveTile(y < gs.mouse_y ? Rect16{n.x1, n.y1, n.x2, Word(o.y1 - 1)}
                            : Rect16{n.x1, Word(o.y2 + 1), n.x2, n.y2});
  }
}

void RecordButtons(int32_t events, int32_t buttons) {
  uint8_t state = static_cast<uint8_t>((gs.mouse_buttons & ~3) | (buttons & 3));
  if ((events & kMouseEventLeftDown) != 0) state |= kMouseLeftPressed;
  if ((events & kMouseEventRightDown) != 0) state |= kMouseRightPressed;
  if ((events & kMouseEventLeftUp) != 0) state |= kMouseLeftReleased;
  if ((events & kMouseEventRightUp) != 0) state |= kMouseRightReleased;
  gs.mouse_buttons = state;
}

}  // namespace

int32_t mouseEvent(int32_t events, int32_t y, int32_t buttons, int32_t x) {
  RecordButtons(events, buttons);
  if ((gs.mouse_flags & kMouseDisplayRelative) != 0 &&
      ((gs.mouse_flags & kMouseSplitOrigin) == 0 || (gs.lib_flags & kLibSplitScreen) == 0)) {
    x += gs.disp_x;
    y += gs.disp_y;
  }
  if (gs.mouseEventHook != nullptr && gs.mouseEventHook(events, y, buttons, x) != 0) return 0;
  if ((gs.mouse_flags & kMouseFrozen) != 0) return 0;
  const bool forced = (events & kMouseEventForced) != 0;
  if ((gs.mouse_flags & kMouseDrawn) != 0 && (x != gs.mouse_x || y != gs.mouse_y || forced)) {
    // The main program may have been drawing into an image or into any bank.
    const bool was_in_image = (gs.lib_flags & kLibDrawToImage) != 0;
    if (was_in_image) {
      gs.routines.drawToScreen();
    } else {
      gs.routines.saveBanks(1);
    }
    PushSetView(gs.mouse_view.x1, gs.mouse_view.y1, gs.mouse_view.x2, gs.mouse_view.y2);
    const bool far = Abs(x - gs.mouse_x) >= ir::WidthMinusOne(gs.mouse_image) ||
                     Abs(y - gs.mouse_y) >= ir::HeightMinusOne(gs.mouse_image) || forced;
    const Rect16 old_rect = CursorRect(gs.mouse_x, gs.mouse_y);
    const Rect16 new_rect = CursorRect(x, y);
    // A transparent cursor would show the old one through its clear pixels: the old area
    // goes back whole.
    if (far || gs.mouse_key != -1) {
      RestoreTile(old_rect);
    } else {
      RestoreUncovered(old_rect, new_rect, x, y);
    }
    SetCursorView();
    if (far) {
      SaveTile(new_rect);
    } else {
      SaveNewlyCovered(old_rect, new_rect, x, y);
    }
    DrawCursorImage(new_rect);
    if (was_in_image) {
      gs.routines.resumeImageTarget();
    } else {
      gs.routines.restoreBanks(1);
    }
    PopView();
  }
  gs.mouse_x = x;
  gs.mouse_y = y;
  return 0;
}

int32_t mouseRedraw() {
  return mouseEvent(kMouseEventForced, gs.mouse_y, gs.mouse_buttons, gs.mouse_x);
}

void MouseErase() {
  if ((gs.mouse_flags & kMouseEnabled) == 0 || (gs.mouse_flags & kMouseDrawn) == 0) return;
  PushSetView(gs.mouse_view.x1, gs.mouse_view.y1, gs.mouse_view.x2, gs.mouse_view.y2);
  RestoreTile(CursorRect(gs.mouse_x, gs.mouse_y));
  gs.mouse_flags &= static_cast<uint8_t>(~kMouseDrawn);
  PopView();
}

void MouseDraw() {
  if ((gs.mouse_flags & kMouseEnabled) != 0 && gs.mouse_show_level == 0 &&
      (gs.mouse_flags & kMouseDrawn) == 0) {
    PushView();
    SetCursorView();
    const Rect16 rect = CursorRect(gs.mouse_x, gs.mouse_y);
    SaveTile(rect);
    DrawCursorImage(rect);
    PopView();
    gs.mouse_flags |= kMouseDrawn;
  }
  if (gs.mouse_show_level == 0) gs.mouse_flags &= static_cast<uint8_t>(~kMouseFrozen);
}

void MouseHandlerEntry(CpuRegisters& regs) {
  const auto events = static_cast<int32_t>(regs.eax & 0xFFFF);
  if (gs.mouse_busy != 0) {
    // Button events wait for the next event; the position comes with every event.
    gs.mouse_pending |= static_cast<uint8_t>(events & 0xFE);
    return;
  }
  gs.mouse_busy = 1;
  // The waiting bits are taken before the redraw: bits of an event that comes while it
  // draws (a driver calling again once the drawing enabled interrupts) wait for the next.
  const int32_t pending = gs.mouse_pending;
  gs.mouse_pending = 0;
  // The handler runs on the host's stack here; mouse_stack is the block a handler with
  // its own stack switches to, kept so that the stack's life matches the handler's.
  mouseEvent(events | pending, static_cast<int16_t>(regs.edx & 0xFFFF),
             static_cast<int32_t>(regs.ebx & 0xFFFF), static_cast<int16_t>(regs.ecx & 0xFFFF));
  gs.mouse_busy = 0;
}

}  // namespace svga
