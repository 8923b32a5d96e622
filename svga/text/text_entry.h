// The one-line text entry field: a buffer edited in a rectangle of the screen with the
// keyboard (characters, cursor keys, Home/End, Backspace/Delete, Insert) and the mouse (a
// press puts the cursor under the pointer; a press outside ends the field).
//
// The field draws its text with DrawFontTextColourOpaque, scrolls it sideways to keep the
// cursor in view and shows the cursor in text_cursor_colour: a bar in insert mode
// (lib_flags bit 16, kept from field to field, toggled by Insert), an underline in
// overwrite mode.
#pragma once

#include <cstdint>

#include "svga/core/font_record.h"

namespace svga {

/// Option: a press inside the field does not move the cursor.
inline constexpr int32_t kEditNoClickMoves = 0x100;
/// Option: a press outside the field is ignored.
inline constexpr int32_t kEditIgnoreOutside = 0x200;
/// Option: draw the field and return 0 without reading a key.
inline constexpr int32_t kEditDisplayOnly = 0x400;

/// EditFontText results.
inline constexpr int32_t kEditShown = 0;
/// Enter.
inline constexpr int32_t kEditEnter = 1;
/// Escape.
inline constexpr int32_t kEditEscape = 2;
/// Tab.
inline constexpr int32_t kEditTab = 3;
/// Character code 15 (Shift+Tab).
inline constexpr int32_t kEditBackTab = 4;
/// Up.
inline constexpr int32_t kEditUp = 5;
/// Down.
inline constexpr int32_t kEditDown = 6;
/// Page Up.
inline constexpr int32_t kEditPageUp = 7;
/// Page Down.
inline constexpr int32_t kEditPageDown = 8;
/// A mouse press outside the field.
inline constexpr int32_t kEditPressOutside = 100;
/// No font.
inline constexpr int32_t kEditNoFont = -1;
/// No buffer, or a length below 1.
inline constexpr int32_t kEditNoBuffer = -2;
/// No memory for the cursor's save-under image.
inline constexpr int32_t kEditNoMemory = -3;

/// Runs the field at (x, y), width x height, text in `colour` on `background`. `buffer`
/// holds `length` characters and the terminating NUL; `initial` (when given) is copied
/// into it first. `cursor` is the starting position (negative: the end of the text).
/// Returns how the field was left (see the results above).
int32_t EditFontText(const Font* font, int32_t x, int32_t y, int32_t width, int32_t height,
                     int32_t colour, int32_t background, const char* initial, char* buffer,
                     int32_t length, int32_t cursor, int32_t options);

/// EditFontText with the current font.
int32_t EditText(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour,
                 int32_t background, const char* initial, char* buffer, int32_t length,
                 int32_t cursor, int32_t options);

}  // namespace svga
