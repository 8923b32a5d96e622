// The font list: named fonts loaded from ".sft" files, owned by the list, and the current
// and second font chosen from it.
//
// Names keep 8 characters and are cut at their first "."; a name looked up is cut the
// same way, so every name finds the entry it made ("Times", "times.sft" and "TIMES" are
// one font). A block shared by several entries is freed with the last of them, its width
// table with it. The current and second font are references into the list and become
// none when their block goes.
#pragma once

#include <cstdint>

#include "svga/core/font_record.h"

namespace svga {

/// True when the block is null or does not begin with "SFT" (letters in either case).
bool BadFont(const void* block);

/// The list index of the font entered under `name`, or -1 (also with no list).
int32_t FindFont(const char* name);

/// The listed font; an unlisted name loads name.sft (".sft" appended unless the name ends
/// with it) through the data-file search, validates it and lists it. Null when the file is
/// missing or refused or memory runs out; the list is then as it was.
Font* GetFont(const char* name);

/// Enters a block (not copied) under the name's first 8 characters, cut at its first ".".
/// 0; 1 an argument null; 2 the list cannot grow.
int32_t RegisterFont(const char* name, Font* font);

/// Removes the entry; the block and its width table are freed when no other entry refers
/// to the block. The current or second font that is that block becomes none.
void UnloadFont(const char* name);

/// all != 0: every entry, then the array (a later RegisterFont starts a new one). all == 0:
/// every entry except those of the current and the second font.
void UnloadFonts(int32_t all);

/// Makes the named font (GetFont) the current font. 0; 1 no such font. The current font's
/// own name (over 12 characters, any case) returns 0 at once.
int32_t SelectFont(const char* name);
/// The same for the second font.
int32_t SelectSecondFont(const char* name);

/// Sets the spacing added to every advance. 0; 1 BadFont or a value outside -128..127.
int32_t SetFontSpacing(Font* font, int32_t value);
/// Sets the advance of width-0 glyphs (the low byte is stored). 0; 1 BadFont or a value
/// outside -128..127.
int32_t SetFontBlankWidth(Font* font, int32_t value);
/// Makes the font proportional (flags bit 0). 0; 1 BadFont.
int32_t SetFontProportional(Font* font);
/// Makes the font fixed-width (clears flags bit 0). 0; 1 BadFont.
int32_t SetFontFixed(Font* font);

/// Frees a font block that is not listed, with its width table.
void FreeFontBlock(Font* font);

}  // namespace svga
