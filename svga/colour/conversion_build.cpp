/*
 * Fills a 32 x 32 x 32 colour cube with palette indexes by letting all usable entries grow outward
 * together from their own cells. BuildConversionTable seeds the entries, then runs passes at
 * offsets 8, 16 and so on, in which Advance moves one front by one plane. The distance array holds
 * the best root so far for each cell and changes in step with the table, so entries compete
 * through it alone. Both scratch arrays last for one call.
 */
#include "svga/colour/conversion_build.h"

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "svga/util/math_tables.h"
#include "svga/util/square_root.h"

namespace svga {
namespace {

constexpr int32_t kCellStep = 8;
constexpr int32_t kFirstCentre = 4;
constexpr int32_t kLastCentre = 252;
// Larger than any real root: the greatest weighted square is about 227,600, with a root of about
// 477, so the first claim on a cell succeeds.
constexpr uint16_t kUnreached = 0xFFFF;
constexpr int32_t kCells = 32768;

enum Axis { kRed = 0, kGreen = 1, kBlue = 2 };

// A front: one axis, one sign, and the box it won on its last plane: two component ranges
// of cell centres over the other two axes (for blue: red and green; for green: red and
// blue; for red: green and blue).
struct Range {
  uint8_t minimum;
  uint8_t maximum;
};
struct FrontBox {
  Range first;
  Range second;
};

// Six fronts per entry, in the order +blue, -blue, +green, -green, +red, -red: one byte of
// live bits and six boxes, 25 bytes.
struct EntryFronts {
  uint8_t live;
  FrontBox box[6];
};
static_assert(sizeof(EntryFronts) == 25);

struct Direction {
  Axis axis;
  int32_t sign;
  Axis first_other;
  Axis second_other;
};
constexpr Direction kDirections[6] = {
    {kBlue, +1, kRed, kGreen}, {kBlue, -1, kRed, kGreen}, {kGreen, +1, kRed, kBlue},
    {kGreen, -1, kRed, kBlue}, {kRed, +1, kGreen, kBlue}, {kRed, -1, kGreen, kBlue},
};

int32_t CellCentre(uint8_t component) { return (component & 0xF8) + kFirstCentre; }

int32_t Weighted(Axis axis, int32_t difference) {
  const int32_t square = difference * difference;
  switch (axis) {
    case kRed: return square;
    case kGreen: return 2 * square;
    case kBlue: return square / 2;
  }
  return square;
}

// Red varies fastest. Centres red 12, green 20, blue 4 give 0 * 1024 + 2 * 32 + 1 = 65. The shifts
// accept any value within a cell, which Advance relies on for its plane.
int32_t CellIndex(const int32_t (&centre)[3]) {
  return (centre[kBlue] >> 3) * 1024 + (centre[kGreen] >> 3) * 32 + (centre[kRed] >> 3);
}

uint8_t Lower(int32_t centre) {
  return static_cast<uint8_t>(centre > kFirstCentre + kCellStep ? centre - kCellStep
                                                                : kFirstCentre);
}
uint8_t Upper(int32_t centre) {
  return static_cast<uint8_t>(centre < kLastCentre - kCellStep ? centre + kCellStep : kLastCentre);
}

// The three box shapes share out the neighbouring cells without overlap: away from the cube's
// edges each blue front tests 9 cells, each green 3 and each red 1, which makes 18 + 6 + 2 = 26,
// all the neighbours of the seed cell.
void Seed(EntryFronts& fronts, const PaletteEntry& entry) {
  const int32_t red = CellCentre(entry.red);
  const int32_t green = CellCentre(entry.green);
  const int32_t blue = CellCentre(entry.blue);
  const FrontBox blue_box = {{Lower(red), Upper(red)}, {Lower(green), Upper(green)}};
  const FrontBox green_box = {{Lower(red), Upper(red)},
                              {static_cast<uint8_t>(blue), static_cast<uint8_t>(blue)}};
  const FrontBox red_box = {{static_cast<uint8_t>(green), static_cast<uint8_t>(green)},
                            {static_cast<uint8_t>(blue), static_cast<uint8_t>(blue)}};
  fronts.live = 0x3F;
  fronts.box[0] = fronts.box[1] = blue_box;
  fronts.box[2] = fronts.box[3] = green_box;
  fronts.box[4] = fronts.box[5] = red_box;
}

struct BuildState {
  const Palette* palette;
  ConversionTable* table;
  uint16_t* distance;
  EntryFronts* fronts;
};

// Pushes front `d` of entry `i` one plane to offset k. False when the front is done.
bool Advance(BuildState& state, int32_t i, int32_t d, int32_t k) {
  const Direction& direction = kDirections[d];
  const PaletteEntry& entry = state.palette->entry[i];
  const int32_t component[3] = {entry.red, entry.green, entry.blue};
  // The plane is offset from the exact component, not from its cell centre, so the distance along
  // the axis is exactly k. Component 103 with k = 8 gives 111, which falls in cell 13, next to the
  // entry's own cell 12.
  const int32_t plane = component[direction.axis] + direction.sign * k;
  if (plane < 0 || plane > 255) return false;

  FrontBox& box = state.fronts[i].box[d];
  const FrontBox won_last = box;
  // An inverted box: the first cell won sets both ends of each range, while won_last still holds
  // the area to scan.
  box = {{255, 0}, {255, 0}};
  const int32_t along = Weighted(direction.axis, k);
  int32_t centre[3];
  centre[direction.axis] = plane;
  bool changed = false;
  for (int32_t a = won_last.first.minimum; a <= won_last.first.maximum; a += kCellStep) {
    centre[direction.first_other] = a;
    const int32_t across_first =
        along + Weighted(direction.first_other, a - component[direction.first_other]);
    for (int32_t b = won_last.second.minimum; b <= won_last.second.maximum; b += kCellStep) {
      centre[direction.second_other] = b;
      const int32_t squared =
          across_first + Weighted(direction.second_other, b - component[direction.second_other]);
      const uint32_t root = numeric::ISqrt(static_cast<uint32_t>(squared));
      const int32_t cell = CellIndex(centre);
      // A tie leaves the cell with its present holder.
      if (root >= state.distance[cell]) continue;
      state.distance[cell] = static_cast<uint16_t>(root);
      state.table->index[cell] = static_cast<uint8_t>(i);
      changed = true;
      if (a < box.first.minimum) box.first.minimum = static_cast<uint8_t>(a);
      if (a > box.first.maximum) box.first.maximum = static_cast<uint8_t>(a);
      if (b < box.second.minimum) box.second.minimum = static_cast<uint8_t>(b);
      if (b > box.second.maximum) box.second.maximum = static_cast<uint8_t>(b);
    }
  }
  const int32_t plane_cell = plane >> 3;
  if (!changed || plane_cell == 0 || plane_cell == 31) return false;
  // The next plane is searched one cell wider on each side, so a region can also spread sideways:
  // 100..108 becomes 92..116. Both ends stay within 4..252.
  for (Range* range : {&box.first, &box.second}) {
    if (range->maximum < kLastCentre)
      range->maximum = static_cast<uint8_t>(range->maximum + kCellStep);
    if (range->minimum > kFirstCentre)
      range->minimum = static_cast<uint8_t>(range->minimum - kCellStep);
  }
  return true;
}

}  // namespace

int32_t BuildConversionTable(const Palette* palette, ConversionTable* table) {
  if (palette == nullptr) return kBuildNoPalette;
  if (table == nullptr) return kBuildNoTable;
  auto* fronts = static_cast<EntryFronts*>(std::malloc(256 * sizeof(EntryFronts)));
  auto* distance = static_cast<uint16_t*>(std::malloc(kCells * sizeof(uint16_t)));
  if (fronts == nullptr || distance == nullptr) {
    std::free(fronts);
    std::free(distance);
    return kBuildNoMemory;
  }
  for (int32_t cell = 0; cell < kCells; ++cell) distance[cell] = kUnreached;
  // Distances compare as the table-driven square roots, also before InitGraphics.
  numeric::EnsureRootTables();

  for (int32_t i = 0; i < 256; ++i) {
    const PaletteEntry& entry = palette->entry[i];
    // Entries skipped below keep live at 0, so their unset boxes are never read.
    fronts[i].live = 0;
    if ((entry.flags & (PAL_UNSET | PAL_RESERVED)) != 0) continue;
    Seed(fronts[i], entry);
    const int32_t own[3] = {CellCentre(entry.red), CellCentre(entry.green), CellCentre(entry.blue)};
    const int32_t cell = CellIndex(own);
    // Root 0 keeps fronts out of a seed cell, since Advance needs a smaller root. If two entries
    // share a cell the later index holds it, yet both still push fronts.
    distance[cell] = 0;
    table->index[cell] = static_cast<uint8_t>(i);
  }

  BuildState state = {palette, table, distance, fronts};
  for (int32_t k = kCellStep;; k += kCellStep) {
    bool any_live = false;
    for (int32_t i = 0; i < 256; ++i) {
      uint8_t& live = fronts[i].live;
      if (live == 0) continue;
      for (int32_t d = 0; d < 6; ++d) {
        const uint8_t bit = static_cast<uint8_t>(1u << d);
        // Bit d, box[d] and kDirections[d] belong together. A cleared bit stays cleared, so a
        // front that stops does not restart.
        if ((live & bit) != 0 && !Advance(state, i, d, k)) live = static_cast<uint8_t>(live & ~bit);
      }
      any_live = any_live || live != 0;
    }
    // The last offset tried is 248; at 256 every plane would lie outside 0..255.
    if (!any_live || k + kCellStep >= 256) break;
  }

  std::free(fronts);
  std::free(distance);
  return kBuildDone;
}

}  // namespace svga
