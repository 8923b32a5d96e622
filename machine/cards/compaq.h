// Compaq IVGS, AVGA, AV Port and QVision 1024/1280.
//
// GR0F is the key: 05h opens the extension registers GR40 and up; 0Fh opens them and the
// QVision configuration registers as well; any other value closes them. GR0C is the ID
// register (ID in bits 3-7, revision in bits 0-2). The QVision chips keep the memory
// configuration in GR54 (00h = 1 MB, 02h = 512 KB, 08h = 2 MB); GR56 bit 2 tells the
// QVision 1280 from the 1024 built on the same chip. Banks: GR45 and GR46 in 4 KB units
// (16 KB on the QVision 1280 while GR42 bit 7 is set); GR40 bit 0 splits the 64 KB window
// into A0000h (GR45) and A8000h (GR46), otherwise GR45 maps the whole window. GR42 bits 2-3
// hold display-start bits 16-17 and bit 0 line-offset bit 8.
// GR41 bit 0 turns on the enhanced mode (packed 256 colours, one pixel per dot) and bits
// 1-3 pick one of the clock chip's eight frequencies for it. In the enhanced mode the CRTC
// runs in word mode, so CR13 counts four bytes a line (width / 4), while the start address
// still counts doublewords; GR42 bit 4 is bit 10 of the vertical total, retrace start and
// line compare (1280x1024).
// The QVision's VESA BIOS (VBE 1.2, modes 100h-105h, and 107h on the QVision 1280) reports
// one 64 KB read/write window at A000h through GR45 in 4 KB units, 16 KB (GR42 bit 7) on
// a QVision 1280 with more than 1 MB. The IVGS, AVGA and AV Port ROMs predate VESA.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "machine/cards/catalogue.h"

namespace vpc {

struct CompaqVariant {
  CardListing card;
  const char* name = "";
  uint8_t id = 0;        // GR0C
  bool qvision = false;  // GR50-GR5F configuration registers
  bool qv1280 = false;   // GR56 bit 2, GR42 bit 7
};

// The variants, one row each, in catalogue order.
std::span<const CompaqVariant> CompaqVariants();
std::span<const CardEntry> CompaqCards();

std::unique_ptr<Card> CreateCompaqCard(const CompaqVariant& variant, uint32_t vram_kb);

}  // namespace vpc
