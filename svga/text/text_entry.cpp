/*
 * Runs a one-line text input field on the screen. EditFontText makes an image to hold the pixels
 * under the cursor, narrows the view to the field, draws the text and then repeats
 * EntryField::step until a key or a mouse press ends the entry. Each step shows the cursor, waits
 * for one event, takes the cursor down, edits the caller's buffer in place, scrolls and redraws
 * from the first changed character. The mouse pointer is hidden whenever the field is drawn, and
 * the view, the pointer and the save-under image are put back before returning.
 */
#include "svga/text/text_entry.h"

#include <algorithm>
#include <cstring>

#include "svga/core/flags.h"
#include "svga/core/geometry.h"
#include "svga/core/graphics_state.h"
#include "svga/files/name_helpers.h"
#include "svga/image/image_list.h"
#include "svga/mouse/mouse_cursor.h"
#include "svga/mouse/mouse_redraw.h"
#include "svga/platform/interrupts.h"
#include "svga/platform/keyboard.h"
#include "svga/text/font_widths.h"
#include "svga/text/text_drawing.h"
#include "svga/view/view.h"

namespace svga {
namespace {

constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kTab = 9;
constexpr int kBackTab = 15;
constexpr int kBackspace = 8;
constexpr int kExtended = 0;
constexpr int kLeft = 75;
constexpr int kRight = 77;
constexpr int kHome = 71;
constexpr int kEnd = 79;
constexpr int kInsert = 82;
constexpr int kDelete = 83;
constexpr int kUp = 72;
constexpr int kDown = 80;
constexpr int kPageUp = 73;
constexpr int kPageDown = 81;
constexpr int kFirstPrintable = 32;
constexpr int kLastPrintable = 127;
// Tells the loop in EditFontText to go on, so it must stay different from every kEdit result.
constexpr int kNoResult = -100;
// mouse_buttons bits 0 and 1: the buttons held now, which a taken press leaves.
constexpr uint8_t kHeldButtons = 0x03;

Rect16 Rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return {static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
          static_cast<int16_t>(y2)};
}

bool InsertMode() { return (gs.lib_flags & kLibInsertMode) != 0; }

class EntryField {
 public:
  EntryField(const Font* font, int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour,
             int32_t background, char* buffer, int32_t length, int32_t options)
      : font_(font),
        x_(x),
        y_(y),
        width_(width),
        height_(height),
        colour_(colour),
        background_(background),
        buffer_(buffer),
        length_(length),
        options_(options),
        vy_((std::max<int32_t>(height, font->cell_height) - font->cell_height) / 2),
        hx_(font->blank_width / 2) {}

  Box field() const { return {x_, y_, x_ + width_ - 1, y_ + height_ - 1}; }

  // Draws from the start of the buffer, so it fits only while first_ is still 0, as it is before
  // the first step.
  void drawWhole() {
    const Rect16 box = Rect(x_, y_, x_ + width_ - 1, y_ + height_ - 1);
    gs.routines.fillRect(&box, background_);
    DrawFontTextColourOpaque(font_, textX(), textY(), buffer_, colour_, background_);
  }

  void placeCursor(int32_t cursor) {
    const auto n = static_cast<int32_t>(std::strlen(buffer_));
    cursor_ = cursor < 0 ? n : cursor;
    // Keeps the cursor on a character the field can hold: in a full field of 10 it stops at 9, on
    // the last character, not after it.
    cursor_ = std::min({cursor_, n, length_ - 1});
  }

  // One step: cursor shown, an event awaited (a mouse press or a key), the cursor taken
  // down, the event applied. The result, or kNoResult to go on.
  int32_t step(ImageRecord* save_under) {
    const auto n = static_cast<int32_t>(std::strlen(buffer_));
    // Index of the first character to redraw; -1 means the text on the screen still stands.
    int32_t changed = -1;
    // The text cursor is drawn while the pointer is still hidden, so the pointer's pixels do not
    // end up in the save-under image.
    showCursor(save_under);
    MouseShow();
    int32_t result = kNoResult;
    int key = -1;
    for (;;) {
      if ((gs.mouse_buttons & kPressBits) != 0) {
        if (!insideField(gs.mouse_x, gs.mouse_y)) {
          // An ignored press stays pending in gs.mouse_buttons and the loop goes on to look for a
          // key. A press that ends the entry is not cleared either, so the caller can still act on
          // it.
          if ((options_ & kEditIgnoreOutside) == 0) {
            result = kEditPressOutside;
            break;
          }
        } else {
          takePress();
          break;
        }
      }
      if (KeyPressed()) {
        key = WaitKey();
        break;
      }
    }
    const Box box = field();
    MouseHideIn(box.x1, box.y1, box.x2, box.y2);
    // The saved pixels belong to the text as it was, so they go back before the edit and the
    // redraw.
    hideCursor(save_under);
    if (result == kNoResult && key >= 0) result = applyKey(key, n, changed);
    if (result != kNoResult) return result;
    // Scrolling may move changed to the new first character, so it has to come before the redraw.
    scroll(changed);
    if (changed >= 0) redrawFrom(changed);
    return kNoResult;
  }

 private:
  static constexpr uint8_t kPressBits = kMouseLeftPressed | kMouseRightPressed;

  bool insideField(int32_t px, int32_t py) const {
    return px >= x_ && px < x_ + width_ && py >= y_ && py < y_ + height_;
  }

  // A press inside the field: taken (only the held-button bits stay), and the cursor goes
  // to the character under the pointer unless the options keep it.
  void takePress() {
    {
      const InterruptsHeld held;  // the handler sets these bits at interrupt time
      gs.mouse_buttons = static_cast<uint8_t>(gs.mouse_buttons & kHeldButtons);
    }
    if ((options_ & kEditNoClickMoves) != 0) return;
    const auto n = static_cast<int32_t>(std::strlen(buffer_));
    // Looks for the first character starting at or beyond the target, then steps back to the one
    // before it. With advances of 8 and five characters shown, a target of 20 stops at the fourth,
    // which starts at 24, and picks the third. If no start reaches that far, the cursor goes to
    // the end of the text.
    const int32_t target = gs.mouse_x - x_;
    int32_t cursor = first_;
    bool stopped_on_width = false;
    while (cursor < n) {
      if (widthTo(cursor) >= target) {
        stopped_on_width = true;
        break;
      }
      ++cursor;
    }
    if (stopped_on_width && cursor > first_) --cursor;
    cursor_ = std::min(cursor, length_ - 1);
  }

  int32_t textX() const { return x_ + hx_; }
  int32_t textY() const { return y_ + vy_; }
  // Pixels from the first shown character to position, which should not lie before first_.
  int32_t widthTo(int32_t position) const {
    return FontTextWidthN(font_, buffer_ + first_, position - first_);
  }

  Rect16 cursorShape() const {
    const int32_t cx = textX() + widthTo(cursor_);
    const int32_t top = textY();
    const int32_t cell_height = font_->cell_height;
    // Insert mode shows a thin upright line; overwrite mode shows a bar two rows high under the
    // character, at rows 12 and 13 of a cell 16 high.
    if (InsertMode()) return Rect(cx + 1, top + 1, cx + 1, top + cell_height - 2);
    const int32_t advance = CharAdvance(font_, static_cast<uint8_t>(buffer_[cursor_]));
    // At the end of the text the character is the terminator, whose advance may be -1, so the bar
    // is at least 2 wide. The inner max keeps the upper bound from falling below the lower one,
    // which std::clamp requires.
    const int32_t wide = std::clamp<int32_t>(advance, 2, std::max<int32_t>(2, font_->cell_width));
    const int32_t row = top + cell_height - cell_height / 4;
    return Rect(cx, row, cx + wide - 1, row + 1);
  }

  // The cursor's rectangle within the view, or false when none of it shows.
  bool visibleCursor(Rect16& shape) const {
    shape = cursorShape();
    Box clipped;
    if (ClipRectToView(&shape, &clipped) != 0) return false;
    shape = Rect(clipped.x1, clipped.y1, clipped.x2, clipped.y2);
    return true;
  }

  void showCursor(ImageRecord* save_under) {
    // The clipped rectangle is kept in cursor_rect_, so hideCursor restores just what was covered
    // without working out the shape again.
    cursor_shown_ = visibleCursor(cursor_rect_);
    if (!cursor_shown_) return;
    gs.routines.getImage(&cursor_rect_, save_under, cursor_rect_.x1, cursor_rect_.y1);
    gs.routines.fillRect(&cursor_rect_, gs.text_cursor_colour);
  }

  void hideCursor(ImageRecord* save_under) {
    if (!cursor_shown_) return;
    gs.routines.putImage(&cursor_rect_, save_under, cursor_rect_.x1, cursor_rect_.y1);
    cursor_shown_ = false;
  }

  // Closes the gap with the terminator included: removing position 1 of "abc" moves two bytes, the
  // c and the zero.
  void removeAt(int32_t position, int32_t n) {
    std::memmove(buffer_ + position, buffer_ + position + 1, static_cast<size_t>(n - position));
  }

  // Inserts only while there is room; in a full field, insert mode overwrites too. The shift takes
  // the terminator along, and typing at the end writes a new one first, so the buffer needs
  // length_ + 1 bytes.
  void type(char c, int32_t n, int32_t& changed) {
    if (InsertMode() && n < length_) {
      std::memmove(buffer_ + cursor_ + 1, buffer_ + cursor_, static_cast<size_t>(n - cursor_ + 1));
    } else if (cursor_ == n) {
      buffer_[cursor_ + 1] = '\0';
    }
    buffer_[cursor_] = c;
    changed = cursor_;
    // On the last place the cursor stays, so further typing replaces the last character.
    if (cursor_ < length_ - 1) ++cursor_;
  }

  int32_t applyExtended(int code, int32_t n, int32_t& changed) {
    switch (code) {
      case kLeft:
        if (cursor_ > 0) --cursor_;
        return kNoResult;
      case kRight:
        // The place after the last character can be reached only while the field has room for
        // another; kEnd follows the same rule.
        if (cursor_ < n && (cursor_ < n - 1 || n < length_)) ++cursor_;
        return kNoResult;
      case kHome: cursor_ = 0; return kNoResult;
      case kEnd: cursor_ = n < length_ ? n : n - 1; return kNoResult;
      // The mode lives in the shared library flags, so it outlasts this entry.
      case kInsert: gs.lib_flags ^= kLibInsertMode; return kNoResult;
      case kDelete:
        if (cursor_ < n) {
          removeAt(cursor_, n);
          changed = cursor_;
        }
        return kNoResult;
      case kUp: return kEditUp;
      case kDown: return kEditDown;
      case kPageUp: return kEditPageUp;
      case kPageDown: return kEditPageDown;
      default: return kNoResult;
    }
  }

  int32_t applyKey(int key, int32_t n, int32_t& changed) {
    switch (key) {
      case kEnter: return kEditEnter;
      case kEscape: return kEditEscape;
      case kTab: return kEditTab;
      case kBackTab: return kEditBackTab;
      case kBackspace:
        if (cursor_ > 0) {
          removeAt(cursor_ - 1, n);
          --cursor_;
          changed = cursor_;
        }
        return kNoResult;
      // A zero announces a two-part key, whose second code is read here.
      case kExtended: return applyExtended(WaitKey(), n, changed);
      default:
        if (key >= kFirstPrintable && key <= kLastPrintable)
          type(static_cast<char>(key), n, changed);
        return kNoResult;
    }
  }

  // Keeps the cursor in sight, with a blank's width to spare on the right. With a blank width of
  // 8, a field 80 wide and advances of 8, a cursor nine characters after first_ still fits; at
  // ten, first_ moves up by one.
  void scroll(int32_t& changed) {
    if (cursor_ < first_) {
      first_ = cursor_;
      changed = first_;
      return;
    }
    // A blank width wider than the field alone would never be satisfied: the cursor's own
    // character stays the first shown.
    while (first_ < cursor_ && font_->blank_width + widthTo(cursor_) > width_) {
      ++first_;
      changed = first_;
    }
  }

  void redrawFrom(int32_t changed) {
    const int32_t x0 = textX() + widthTo(changed);
    const Rect16 box =
        Rect(x0, textY(), textX() + length_ * font_->cell_width, textY() + font_->cell_height);
    // The opaque draw fills only the width of the remaining text, so this wider fill clears what a
    // removed character leaves at the right.
    gs.routines.fillRect(&box, background_);
    DrawFontTextColourOpaque(font_, x0, textY(), buffer_ + changed, colour_, background_);
  }

  const Font* font_;
  int32_t x_, y_, width_, height_;
  int32_t colour_, background_;
  char* buffer_;
  int32_t length_;
  int32_t options_;
  // Offsets of the text within the field: vy_ centres the cell, 3 for a height of 20 and a cell of
  // 14, and is 0 when the field is lower than the cell; hx_ is half a blank.
  int32_t vy_, hx_;
  // Index of the first character shown; it grows as the text scrolls left.
  int32_t first_ = 0;
  int32_t cursor_ = 0;
  bool cursor_shown_ = false;
  Rect16 cursor_rect_;
};

// The buffer must hold length + 1 bytes. A null initial keeps the text already there, and memmove
// allows initial to point into the buffer itself.
void CopyInitial(char* buffer, int32_t length, const char* initial) {
  if (initial != nullptr) {
    const size_t copied = strnlen(initial, static_cast<size_t>(length));
    std::memmove(buffer, initial, copied);
    buffer[copied] = '\0';
  } else if (strnlen(buffer, static_cast<size_t>(length) + 1) > static_cast<size_t>(length)) {
    buffer[length] = '\0';  // a text longer than the field holds is cut to it
  }
}

}  // namespace

int32_t EditFontText(const Font* font, int32_t x, int32_t y, int32_t width, int32_t height,
                     int32_t colour, int32_t background, const char* initial, char* buffer,
                     int32_t length, int32_t cursor, int32_t options) {
  if (font == nullptr || font->width_table == nullptr) return kEditNoFont;
  if (buffer == nullptr || length < 1) return kEditNoBuffer;
  char save_name[16];
  UniqueName(save_name);
  // Made before the view or the screen is touched, so a failure can return with nothing to undo.
  // One cell is room enough for the cursor shapes of ordinary fonts.
  if (CreateImage(std::max<int32_t>(font->cell_width, 1), std::max<int32_t>(font->cell_height, 1),
                  8, save_name, "DEFAULT") != kImageDone) {
    return kEditNoMemory;
  }
  ImageRecord* save_under = GetImage(save_name);

  EntryField entry(font, x, y, width, height, colour & 0xFF, background & 0xFF, buffer, length,
                   options);
  const Box field = entry.field();
  // Clips drawing and the cursor to the field; PopView below must match it.
  PushIntersectView(field.x1, field.y1, field.x2, field.y2);
  MouseHideIn(field.x1, field.y1, field.x2, field.y2);
  CopyInitial(buffer, length, initial);
  entry.drawWhole();

  int32_t result = kEditShown;
  if ((options & kEditDisplayOnly) == 0) {
    // Drops keys pressed before the field appeared, so they do not land in it.
    FlushKeyboard();
    entry.placeCursor(cursor);
    do {
      result = entry.step(save_under);
    } while (result == kNoResult);
  }
  // Matches the hide before drawWhole for a display-only call, or the one in the last step
  // otherwise.
  MouseShow();
  UnloadImage(save_name);
  PopView();
  return result;
}

int32_t EditText(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour,
                 int32_t background, const char* initial, char* buffer, int32_t length,
                 int32_t cursor, int32_t options) {
  // With no current font, this returns kEditNoFont from the first check.
  return EditFontText(gs.current_font, x, y, width, height, colour, background, initial, buffer,
                      length, cursor, options);
}

}  // namespace svga
