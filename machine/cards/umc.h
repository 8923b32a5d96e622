// UMC 85C408.
//
// Port 3BFh is a write-only key latch: ACh opens the extension registers, any other value
// closes them (03h, the Tseng key, among them). SR06 holds the read bank in bits 0-3 and
// the write bank in bits 4-7, 64 KB each over the whole window, while SR08 bit 7 turns the
// bank registers on (otherwise the window shows the first 64 KB). SR07 bits 6-7 are the
// memory strap (0 = 256 KB, 1 = 512 KB, 2 = 1 MB). SR08 bit 0 is the 256-colour mode
// (packed pixels, one per dot), in which the start address counts eight bytes; CR33 bit 1
// is start bit 16, ignored while CR2F bit 1 (set at power-on) keeps the VGA's 16 bits.
// The BIOS (VBE 1.2, modes 100h-105h) reports window A (read, SR06 bits 0-3) and window B
// (write, SR06 bits 4-7), both at A000h in 64 KB units; its modes run on four crystals
// (Misc Output bits 2-3).
#pragma once

#include <span>

#include "machine/cards/catalogue.h"

namespace vpc {

std::span<const CardEntry> UmcCards();

}  // namespace vpc
