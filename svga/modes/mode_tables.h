// The mode tables: the usable modes by colour category, each table sorted by height and
// then width, built once by InitGraphics from the tweaked VGA modes and the VESA mode list.
#pragma once

#include <cstdint>

namespace svga {

// Categories of GraphicsState::mode_tables.
inline constexpr int32_t kCategoryTweaked = 0;     ///< the tweaked VGA modes
inline constexpr int32_t kCategory256Colours = 1;  ///< VESA modes of 8 bits per pixel
inline constexpr int32_t kCategory32kColours = 2;  ///< VESA modes of 15 bits per pixel
inline constexpr int32_t kCategory64kColours = 3;  ///< VESA modes of 16 bits per pixel
inline constexpr int32_t kCategory24Bit = 4;       ///< VESA modes of 24 bits per pixel
inline constexpr int32_t kCategory24BitAlpha = 5;  ///< VESA modes of 32 bits per pixel
/// PrintModeTables: every category.
inline constexpr int32_t kAllCategories = -1;

/// The size of one tweaked VGA mode.
struct TweakedMode {
  uint16_t width;   ///< pixels per row
  uint16_t height;  ///< rows
};

// The tweaked VGA modes; a tweaked entry of category 0 carries its index here as its mode
// number. The last one (640x400) enters only as the companion of a VESA 640x400 mode.
inline constexpr int32_t kTweakedModeCount = 15;  ///< entries of kTweakedModes
inline constexpr int32_t kTweaked640x400 = 14;    ///< index of the 640x400 mode
/// The tweaked VGA modes by index.
inline constexpr TweakedMode kTweakedModes[kTweakedModeCount] = {
    {320, 200}, {320, 240}, {360, 200}, {360, 240}, {376, 282}, {320, 400}, {320, 480}, {360, 400},
    {360, 480}, {360, 360}, {376, 308}, {376, 564}, {256, 400}, {256, 480}, {640, 400}};

/// Inserts after every entry of the same height and width, before the first that sorts
/// after it. A full table (32 entries) or a category out of range stays as it is.
void AddModeEntry(int32_t category, int32_t width, int32_t height, int32_t mode);

/// Empties the six tables and fills them: when the card is VGA compatible (card_flags 04h)
/// the tweaked modes but 640x400 enter category 0; every mode of `vesa_modes` (ending at
/// FFFFh; null for none) that GetModeInfo finds usable with a non-zero size enters the
/// category of its depth (8, 15, 16, 24 or 32 bits). A VESA 640x400 8-bit mode brings the
/// tweaked 640x400 entry into category 0 as well on a VGA compatible card.
void BuildModeTables(const uint16_t* vesa_modes);

/// Prints one category, or every category for kAllCategories, to standard output: the
/// label, then "WxH (mode) , " per entry, three entries to a line.
void PrintModeTables(int32_t category);

/// The label of a category ("\nXModes (Tweaked) : " ...); null out of range.
const char* ModeCategoryLabel(int32_t category);

}  // namespace svga
