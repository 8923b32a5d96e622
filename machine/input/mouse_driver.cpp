/*
 * Keeps the pointer state that interrupt 33h functions read and set, and turns host input into
 * events for the program's handler. Moves and button changes update the state first and then pass
 * through queue, which filters them by the handler's mask and stores a snapshot. takeEvent later
 * hands them out in order, but not between enterHandler and leaveHandler.
 */
#include "machine/input/mouse_driver.h"

#include <algorithm>
#include <utility>

namespace vpc {
namespace {

int32_t Signed16(uint32_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value)); }
void SetWord(uint32_t& reg, int32_t value) { SetLow16(reg, static_cast<uint16_t>(value)); }

}  // namespace

// Button state and the in-handler flag survive, since a reset may be called by a handler that is
// still running.
void MouseDriver::reset() {
  // A reset takes the pointer to the middle of the default 640x200 range, hides the
  // driver's cursor and removes the handler.
  min_x_ = 0, max_x_ = 639, min_y_ = 0, max_y_ = 199;
  x_ = (max_x_ + 1) / 2;
  y_ = (max_y_ + 1) / 2;
  cursor_level_ = -1;
  mickeys_x_ = 8, mickeys_y_ = 16;
  remainder_x_ = remainder_y_ = 0;
  handler_installed_ = false;
  handler_mask_ = 0;
  handler_ = {};
  queue_.clear();
}

bool MouseDriver::handle(CpuContext& cpu) {
  svga::CpuRegisters& r = cpu.regs;
  switch (Low16(r.eax)) {
    case 0x0000:  // reset and status: AX = FFFFh installed, BX = buttons
      reset();
      SetWord(r.eax, 0xFFFF);
      SetWord(r.ebx, 2);
      return true;
    // The level is capped at 0, so extra shows do not add up, while hides do: two hides from 0
    // give -2 and need two shows.
    case 0x0001: cursor_level_ = std::min(cursor_level_ + 1, 0); return true;
    case 0x0002: --cursor_level_; return true;
    case 0x0003:
      SetWord(r.ebx, buttons_);
      SetWord(r.ecx, x_);
      SetWord(r.edx, y_);
      return true;
    case 0x0004:
      x_ = Signed16(r.ecx);
      y_ = Signed16(r.edx);
      clampPosition();
      return true;
    case 0x0007:
    case 0x0008: {
      int32_t low = Signed16(r.ecx), high = Signed16(r.edx);
      // std::clamp requires low <= high, so reversed limits are swapped before they are stored.
      if (low > high) std::swap(low, high);
      if (Low16(r.eax) == 0x0007) {
        min_x_ = low, max_x_ = high;
      } else {
        min_y_ = low, max_y_ = high;
      }
      clampPosition();
      return true;
    }
    case 0x000C:
      // The extender hands the protected-mode address in ES:EDX through.
      handler_mask_ = Low16(r.ecx);
      handler_ = svga::FarAddress{r.es, r.edx};
      handler_installed_ = handler_mask_ != 0;
      // Mask 0 removes the handler, and events meant for it must not reach one installed later.
      if (!handler_installed_) queue_.clear();
      return true;
    case 0x000F: {
      // Mickeys per 8 pixels; 0 would divide by zero, so it keeps the old ratio.
      if (Low16(r.ecx) != 0) mickeys_x_ = Low16(r.ecx);
      if (Low16(r.edx) != 0) mickeys_y_ = Low16(r.edx);
      return true;
    }
    default: return true;  // functions this driver lacks change nothing
  }
}

void MouseDriver::clampPosition() {
  x_ = std::clamp(x_, min_x_, max_x_);
  y_ = std::clamp(y_, min_y_, max_y_);
}

void MouseDriver::moveTo(int32_t x, int32_t y) {
  const int32_t old_x = x_, old_y = y_;
  x_ = x;
  y_ = y;
  clampPosition();
  // Compared after clamping, so pushing against a limit queues no event.
  if (x_ != old_x || y_ != old_y) queue(kMouseMoved);
}

void MouseDriver::moveBy(int32_t mickeys_x, int32_t mickeys_y) {
  remainder_x_ += mickeys_x * 8;
  remainder_y_ += mickeys_y * 8;
  // The division drops fractions, which the remainders carry over. At 16 mickeys per 8 pixels, 3
  // mickeys give 24 / 16 = 1 pixel with 8 left; the next 3 give 32 / 16 = 2.
  const int32_t dx = remainder_x_ / mickeys_x_, dy = remainder_y_ / mickeys_y_;
  remainder_x_ -= dx * mickeys_x_;
  remainder_y_ -= dy * mickeys_y_;
  moveTo(x_ + dx, y_ + dy);
}

void MouseDriver::setButtons(uint16_t buttons) {
  buttons &= 3;
  const uint16_t pressed = buttons & ~buttons_, released = buttons_ & ~buttons;
  // Stored before queue runs, because the event carries the new button state.
  buttons_ = buttons;
  uint16_t events = 0;
  if ((pressed & 1) != 0) events |= kMouseLeftDown;
  if ((released & 1) != 0) events |= kMouseLeftUp;
  if ((pressed & 2) != 0) events |= kMouseRightDown;
  if ((released & 2) != 0) events |= kMouseRightUp;
  if (events != 0) queue(events);
}

void MouseDriver::queue(uint16_t events) {
  if (!handler_installed_ || (events & handler_mask_) == 0) return;
  MouseDriverEvent event{static_cast<uint16_t>(events & handler_mask_), buttons_,
                         static_cast<int16_t>(x_), static_cast<int16_t>(y_)};
  // On overflow the newest event is lost and the older ones stay.
  if (queue_.size() >= kQueueLimit) return;
  queue_.push_back(event);
}

bool MouseDriver::takeEvent(MouseDriverEvent& event, svga::FarAddress& handler) {
  if (!hasPendingEvent()) return false;
  event = queue_.front();
  queue_.pop_front();
  handler = handler_;
  return true;
}

}  // namespace vpc
