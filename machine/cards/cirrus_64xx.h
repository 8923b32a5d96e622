// Cirrus Logic GD-64xx (GD-6410, 6412, 6420, 6440) and the GD-5410, which shares their
// register set.
//
// GR0A is the extension key: writing ECh opens the extension registers and reads back 01h,
// any other value closes them and reads back 00h. GR AA holds the chip ID in its high
// nibble and the revision in its low nibble; GR9A bits 0-1 are the memory-size strap
// (256 KB shifted left by the value). Banks in 4 KB units: GR0E and GR0F. GR0D bit 0
// turns banking on; with bit 2 set, A0000h-A7FFFh shows GR0F and A8000h-AFFFFh GR0E (two
// 32 KB windows), otherwise the whole 64 KB window is read through GR0E and written
// through GR0F. GR7C holds display-start bits 16-23. GR0B bit 0 turns on the packed
// 256-colour mode (one pixel per dot) and bits 4-6 pick one of eight clocks for it.
// The VESA BIOS (VBE 1.2, modes 100h-105h; none on the GD-6410) reports window A as the
// write window (GR0F) and window B as the read window (GR0E), both 64 KB at A000h in 4 KB
// units, with GR0D bit 0 on and bit 2 off.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "machine/cards/catalogue.h"

namespace vpc {

struct Cirrus64Variant {
  CardListing card;
  const char* name = "";
  uint8_t id = 0;  // GR AA
};

// The variants, one row each, in catalogue order.
std::span<const Cirrus64Variant> Cirrus64Variants();
std::span<const CardEntry> Cirrus64Cards();

std::unique_ptr<Card> CreateCirrus64Card(const Cirrus64Variant& variant, uint32_t vram_kb);

}  // namespace vpc
