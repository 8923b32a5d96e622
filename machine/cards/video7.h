// Video Seven (Headland) V7VGA chips: 208-13, 208A, 208B, 208CD and 216B-F.
//
// SR06 is the extensions control: EAh enables the extension registers SR80-SRFF and the
// ID register CR1F, any other value (the BIOS writes AEh) disables them; it reads 01h
// enabled and 00h disabled. CR1F reads CR0C exclusive-or EAh while the extensions are
// enabled and is not decoded otherwise (so the early Cirrus Logic probe, which reads it
// without enabling, sees no ID). SR8F:SR8E is the chip revision (70xxh 208-13, 714xh 208A,
// 7151h 208B, 7152h 208CD, 7760h-7765h 216B-F).
// Banks: the 208-13 and 208A combine SR F9 bit 0 (bank bit 0), Misc Output bit 5 (bit 1)
// and SR F6 bits 0-1 (write) or 2-3 (read) into 64 KB banks. The 208B and later bank
// through SR E8 and SR E9 in 4 KB units: with SR E0 bit 7 clear SR E8 maps reads and
// writes, set SR E8 writes and SR E9 reads. Display start bits 16-17 in SR F6 bits 4-5.
// SR FC bit 2 turns on the packed 256-colour path (one pixel per dot); SR A4 bits 2-4
// select the dot clock while it is on.
// The BIOS answers 6F00h with BX = 'V7' and 6F07h with AL = 6Fh and AH = the memory in
// 256 KB units, bit 7 set for VRAM.
// The VESA BIOS (VBE 1.2) reports one read/write window at A000h: 4 KB units through
// SR E8 on the 208B and later, 64 KB units on the older chips.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "machine/cards/card_rows.h"

namespace vpc {

struct Video7Variant {
  std::string_view board;          // for the BIOS's texts
  uint16_t revision = 0;           // SR8F:SR8E
  bool bank_registers_e8 = false;  // SR E8/E9 banking (208B and later)
};

// The catalogue rows, each with its chip.
std::span<const CardRow<Video7Variant>> Video7Rows();
std::unique_ptr<Card> CreateVideo7Card(const Video7Variant& variant, uint32_t vram_kb);
std::span<const CardEntry> Video7Cards();

}  // namespace vpc
