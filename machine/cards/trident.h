// Trident TVGA 8800 to 9400.
//
// SR0B is the version register: a write selects the old register mode, a read returns
// the version and selects the new mode. SR0D and SR0E are two registers each, one per
// mode. In the new mode SR0E (mode control 1) inverts bit 1 of every value written, and
// its bits 0-3 are the 64 KB bank. New-mode SR0D (mode control 2) bit 6 turns on the
// packed 256-colour mode (one pixel per dot) and bit 4 makes the start address count 8
// bytes; without bit 4 the packed mode counts it in doublewords and the BIOS runs the
// CRTC in word mode, so that CR13 counts 4 bytes a line. CR1E bit 5 is start-address bit
// 16 while CR1E bit 7 is set; CR1F bits 0-1 the memory strap (1 = 512 KB, 2 = 768 KB,
// 3 = 1 MB; read-only).
// The 8900CL and later chips of the second family add CR27 bits 0-1 (start bits 17-18)
// and ports 3D8h and 3D9h: with GR0F bit 2 set 3D8h maps the window instead of SR0E, and
// with GR0F bit 0 as well only the write window, 3D9h then mapping the read window; 64 KB
// units, 5 bits.
// VESA BIOS (VBE 1.2) from the 8900C on: one 64 KB read/write window at A000h through
// SR0E. The 8800BR, 8800CS and 8900B ROMs predate VESA.
#pragma once

#include <span>

#include "machine/cards/catalogue.h"

namespace vpc {

struct TridentVariant {
  CardListing card;
  const char* name = "";
  uint8_t version = 0;         // SR0B
  bool second_family = false;  // CR27, GR0F, 3D8h/3D9h
  bool vesa = false;
  bool eight_byte_start = false;  // the BIOS sets SR0D bit 4
};

std::span<const CardEntry> TridentCards();

std::unique_ptr<Card> CreateTridentCard(const TridentVariant& variant, uint32_t vram_kb);

}  // namespace vpc
