/*
 * Writes glyphs into plane 2 of video memory and turns the CPU's window towards that plane.
 * LoadGlyphs stores straight into VideoMemory, whatever the registers say. SelectPlane2Window
 * instead edits a WindowMap that must already be filled, since it only redirects pages that are
 * mapped. Both reach the plane through kPlane2Offset.
 */
#include "machine/vga/character_generator.h"

#include <algorithm>

#include "machine/vga/vga_core.h"
#include "machine/vga/vga_registers.h"

namespace vpc {
namespace {

// Where GR06 bits 2-3 open the window.
uint32_t WindowBaseOf(const VgaCore& core) {
  static constexpr uint32_t kBases[4] = {0xA0000, 0xA0000, 0xB0000, 0xB8000};
  return kBases[(core.reg(VgaUnit::graphics, vga::kGrMiscellaneous) >> 2) & 3];
}

}  // namespace

uint32_t CharacterMapOffset(int map) {
  // Bit 2 of the map number picks the 8 KB in between: map 5 is 1 * 4000h + 2000h = 6000h.
  const uint32_t low = uint32_t(map & 3) * 0x4000;
  return (map & 4) ? low + 0x2000 : low;
}

int CharacterMapA(uint8_t character_map_select) {
  // Bit 5 moves down to bit 2 of the map number: SR03 = 24h gives 1 from bits 2-3 and 4 from bit
  // 5, so map 5.
  return ((character_map_select >> 2) & 3) | ((character_map_select >> 3) & 4);
}

int CharacterMapB(uint8_t character_map_select) {
  return (character_map_select & 3) | ((character_map_select >> 2) & 4);
}

void LoadGlyphs(VideoMemory& memory, std::span<const uint8_t> rows, int height, int first,
                int count, int map) {
  if (height <= 0 || first < 0 || count <= 0) return;
  const int rows_kept = std::min<int>(height, kGlyphStride);
  const uint32_t base = kPlane2Offset + CharacterMapOffset(map & (kCharacterMaps - 1));
  for (int glyph = 0; glyph < count && first + glyph < 256; ++glyph) {
    for (int row = 0; row < rows_kept; ++row) {
      // The source advances by the full height, the destination by 32. With height 16, row 3 of
      // glyph 2 comes from byte 35; with height 40, rows 32-39 are stepped over.
      const size_t from = size_t(glyph) * size_t(height) + size_t(row);
      // When `rows` runs out the load ends here, and the rows already written stay.
      if (from >= rows.size()) return;
      memory.write(base + uint32_t(first + glyph) * kGlyphStride + uint32_t(row), rows[from]);
    }
  }
}

void SelectPlane2Window(const VgaCore& core, WindowMap& map) {
  const uint8_t memory_mode = core.reg(VgaUnit::sequencer, vga::kSrMemoryMode);
  const uint8_t graphics_mode = core.reg(VgaUnit::graphics, vga::kGrMode);
  if (memory_mode & vga::kChain4) return;
  const bool write_plane2 = (memory_mode & vga::kSequentialAccess) &&
                            (core.reg(VgaUnit::sequencer, vga::kSrMapMask) & 0x0F) == 0x04;
  const bool read_plane2 = !(graphics_mode & (vga::kGraphicsOddEven | vga::kReadMode1)) &&
                           (core.reg(VgaUnit::graphics, vga::kGrReadMapSelect) & 3) == 2;
  if (!write_plane2 && !read_plane2) return;
  const uint32_t size = core.videoMemorySize();
  // Plane 2 ends at 30000h, so with less than 192 KB the map is left as it came.
  if (size < kPlane2Offset + kPlaneBytes) return;
  // Each window page of the memory map select shows the matching page of plane 2.
  for (int page = 0; page < kWindowPages; ++page) {
    const int64_t shown = write_plane2 ? map.write_offset[page] : map.read_offset[page];
    if (shown == kUnmappedPage) continue;
    const uint32_t linear = kWindowAreaBase + uint32_t(page) * kWindowPageSize;
    // The offset counts from the window's base and wraps at 64 KB: with base B8000h, the page at
    // BC000h shows 24000h.
    const int64_t plane_offset =
        kPlane2Offset + int64_t((linear - WindowBaseOf(core)) % kPlaneBytes);
    if (write_plane2) map.write_offset[page] = plane_offset;
    if (read_plane2) map.read_offset[page] = plane_offset;
  }
}

}  // namespace vpc
