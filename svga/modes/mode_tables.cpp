/*
 * Keeps the lists of usable display modes in gs.mode_tables, one table per colour category, and
 * prints them. BuildModeTables empties the tables, then passes candidates from the tweaked list
 * and the VESA list to AddModeEntry, which puts each straight into its sorted place, so no
 * separate sort follows. PrintModeTables only reads the result, so the tables must be built before
 * it is called.
 */
#include "svga/modes/mode_tables.h"

#include <cstdio>

#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/modes/init_graphics.h"

namespace svga {
namespace {

constexpr const char* kCategoryLabels[kModeCategories] = {
    "\nXModes (Tweaked) : ", "\nSVGA 256 Colors  : ", "\nSVGA 32k Colors  : ",
    "\nSVGA 64k Colors  : ", "\nSVGA 24 bit      : ", "\nSVGA 24 bit+alfa : "};

constexpr int kEntriesPerLine = 3;
constexpr char kContinuationLine[] = "\n                   ";

// Height decides before width: 320x240 sorts after 360x200 although it is narrower. Equal sizes
// give false, which keeps modes of one size in the order they were added.
bool SortsAfter(const ModeTableEntry& entry, int32_t width, int32_t height) {
  if (entry.height != height) return entry.height > height;
  return entry.width > width;
}

int32_t CategoryOfDepth(int32_t bits) {
  switch (bits) {
    case 8: return kCategory256Colours;
    case 15: return kCategory32kColours;
    case 16: return kCategory64kColours;
    case 24: return kCategory24Bit;
    case 32: return kCategory24BitAlpha;
    default: return -1;
  }
}

// Indexes the label and the table unchecked; PrintModeTables keeps the category in range.
void PrintCategory(int32_t category) {
  const ModeTable& table = gs.mode_tables[category];
  std::fputs(kCategoryLabels[category], stdout);
  for (int32_t i = 0; i < table.count; ++i) {
    // The break comes before the fourth, seventh and later such entries, so a table of exactly
    // three ends without an empty continuation line.
    if (i > 0 && i % kEntriesPerLine == 0) std::fputs(kContinuationLine, stdout);
    const ModeTableEntry& entry = table.entry[i];
    std::printf("%dx%d (%d) , ", entry.width, entry.height, entry.mode);
  }
}

}  // namespace

const char* ModeCategoryLabel(int32_t category) {
  if (category < 0 || category >= kModeCategories) return nullptr;
  return kCategoryLabels[category];
}

void AddModeEntry(int32_t category, int32_t width, int32_t height, int32_t mode) {
  if (category < 0 || category >= kModeCategories) return;
  ModeTable& table = gs.mode_tables[category];
  if (table.count >= kModeTableEntries) return;
  // Adding 360x200 to 320x200, 320x240 stops at position 1, because 240 is above 200.
  int32_t position = 0;
  while (position < table.count && !SortsAfter(table.entry[position], width, height)) ++position;
  // Runs from the end down so that each entry is copied before it is overwritten; the capacity
  // check above guarantees the extra slot.
  for (int32_t i = table.count; i > position; --i) table.entry[i] = table.entry[i - 1];
  table.entry[position] = {static_cast<uint16_t>(width), static_cast<uint16_t>(height),
                           static_cast<uint16_t>(mode)};
  ++table.count;
}

void BuildModeTables(const uint16_t* vesa_modes) {
  // Resetting the count is enough, since entries at or beyond it are not read.
  for (ModeTable& table : gs.mode_tables) table.count = 0;
  const bool vga_compatible = (gs.card_flags & kCardVgaCompatible) != 0;
  if (vga_compatible) {
    for (int32_t i = 0; i < kTweakedModeCount; ++i) {
      if (i == kTweaked640x400) continue;
      AddModeEntry(kCategoryTweaked, kTweakedModes[i].width, kTweakedModes[i].height, i);
    }
  }
  if (vesa_modes == nullptr) return;
  for (const uint16_t* mode = vesa_modes; *mode != 0xFFFF; ++mode) {
    int32_t width = 0, height = 0, bits = 0;
    if (GetModeInfo(*mode, &width, &height, &bits) != kModeInfoUsable) continue;
    if (width == 0 || height == 0) continue;
    const int32_t category = CategoryOfDepth(bits);
    // A depth without a category, such as 4 bits, is left out.
    if (category < 0) continue;
    AddModeEntry(category, width, height, *mode);
    const TweakedMode& tweaked = kTweakedModes[kTweaked640x400];
    if (vga_compatible && category == kCategory256Colours && width == tweaked.width &&
        height == tweaked.height) {
      AddModeEntry(kCategoryTweaked, tweaked.width, tweaked.height, kTweaked640x400);
    }
  }
}

void PrintModeTables(int32_t category) {
  if (category == kAllCategories) {
    for (int32_t i = 0; i < kModeCategories; ++i) PrintCategory(i);
  } else if (category >= 0 && category < kModeCategories) {
    PrintCategory(category);
  }
  std::fflush(stdout);
}

}  // namespace svga
