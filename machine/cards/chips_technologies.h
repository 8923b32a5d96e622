// Chips & Technologies 82C45x and 655xx.
//
// The chip is configured through a setup-control register (46E8h on the ISA chips, 94h on
// motherboard implementations, 3C3h on the 655xx): while its bit 4 is set the chip is in
// setup mode and decodes port 102h (global enable), 103h (extended-register enable: bit 7
// turns the XR registers on, bit 6 moves them from 3D6h/3D7h to 3B6h/3B7h) and 104h (the
// global ID, which reads A5h). Outside setup mode those ports are not decoded.
// XR00 holds the chip version, XR04 bits 0-1 the memory-size strap. Banks: the 82C451
// family selects a 64 KB bank with XR0B bits 0-1; the others map XR10 (and, with XR0B bit 1
// set, XR11 for the upper 32 KB half) in 16 KB units (82C452) or 4 KB units. XR0C bits 0-1
// hold display-start bits 16-17, XR0D bit 0 line-offset bit 8 (655xx), XR28 bit 4 turns on
// the packed 256-colour path. The BIOS answers int 10h 5F00h with AL = 5Fh, BL = XR00 and
// BH = the memory size (0 = 256 KB ... 3 = 2 MB). XR05 bit 0 is the third clock select
// line above Misc Output bits 2-3.
// The VESA BIOS of the 82C452 (VBE 1.0), 82C453 (1.1) and 655xx (1.2), modes 100h-105h:
// one 64 KB read/write window at A000h through XR10 (XR0B bit 1 clear), 16 KB units on
// the 82C452 and 4 KB on the others; the mode set turns on XR28 bit 4.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "machine/cards/catalogue.h"

namespace vpc {

enum class ChipsBanking { xr0b_64k, xr10_16k, xr10_4k };

struct ChipsVariant {
  CardListing card;
  const char* name = "";
  uint8_t version = 0;  // XR00
  ChipsBanking banking = ChipsBanking::xr10_4k;
  uint16_t setup_port = 0x46E8;
  bool auxiliary_offset = false;  // XR0D (655xx)
};

// The variants, one row each, in catalogue order.
std::span<const ChipsVariant> ChipsVariants();
std::span<const CardEntry> ChipsTechnologiesCards();

std::unique_ptr<Card> CreateChipsCard(const ChipsVariant& variant, uint32_t vram_kb);

}  // namespace vpc
