// IIT AGX014: an XGA-compatible accelerator on a VGA core of the Trident 8800 register
// design.
//
// The VGA core has the two register modes of that design: a write to SR0B selects the old
// mode, a read of SR0B returns the version (02h) and selects the new mode; in the new mode
// SR0E stores every value written with bit 1 inverted, in the old mode it is a register of
// its own.
// The coprocessor registers lie at 2160h-216Fh in the XGA layout: 2160h operating mode (bits
// 0-2: 1 VGA, 4 extended graphics), 2161h aperture control (bits 0-1: 1 a 64 KB aperture at
// A0000h, 2 at B0000h), 2168h the aperture index (bits 0-5, 64 KB units), 2169h memory
// access mode, 216Ah/216Bh an index/data pair for the display controller. In the extended
// graphics mode the aperture shows video memory from the aperture index on.
// The ROM is a VGA BIOS without VESA functions: the extended modes belong to the
// adapter's own driver interface.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "machine/cards/card.h"
#include "machine/cards/catalogue.h"

namespace vpc {

struct IitVariant {
  const char* name = "";
  uint8_t version = 0x02;  // SR0B
};

std::unique_ptr<Card> CreateIitCard(const IitVariant& variant, uint32_t vram_kb);

std::span<const CardEntry> IitCards();
const IitVariant* IitVariantOf(std::string_view card_name);

}  // namespace vpc
