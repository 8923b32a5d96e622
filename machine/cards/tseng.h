// Tseng Labs ET3000, ET4000 and the ET4000/W32 family.
//
// The extension key: 03h written to the Hercules compatibility port 3BFh and then A0h to
// the display mode control port (3D8h, or 3B8h while the CRTC is at 3B4h) opens the
// ET4000's protected registers (SR07, CR32 and CR34-CR3F; CR33 as well); any other value
// in either closes them again. Both ports read back what was written. The ET3000 has no
// key: its CR1B-CR25 are always open, and CR1B is fully writable (the ET4000 does not
// decode it).
// Banks: the segment select port 3CDh, always decoded, gives the write bank in its low
// bits and the read bank in its high bits, 64 KB each over the whole window (one window,
// separate read and write banks at all times): ET3000 bits 0-2 / 3-5 (bits 6-7 keep the
// segment configuration), ET4000 bits 0-3 / 4-7. The W32 family adds port 3CBh, bits
// 0-1 the write bank's and bits 4-5 the read bank's bits 4-5 (the other bits read 0).
// Display start bit 16 in ET3000 CR23 bit 1; bits 16-17 in ET4000 CR33 bits 0-1, bits
// 16-19 on the W32 (CR33 bits 0-3). Line offset bit 8 in CR3F bit 7 (ET4000 and later).
// The third clock select line is CR24 bit 1 (ET3000) or CR34 bit 1 (ET4000 and later).
// Memory strap in CR37 bits 0-1 (1 = 256 KB, 2 = 512 KB, 3 = 1 MB); on the W32i and
// W32p CR32 bit 7 marks the 2 MB interleaved configuration. The W32 chips answer the IMA
// port 217Ah/217Bh; its register ECh is the chip ID (chip type in the high nibble).
// SR07 bit 1 is the 8-bit video path (one pixel per dot clock) that the BIOS's 256-colour
// modes turn on.
// The VESA BIOS (VBE 1.2; 1.0 on the ET3000) reports one 64 KB read/write window at
// A000h in 64 KB units and sets read and write bank together.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "machine/cards/card_rows.h"

namespace vpc {

enum class TsengGeneration { et3000, et4000, w32 };

struct TsengVariant {
  TsengGeneration generation = TsengGeneration::et4000;
  uint8_t ima_id = 0;            // W32 family: IMA register ECh
  bool interleaved_2mb = false;  // W32i and W32p: 2 MB as interleaved banks (CR32 bit 7)
  std::string_view bios_vendor;  // the BIOS banner's maker
  uint8_t genoa_board_id = 0;    // nonzero: a Genoa board, with Genoa's ROM signature
};

// The catalogue rows, each with its chip.
std::span<const CardRow<TsengVariant>> TsengRows();
std::unique_ptr<Card> CreateTsengCard(const TsengVariant& variant, uint32_t vram_kb);
std::span<const CardEntry> TsengCards();

}  // namespace vpc
