/*
 * Turns a chip's bank offsets into mappings of video memory behind the VGA window. The shorter
 * MapBankedWindow reads the window from GR06 and hands it to the longer one, which rebuilds the
 * map from empty, so a VGA kept off the bus or a card with no memory ends with nothing mapped.
 */
#include "machine/cards/banked_window.h"

#include "machine/vga/vga_core.h"
#include "machine/vga/vga_registers.h"

namespace vpc {

MemoryWindow OpenWindow(const VgaCore& core) {
  switch ((core.reg(VgaUnit::graphics, vga::kGrMiscellaneous) >> 2) & 3) {
    case 0: return {0xA0000, 0x20000};
    case 1: return {0xA0000, 0x10000};
    case 2: return {0xB0000, 0x8000};
    default: return {0xB8000, 0x8000};
  }
}

void MapBankedWindow(const VgaCore& core, const BankedWindow& banks, WindowMap& map) {
  MapBankedWindow(core, banks, OpenWindow(core), map);
}

void MapBankedWindow(const VgaCore& core, const BankedWindow& banks, const MemoryWindow& window,
                     WindowMap& map) {
  map = WindowMap{};
  if (!(core.miscOutput() & vga::kRamEnable)) return;
  const uint32_t vram_size = core.videoMemorySize();
  if (vram_size == 0) return;
  switch (banks.layout) {
    case BankLayout::single:
      map.map(window.base, window.size_bytes, banks.first_offset, vram_size, true, true);
      break;
    case BankLayout::read_write:
      map.map(window.base, window.size_bytes, banks.first_offset, vram_size, true, false);
      map.map(window.base, window.size_bytes, banks.second_offset, vram_size, false, true);
      break;
    case BankLayout::halves: {
      // With the 64 KB window at A0000h, half is 8000h, so the upper bank's first byte appears at
      // A8000h.
      const uint32_t half = window.size_bytes / 2;
      map.map(window.base, half, banks.first_offset, vram_size, true, true);
      map.map(window.base + half, half, banks.second_offset, vram_size, true, true);
      break;
    }
  }
}

}  // namespace vpc
