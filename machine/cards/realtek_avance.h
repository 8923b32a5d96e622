// RealTek RTG3103/3105/3106 and the Avance Logic 2101, 2228 and 2301 built on their
// design.
//
// Shared layout: CR19 bit 1 turns on the packed 256-colour mode (one pixel per dot); CR1A
// bits 6-7 are the version (RealTek: 0 = 3103, 1 = 3105, 2 = 3106; Avance Logic: 2 = 2228);
// CR1E bits 0-1 the memory strap; ports 3D6h and 3D7h the bank registers in 64 KB units:
// 3D7h maps the whole window, or with GR0F bit 2 set only the write window and 3D6h the
// read window over the same 64 KB.
// RealTek: no lock; CR1F bits 0-5 are a scratch extension register; CR19 bit 5 lets the
// bank ports drive the window (bank 0 otherwise; bit 7 is kept without effect here), bits
// 4 and 6 hold display-start bits 16 and 17, which count 8 bytes while GR0C bit 4 is set,
// the CRTC's units otherwise.
// Avance Logic: CR1A bit 4 unlocks CR19, CR1E, CR20, GR0C and GR0F; GR0C bit 4 lets the
// bank ports drive the window; CR20 bits 0-1 (0-2 on the 2301) hold display-start bits
// 16-17 (16-18), and the start counts 8 bytes while the CRTC counts doublewords. The 2301
// locks CR0B bits 4-5 too and has a read-only revision in CR1A bits 0-3.
// VESA BIOS (VBE 1.2): one 64 KB read/write window at A000h through 3D7h, on the RTG3105
// and 3106 and every Avance Logic chip; the RTG3103's ROM predates VESA. The 3106 BIOS
// sets GR0C bit 4 for its modes.
#pragma once

#include <span>

#include "machine/cards/catalogue.h"

namespace vpc {

enum class RealTekLine { realtek, avance_2101, avance_2301 };

struct RealTekVariant {
  CardListing card;
  const char* name = "";
  RealTekLine line = RealTekLine::realtek;
  uint8_t version = 0;    // CR1A bits 6-7
  uint8_t bank_mask = 0;  // bits of 3D6h/3D7h
  bool vesa = false;
  bool eight_byte_start = false;  // the BIOS sets GR0C bit 4 (RealTek)
};

std::span<const CardEntry> RealTekCards();
std::span<const CardEntry> AvanceLogicCards();

std::unique_ptr<Card> CreateRealTekCard(const RealTekVariant& variant, uint32_t vram_kb);

}  // namespace vpc
