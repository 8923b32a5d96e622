// Hualon HMC86304.
//
// The chip's registers lie in the sequencer at E0h and up, without a key; the sequencer
// index keeps 8 bits. SRE7 is the configuration: bit 0 the 256-colour mode (packed pixels,
// one per dot; the start address then counts eight bytes) and bit 4 the BIOS's record of
// 512 KB fitted. SREE bits 4-6 select one 64 KB bank for reads and writes; SRED bit 0 is
// start address bit 16. The BIOS (VBE 1.2, modes 100h-103h on 512 KB) reports one
// read/write window at A000h in 64 KB units; its modes run on four crystals (Misc Output
// bits 2-3).
#pragma once

#include <span>

#include "machine/cards/catalogue.h"

namespace vpc {

std::span<const CardEntry> HmcCards();

}  // namespace vpc
