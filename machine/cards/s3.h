// S3 86C911, 86C924, 86C801, 86C805, 86C928 (ISA/VL and PCI), 86C864 and 86C964.
//
// Two keys in the CRTC: CR38 with the pattern 01xx10xxb (48h) opens the S3 VGA registers
// CR31-CR3C; CR39 = A0h opens the system control registers CR40-CR4F and A5h those and the
// system extension registers CR50 and up (86C801 and later). CR30 is the chip ID (read-only:
// 81h 911, 82h 924, A0h-A5h 801/805, 90h-95h 928, B0h 928 PCI, C0h 864, D0h 964, E1h the
// Trio64, which is otherwise modelled as an 864); CR36 holds
// the straps: bits 0-1 the bus (11b ISA, 01b local bus), bit 5 512 KB on the 911/924, bits
// 5-7 the memory on the later chips (111b 512 KB, 110b 1 MB, 100b 2 MB, 010b 3 MB, 000b
// 4 MB).
// Banks: with CR31 bit 0 (enhanced memory mapping) set CR35 bits 0-3 select a 64 KB bank
// for the whole window, with CR51 bits 2-3 as bank bits 4-5 on the 801 and later; with it
// clear the window shows the first 64 KB as on a VGA. Display start bits 16-17 (CRTC units)
// in CR31 bits 4-5, bits 18-19 in CR51 bits 0-1 (801 and later); line offset bit 8 in CR43
// bit 2 (911/924) or bits 8-9 in CR51 bits 4-5. CR3A bit 4 is the packed 256-colour mode,
// CR42 bits 0-3 the clock when Misc Output bits 2-3 are 11b, CR5E bit 10 of the vertical
// counts (801 and later).
// VESA BIOS: VBE 1.1 (911/924), 1.2 (801/805/928), 2.0 with a linear framebuffer through
// CR58 bit 4 (928 PCI, 864, 964); one 64 KB read/write window at A000h in 64 KB units.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "machine/cards/card.h"
#include "machine/cards/catalogue.h"

namespace vpc {

enum class S3Generation { s3_911, s3_801 };  // the 801 and later have CR50 and up

struct S3Variant {
  const char* name = "";     // for the ROM banner and the OEM string
  uint8_t id = 0;            // CR30
  uint8_t bus_strap = 0x03;  // CR36 bits 0-1
  S3Generation generation = S3Generation::s3_911;
  uint16_t vbe_version = 0x0102;
  bool linear_framebuffer = false;
};

std::unique_ptr<Card> CreateS3Card(const S3Variant& variant, uint32_t vram_kb);

// The S3 rows of the catalogue.
std::span<const CardEntry> S3Cards();
// The variant behind a card of S3Cards(), for tests that change one of its facts.
const S3Variant* S3VariantOf(std::string_view card_name);

}  // namespace vpc
