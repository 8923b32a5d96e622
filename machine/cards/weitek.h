// Weitek 5086, 5186 and 5286 VGA chips, alone and on the P9000 coprocessor boards.
//
// SR11 bit 5 locks the extensions (set at power-on). The bit changes only on the third
// of three SR11 writes in a row - a write to any other sequencer register starts the count
// again - so a program unlocks by writing the value it read twice and then the value with
// bit 5 clear. While unlocked SR10, SR12 and the segment select port 3CDh take writes;
// reads return them always. SR07 bits 5-7 are the revision (0 = 5086, 1 = 5186, 2 = 5286).
// SR12 bit 0 is the 256-colour mode (packed pixels, one per dot), in which the CRTC runs in
// word mode: CR13 counts four bytes and the start address keeps counting doublewords, 16
// bits of them. 3CDh holds the write bank in bits 0-3 and the read bank in bits 4-7,
// 64 KB each over the whole window. On the P9000 boards the board decodes 3CDh instead:
// bit 5 opens the window onto the board's memory and bits 0-4 select one 64 KB bank for
// reads and writes (bank 0 while bit 5 is clear).
// The P9000 boards' BIOS carries the text "VIPER" and answers int 10h AX = 1DAAh,
// BX = FDECh with AH bit 4 clear for the P9000 (set for the later P9100), bits 0-3 the
// memory in 512 KB steps. The BIOSes are VBE 1.2 with modes 100h-103h on four crystals
// (CR13, in four bytes, ends at 1020 bytes a line, so there is no 1024x768 mode):
// on the 5x86 boards window A reads (3CDh bits 4-7) and window B writes (bits 0-3), both
// at A000h; on the P9000 boards one read/write window through 3CDh; 64 KB units.
#pragma once

#include <span>

#include "machine/cards/catalogue.h"

namespace vpc {

std::span<const CardEntry> WeitekCards();

}  // namespace vpc
