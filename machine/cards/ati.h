// ATI: the VGA Wonder chips (18800, 18800-1, 28800), the Mach32 and the Mach64.
//
// The ATI extended registers A0h-BFh sit behind an index/data pair at 1CEh/1CFh, whose
// address the BIOS keeps in the ROM word at C0010h; they have no key. On the Mach64 that
// file is decoded only once GR50/GR51 hold its address with bit 15 set (51h:50h = 81CEh).
// Banks of 64 KB in B2: the 18800 has one bank in bits 1-3; the 18800-1 adds a read bank
// in bits 5-7, the 28800 a fourth write bit (bit 4) and a fourth read bit (bit 0), the
// Mach32 and Mach64 bits 4-5 of both in AE (bits 0-1 write, 2-3 read). While BE bit 3 is
// clear the write bank maps reads too; set, the read bank maps the reads.
// B0 bit 5 turns on the packed 256-colour mode, in which the start address counts 8-byte
// units. Display start bits 16-17: 18800 family B0 bits 6-7; 28800 and later B0 bit 6 and
// A3 bit 4; bits 18-19 in AD bits 2-3 (Mach32, Mach64). B9 bit 1 is the third clock select
// line. Memory: 18800 BB bit 5 (512 KB); 28800 B0 bits 3-4 (10h 512 KB, 18h 1 MB);
// Mach32 MISC_OPTIONS (36EEh) bits 2-3 (512 KB << n) with the chip ID at FAEEh; Mach64
// MEM_CNTL (52ECh) bits 0-2 and the 32-bit scratch register at 42ECh.
// The ROM carries ATI's signature: "761295520" at C0031h, "31" at C0040h and the chip
// revision byte at C0043h ('1' 18800 ... '6' 28800-6, 'a' Mach32).
// The VESA BIOS (VBE 1.2) reports one 64 KB read/write window at A000h in 64 KB units.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "machine/cards/card_rows.h"

namespace vpc {

enum class AtiGeneration { ati18800, ati18800_1, ati28800, mach32, mach64 };

struct AtiVariant {
  std::string_view board;  // the board and chip, for the BIOS's texts
  AtiGeneration generation = AtiGeneration::ati28800;
  char revision = '6';   // ROM byte at C0043h
  uint16_t chip_id = 0;  // Mach32 CHIP_ID (FAEEh), bits 0-9
};

// The catalogue rows, each with its chip.
std::span<const CardRow<AtiVariant>> AtiRows();
std::unique_ptr<Card> CreateAtiCard(const AtiVariant& variant, uint32_t vram_kb);
std::span<const CardEntry> AtiCards();

}  // namespace vpc
