// Genoa Systems boards on Genoa's own GVGA chip: the 6100, 6200/6300 and 6400.
//
// The boards are known by the signature of Genoa's BIOS (genoa_signature.h); the chip has
// no key. SR06 is the bank register: bits 0-2 the read bank and bits 3-5 the write bank,
// 64 KB each, in effect while bit 6 is set (clear, the windows show the plain VGA
// mapping). While SR10 bit 2 is clear the write bank maps reads too; set, the read bank
// maps the reads. SR07 bit 0 turns on the packed 256-colour mode, in which the start
// address counts 8-byte units (16 bits reach the whole 512 KB); SR07 bits 1-2 select the
// dot clock then.
// The VESA BIOS (VBE 1.1) reports one 64 KB read/write window at A000h in 64 KB units.
// Genoa's boards on Tseng chips (the 5000 and 7000 series) are Tseng cards with Genoa's
// ROM (tseng.h).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "machine/cards/card_rows.h"

namespace vpc {

struct GenoaVariant {
  std::string_view board;  // for the BIOS's texts
  uint8_t board_id = 0;    // the ID byte of the ROM signature
};

// The catalogue rows, each with its chip.
std::span<const CardRow<GenoaVariant>> GenoaRows();
std::unique_ptr<Card> CreateGenoaCard(const GenoaVariant& variant, uint32_t vram_kb);
std::span<const CardEntry> GenoaCards();

}  // namespace vpc
