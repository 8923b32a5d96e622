/*
 * Runs the mouse cursor's life from driver reset to shutdown and changes its image, hot spot,
 * tile, position and visibility in between. The state is in the global gs, shared with the event
 * handler, which only records button events in gs.mouse_pending while gs.mouse_busy is set.
 * Changes to what the cursor looks like or where it lies follow one pattern: erase with the old
 * values, store the new ones, draw again. MouseDraw paints only at show level 0, so the same
 * operations also work on a hidden cursor.
 */
#include "svga/mouse/mouse_cursor.h"

#include <cstdlib>

#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/files/name_helpers.h"
#include "svga/image/image_list.h"
#include "svga/mouse/mouse_images.h"
#include "svga/mouse/mouse_redraw.h"
#include "svga/platform/machine_code.h"
#include "svga/platform/page_locking.h"
#include "svga/platform/prot_mode.h"
#include "svga/platform/real_mode.h"

namespace svga {
namespace {

namespace ir = image_record;

constexpr int kMouseInterrupt = 0x33;
constexpr uint16_t kDriverReset = 0x0000;
constexpr uint16_t kDriverSetPosition = 0x0004;
constexpr uint16_t kDriverXLimits = 0x0007;
constexpr uint16_t kDriverYLimits = 0x0008;
constexpr uint16_t kDriverSetHandler = 0x000C;
constexpr uint16_t kDriverMickeyRatio = 0x000F;
constexpr uint16_t kDriverInstalled = 0xFFFF;
constexpr uint32_t kAllEvents = 0x1F;  // movement, both buttons pressed and released

// The driver takes 16-bit values, so only the low words of `cx` and `dx` are passed; what the
// driver answers is dropped.
void DriverCall(uint16_t function, int32_t cx, int32_t dx) {
  ProtModeRegs regs;
  regs.eax = function;
  regs.ecx = static_cast<uint16_t>(cx);
  regs.edx = static_cast<uint16_t>(dx);
  ProtModeIntCur(kMouseInterrupt, regs, regs);
}

// The handler's far address goes to the driver in ES:EDX.
void InstallHandler() {
  const FarAddress entry = HostRoutineEntry(MouseHandlerEntry);
  SegmentRegs program;
  ReadSegmentRegs(program);
  ProtModeRegs regs;
  regs.eax = kDriverSetHandler;
  regs.ecx = kAllEvents;
  regs.edx = entry.offset;
  ExtendedSegmentRegs sregs;
  sregs.es = entry.selector;
  sregs.ds = program.ds;
  ProtModeInt(kMouseInterrupt, regs, regs, sregs);
}

// Remainder with the sign of the dividend; a mode without a size leaves the value.
int32_t Wrap(int32_t value, int32_t size) { return size > 0 ? value % size : value; }

// The operations hold the busy flag around their erase and draw.
struct BusyScope {
  BusyScope() { gs.mouse_busy = 1; }
  // Clears the flag instead of restoring its former value, so scopes must not nest: the end of an
  // inner one would let the handler in while the outer operation is still at work.
  ~BusyScope() { gs.mouse_busy = 0; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

}  // namespace

int32_t MouseInit() {
  if ((gs.mouse_flags & kMouseEnabled) != 0) return kMouseAlreadyEnabled;
  RealModeRegs regs;
  regs.ax = kDriverReset;
  RealModeInt(kMouseInterrupt, regs, regs);
  if (regs.ax != kDriverInstalled) return kMouseNoDriver;
  auto* stack = static_cast<uint8_t*>(std::malloc(kMouseStackBytes));
  if (stack == nullptr) return kMouseNoStack;
  // From here each failure undoes the steps before it, so a failed start leaves no stack block or
  // cursor image behind and kMouseEnabled unset.
  if (!MakeBuiltInCursor()) {
    UnloadImage(kMouseImageName);
    std::free(stack);
    return kMouseNoImage;
  }
  gs.mouse_image = GetImage(kMouseImageName);
  if (CreateImage(kMouseTileSize, kMouseTileSize, gs.color_bits, kMouseTileName,
                  gs.current_palette_name) != 0 ||
      (gs.mouse_bg = GetImage(kMouseTileName)) == nullptr) {
    UnloadImage(kMouseImageName);
    gs.mouse_image = nullptr;
    std::free(stack);
    return kMouseNoTile;
  }
  // Points at the last byte of the block, offset 1023 of 1024; MouseClose subtracts the same
  // amount to get back the pointer that free needs.
  gs.mouse_stack = stack + (kMouseStackBytes - 1);
  LockImage(gs.mouse_image);
  LockImage(gs.mouse_bg);
  gs.lib_flags |= kLibMouseShown;
  // The usual order is the mode first and the cursor after it, so the safety banking that
  // the mode set installs for a running cursor is installed here too.
  if ((gs.lib_flags & kLibSafetyBanking) != 0 && (gs.lib_flags & kLibLinearFramebuffer) == 0 &&
      gs.bothBankPtr != nullptr) {
    gs.writeBankPtr = gs.readBankPtr = gs.bothBankPtr;
  }
  // A plain assignment, so drawn or frozen bits left from an earlier session are dropped. It comes
  // before MouseMoveTo, whose erase and draw test these bits.
  gs.mouse_flags = kMouseEnabled;
  gs.mouse_show_level = -1;
  gs.mouse_x = gs.physx / 2;
  gs.mouse_y = gs.physy / 2;
  gs.mouse_hot_x = gs.mouse_hot_y = 0;
  gs.mouse_key = 0;
  DriverCall(kDriverXLimits, 0, gs.physx - 1);
  DriverCall(kDriverYLimits, 0, gs.physy - 1);
  MouseMoveTo(gs.mouse_x, gs.mouse_y);
  // Installed last, since an event may arrive at once and needs the images, position and flags set
  // above.
  InstallHandler();
  gs.mouse_busy = 0;
  return kMouseDone;
}

int32_t MouseClose() {
  MouseErase();
  if ((gs.mouse_flags & kMouseEnabled) == 0) return kMouseNotEnabled;
  gs.mouse_busy = 1;
  RealModeRegs regs;
  regs.ax = kDriverReset;  // also removes the handler
  RealModeInt(kMouseInterrupt, regs, regs);
  gs.lib_flags &= ~kLibTextCached;
  // Unlocking comes before unloading because the lock length is computed from the image's own
  // header.
  UnlockImage(gs.mouse_image);
  UnlockImage(gs.mouse_bg);
  std::free(gs.mouse_stack - (kMouseStackBytes - 1));
  gs.mouse_stack = nullptr;
  UnloadImage(kMouseImageName);
  UnloadImage(kMouseTileName);
  gs.mouse_image = gs.mouse_bg = nullptr;
  gs.mouse_busy = 0;
  gs.lib_flags &= ~kLibMouseShown;
  gs.mouse_flags &= static_cast<uint8_t>(~kMouseEnabled);
  return kMouseDone;
}

int32_t MouseShow() {
  BusyScope busy;
  // Calls count: after two hides from level 0 the level is -2, and only the second MouseShow
  // brings it to 0 and draws.
  ++gs.mouse_show_level;
  MouseDraw();
  return gs.mouse_show_level;
}

int32_t MouseHide() {
  BusyScope busy;
  --gs.mouse_show_level;
  if (gs.mouse_show_level < 0) MouseErase();
  return gs.mouse_show_level;
}

void MouseHideIn(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  BusyScope busy;
  --gs.mouse_show_level;
  // The rectangle the cursor covers on the screen: its image is drawn with the hot spot at
  // the position, so a cursor whose hot spot is not its top left reaches up and left of it.
  const bool enabled = gs.mouse_image != nullptr;
  const int32_t cx1 = gs.mouse_x - gs.mouse_hot_x, cy1 = gs.mouse_y - gs.mouse_hot_y;
  const int32_t cx2 = enabled ? cx1 + ir::WidthMinusOne(gs.mouse_image) : cx1;
  const int32_t cy2 = enabled ? cy1 + ir::HeightMinusOne(gs.mouse_image) : cy1;
  // Both rectangles include their edges: a 16-pixel-wide cursor at column 100 with hot spot 0
  // covers 100 to 115, so it overlaps an area starting at 115 but not one starting at 116.
  const bool overlaps = cx1 <= x2 && cx2 >= x1 && cy1 <= y2 && cy2 >= y1;
  if (overlaps && gs.mouse_show_level < 0) {
    MouseErase();
  } else if (gs.mouse_show_level == -1) {
    // Only the step from level 0 to -1 freezes. The cursor stays painted, and the freeze keeps
    // events from moving it into the rectangle; the MouseShow that returns to level 0 lifts it
    // through MouseDraw.
    gs.mouse_flags |= kMouseFrozen;
  }
}

void MouseForceHide() {
  BusyScope busy;
  // One above the smallest int32_t, so later MouseShow calls cannot practically count up to 0,
  // while one further MouseHide still fits without overflow.
  gs.mouse_show_level = -0x7FFFFFFF;
  MouseErase();
}

void MouseForceShow() {
  BusyScope busy;
  gs.mouse_show_level = 0;
  MouseDraw();
}

// The flag does not last through a redraw: MouseDraw clears it whenever the show level is 0, so
// moving the cursor or changing its image ends the freeze too. While it is set, button states are
// still recorded and the event hook still runs.
void MouseFreeze() { gs.mouse_flags |= kMouseFrozen; }
void MouseUnfreeze() { gs.mouse_flags &= static_cast<uint8_t>(~kMouseFrozen); }

void MouseMoveTo(int32_t x, int32_t y) {
  BusyScope busy;
  // MouseErase finds the covered rectangle from the stored position, so it must run before that
  // changes. On a 640-wide screen x = 650 then becomes 10.
  MouseErase();
  gs.mouse_x = Wrap(x, gs.physx);
  gs.mouse_y = Wrap(y, gs.physy);
  DriverCall(kDriverSetPosition, gs.mouse_x, gs.mouse_y);
  MouseDraw();
}

void MouseSetHotSpot(int32_t x, int32_t y) {
  BusyScope busy;
  MouseErase();
  gs.mouse_hot_x = x;
  gs.mouse_hot_y = y;
  MouseDraw();
}

int32_t MouseSetImage(ImageRecord* image, int32_t key) {
  if (image == nullptr || ir::SignedWord(image, 4) != gs.color_bits ||
      ir::WidthMinusOne(image) < 0 || ir::HeightMinusOne(image) < 0)
    return kMouseBadImage;
  // The tile holds the screen pixels under the cursor, so the image must fit in it. A null tile,
  // as after MouseClose, is refused with the same code.
  if (gs.mouse_bg == nullptr || ir::WidthMinusOne(image) > ir::WidthMinusOne(gs.mouse_bg) ||
      ir::HeightMinusOne(image) > ir::HeightMinusOne(gs.mouse_bg))
    return kMouseLargerThanTile;
  BusyScope busy;
  UnlockImage(gs.mouse_image);
  MouseErase();
  gs.mouse_key = key;
  // Only the pointer is kept, so the image must stay loaded while it is the cursor. A key of -1
  // makes the drawing opaque.
  gs.mouse_image = image;
  LockImage(image);
  MouseDraw();
  return kMouseDone;
}

int32_t MouseSetTileSize(int32_t width, int32_t height) {
  if (gs.mouse_image == nullptr || ir::WidthMinusOne(gs.mouse_image) + 1 > width ||
      ir::HeightMinusOne(gs.mouse_image) + 1 > height)
    return kMouseTileTooSmall;
  char name[16] = {};
  UniqueName(name);
  // The new tile is made under a temporary name first, so a failure leaves the present tile and
  // cursor untouched.
  if (CreateImage(width, height, gs.color_bits, name, gs.current_palette_name) != 0)
    return kMouseTileNotMade;
  BusyScope busy;
  UnlockImage(gs.mouse_bg);
  // The old tile still holds the pixels under the cursor, so they go back to the screen before it
  // is unloaded.
  MouseErase();
  UnloadImage(kMouseTileName);
  RenameImage(name, kMouseTileName);
  gs.mouse_bg = GetImage(kMouseTileName);
  LockImage(gs.mouse_bg);
  MouseDraw();
  return kMouseDone;
}

void MouseSetArea(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  MouseSetXRange(x1, x2);
  MouseSetYRange(y1, y2);
}

// Only the driver learns the limits; gs.mouse_x and gs.mouse_y keep their values until an event or
// a move changes them.
void MouseSetXRange(int32_t x1, int32_t x2) { DriverCall(kDriverXLimits, x1, x2); }
void MouseSetYRange(int32_t y1, int32_t y2) { DriverCall(kDriverYLimits, y1, y2); }
void MouseSetSpeed(int32_t horizontal, int32_t vertical) {
  DriverCall(kDriverMickeyRatio, horizontal, vertical);
}

}  // namespace svga
