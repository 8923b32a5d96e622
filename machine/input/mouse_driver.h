// The mouse driver behind interrupt 33h: a two-button pointer with a position held in
// screen pixels, limits, a mickey ratio and the one event handler a program installs with
// function 0Ch. Input from the frontends is queued here and handed to the handler one
// event per interrupt window, as the driver's hardware interrupt would.
#pragma once

#include <cstdint>
#include <deque>

#include "machine/bios/service_extension.h"
#include "svga/core/far_address.h"

namespace vpc {

// Event mask bits of function 0Ch and of the handler's AX.
inline constexpr uint16_t kMouseMoved = 0x01;
inline constexpr uint16_t kMouseLeftDown = 0x02;
inline constexpr uint16_t kMouseLeftUp = 0x04;
inline constexpr uint16_t kMouseRightDown = 0x08;
inline constexpr uint16_t kMouseRightUp = 0x10;

// What the handler is called with: AX = events, BX = buttons, CX = x, DX = y.
struct MouseDriverEvent {
  uint16_t events = 0;
  uint16_t buttons = 0;
  int16_t x = 0;
  int16_t y = 0;
};

class MouseDriver final : public ServiceExtension {
 public:
  // Queued events beyond this are dropped, as a driver's buffer overflows.
  static constexpr size_t kQueueLimit = 4096;

  bool handle(CpuContext& cpu) override;

  // Input. A move goes to a position in screen pixels (clamped to the limits); a relative
  // move is in mickeys and is scaled by the ratio of function 0Fh. Buttons: bit 0 left,
  // bit 1 right.
  void moveTo(int32_t x, int32_t y);
  void moveBy(int32_t mickeys_x, int32_t mickeys_y);
  void setButtons(uint16_t buttons);

  // The next event for the handler, if one is installed for it; removed from the queue.
  // None while the handler runs: the driver does not call it again from inside itself
  // (its drawing may enable interrupts), the event waits until the handler has returned.
  bool takeEvent(MouseDriverEvent& event, svga::FarAddress& handler);
  bool hasPendingEvent() const { return handler_installed_ && !in_handler_ && !queue_.empty(); }
  // Around the call of the handler.
  void enterHandler() { in_handler_ = true; }
  void leaveHandler() { in_handler_ = false; }
  size_t queuedEvents() const { return queue_.size(); }

  int32_t x() const { return x_; }
  int32_t y() const { return y_; }
  uint16_t buttons() const { return buttons_; }
  int32_t cursorLevel() const { return cursor_level_; }
  uint16_t mickeysX() const { return mickeys_x_; }
  uint16_t mickeysY() const { return mickeys_y_; }

 private:
  void reset();
  void queue(uint16_t events);
  void clampPosition();

  int32_t x_ = 0, y_ = 0;
  int32_t min_x_ = 0, max_x_ = 639, min_y_ = 0, max_y_ = 199;
  uint16_t buttons_ = 0;
  int32_t cursor_level_ = -1;  // the driver's own cursor: shown at 0
  uint16_t mickeys_x_ = 8, mickeys_y_ = 16;
  int32_t remainder_x_ = 0, remainder_y_ = 0;
  bool handler_installed_ = false;
  bool in_handler_ = false;
  uint16_t handler_mask_ = 0;
  svga::FarAddress handler_;
  std::deque<MouseDriverEvent> queue_;
};

}  // namespace vpc
