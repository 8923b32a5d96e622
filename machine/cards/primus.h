// Primus P2000.
//
// No lock. Port 3D6h is the write bank and 3D7h the read bank, 64 KB units, 5 bits, each
// over the whole window. GR3D bits 0-5 are a configuration register; GR20 bit 0 turns on
// the packed 256-colour mode (one pixel per dot); GR21 bits 0-2 hold display-start bits
// 16-18 (the start counts the CRTC's units). The board carries 2 MB.
// VESA BIOS (VBE 1.2): window A writes through 3D6h, window B reads through 3D7h, both
// 64 KB at A000h.
#pragma once

#include <span>

#include "machine/cards/catalogue.h"

namespace vpc {

std::span<const CardEntry> PrimusCards();

}  // namespace vpc
