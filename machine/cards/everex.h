// Everex boards: the Everex chip, and boards built on another vendor's chip that carry the
// Everex BIOS.
//
// Every Everex BIOS answers int 10h AX = 7000h with AL = 70h, CH bits 6-7 the memory code
// (0 = 256 KB, 1 = 512 KB, 2 = 1 MB, 3 = 2 MB) and DX = the board number in bits 4-15 with
// the revision in bits 0-3.
// The Everex chip has no key. SR08 bit 2 is its 256-colour mode (packed pixels, one per
// dot); in that mode SR08 bit 7 is bit 0 and Misc Output bit 5 (the VGA's odd/even page
// bit) bit 1 of the 64 KB bank the window shows, for reads and writes alike. The start
// address keeps the VGA's 16 bits (doublewords). Its BIOS (VBE 1.2) has mode 100h, which
// its 256 KB holds, with one read/write window at A000h in 64 KB units.
#pragma once

#include <span>

#include "machine/cards/catalogue.h"

namespace vpc {

std::span<const CardEntry> EverexCards();

}  // namespace vpc
