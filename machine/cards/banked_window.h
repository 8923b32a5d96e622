// How chip bank registers place video memory behind the window the VGA memory map select
// opens (GR06 bits 2-3: A0000h/128 KB, A0000h/64 KB, B0000h/32 KB, B8000h/32 KB).
//
// The SVGA chips modelled here share three arrangements:
// - one bank register for the whole window, reads and writes alike;
// - a read bank and a write bank, each over the whole window;
// - two half-size windows (A0000h-A7FFFh and A8000h-AFFFFh in the 64 KB map), each with
//   its own bank register; the upper half shows its bank's first byte at its own start.
#pragma once

#include <cstdint>

#include "machine/memory/window_map.h"

namespace vpc {

class VgaCore;

enum class BankLayout { single, read_write, halves };

struct BankedWindow {
  BankLayout layout = BankLayout::single;
  // Video-memory byte offsets: the single bank; the read and the write bank; or the lower
  // and the upper half.
  uint32_t first_offset = 0;
  uint32_t second_offset = 0;

  static BankedWindow Single(uint32_t offset) { return {BankLayout::single, offset, 0}; }
  static BankedWindow ReadWrite(uint32_t read_offset, uint32_t write_offset) {
    return {BankLayout::read_write, read_offset, write_offset};
  }
  static BankedWindow Halves(uint32_t lower_offset, uint32_t upper_offset) {
    return {BankLayout::halves, lower_offset, upper_offset};
  }
};

struct MemoryWindow {
  uint32_t base = 0;
  uint32_t size_bytes = 0;
};

// The window GR06 opens.
MemoryWindow OpenWindow(const VgaCore& core);

// Fills `map` for the window GR06 opens (nothing while Misc Output bit 1 keeps the VGA off
// the memory bus); offsets wrap at the end of video memory, as the chips' address lines do.
void MapBankedWindow(const VgaCore& core, const BankedWindow& banks, WindowMap& map);
// The same over a window the chip opens itself instead of the one GR06 selects.
void MapBankedWindow(const VgaCore& core, const BankedWindow& banks, const MemoryWindow& window,
                     WindowMap& map);

}  // namespace vpc
