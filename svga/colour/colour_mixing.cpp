/*
 * Finds palette indexes for colours through a table of 32 x 32 x 32 cells, addressed by the top 5
 * bits of each component. The mixing functions fetch two entries of the current palette, combine
 * them per channel and look the result up in the same table. Palette and table are separate
 * pointers in the shared state gs, and the answers are meaningful only while the table was built
 * for that palette.
 */
#include "svga/colour/colour_mixing.h"

#include <algorithm>

#include "svga/core/graphics_state.h"

namespace svga {
namespace {

constexpr int kCellsPerAxis = 32;
// Offset of the gray cell (g, g, g): g x (1024 + 32 + 1).
constexpr int kGrayCellStride = 1057;

int LookupComponents(int red, int green, int blue) {
  return LookupColourCell(red >> 3, green >> 3, blue >> 3);
}

const PaletteEntry* CurrentEntry(int index) {
  if (gs.current_palette == nullptr) return nullptr;
  return &gs.current_palette->entry[index & 0xFF];
}

}  // namespace

int LookupColourCell(int red5, int green5, int blue5) {
  if (gs.current_conversion == nullptr) return 0;
  // Red varies fastest and blue slowest: red 3, green 2, blue 1 is cell 1024 + 64 + 3 = 1091. The
  // masks keep the cell within 0 to 32767 for any arguments.
  int cell =
      (blue5 & 31) * kCellsPerAxis * kCellsPerAxis + (green5 & 31) * kCellsPerAxis + (red5 & 31);
  return gs.current_conversion->index[cell];
}

int MatchColour(int red, int green, int blue) {
  // Components are 0..255; outside that range the cell coordinate keeps its low 5 bits,
  // so the lookup stays inside the table.
  return LookupComponents(red, green, blue);
}

int MatchColourClamped(int red, int green, int blue) {
  return LookupComponents(std::clamp(red, 0, 255), std::clamp(green, 0, 255),
                          std::clamp(blue, 0, 255));
}

int MatchPackedColour(PackedRGB colour) {
  // Red is in the low byte, green in the next and blue in the third: FF8040h gives cells red 8,
  // green 16, blue 31.
  return LookupColourCell((colour >> 3) & 31, (colour >> 11) & 31, (colour >> 19) & 31);
}

int BlendColours(int index_a, int index_b, int weight) {
  index_a &= 0xFF;
  index_b &= 0xFF;
  // Returning early keeps the exact index; the lookup could answer with another entry, as it sees
  // only 5 bits per component.
  if (index_a == index_b) return index_a;
  const PaletteEntry* a = CurrentEntry(index_a);
  const PaletteEntry* b = CurrentEntry(index_b);
  // Testing one pointer is enough, as both come from the same palette and are null together.
  if (a == nullptr) return 0;
  weight = std::clamp(weight, 0, 256);
  // Weight 64 with reds 200 and 100 gives 12800 + 19200 = 32000, and 32000 >> 11 is cell 15, the
  // cell of the mixed value 125.
  int other = 256 - weight;
  // m / 256 is the mixed 8-bit component; its top 5 bits are the cell: m >> 11.
  return LookupColourCell((weight * a->red + other * b->red) >> 11,
                          (weight * a->green + other * b->green) >> 11,
                          (weight * a->blue + other * b->blue) >> 11);
}

int AddColours(int index_a, int index_b) {
  const PaletteEntry* a = CurrentEntry(index_a);
  const PaletteEntry* b = CurrentEntry(index_b);
  if (a == nullptr) return 0;
  return LookupComponents(std::min(a->red + b->red, 255), std::min(a->green + b->green, 255),
                          std::min(a->blue + b->blue, 255));
}

int SubtractColours(int index_a, int index_b) {
  const PaletteEntry* a = CurrentEntry(index_a);
  const PaletteEntry* b = CurrentEntry(index_b);
  if (a == nullptr) return 0;
  return LookupComponents(std::max(b->red - a->red, 0), std::max(b->green - a->green, 0),
                          std::max(b->blue - a->blue, 0));
}

int WeightedGray(int index_a, int index_b) {
  const PaletteEntry* a = CurrentEntry(index_a);
  const PaletteEntry* b = CurrentEntry(index_b);
  if (a == nullptr || gs.current_conversion == nullptr) return 0;
  int sum = a->red * (1 + (b->red >> 4)) + a->green * (1 + (b->green >> 4)) +
            a->blue * (1 + (b->blue >> 4));
  // The two shifts add up to roughly sum / 205. Full white with channel weights totalling 26 gives
  // 6630, so 25 + 6 = 31, the last gray; larger sums are capped there, and 31 x 1057 = 32767 is
  // the table's last cell.
  int gray = std::min((sum >> 8) + (sum >> 10), kCellsPerAxis - 1);
  return gs.current_conversion->index[gray * kGrayCellStride];
}

}  // namespace svga
