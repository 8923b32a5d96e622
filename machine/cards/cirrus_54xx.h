// Cirrus Logic GD-54xx and GD-62x5 (and the Acumos AVGA2 they grew from).
//
// SR06 is the key: writing 12h opens every extension register, any other value closes
// them again; it reads 12h while open and 0Fh while closed. CR27 is the ID register.
// Banks: GR09 (offset register 0) and GR0A (offset register 1) in 4 KB units, or 16 KB
// units when GR0B bit 5 is set on chips that have it; GR0B bit 0 splits the 64 KB window
// into A0000h (GR09) and A8000h (GR0A). Display start bits 16-18 in CR1B bits 0, 2, 3 and
// bit 19 in CR1D bit 7; line offset bit 8 in CR1B bit 4; SR07 bit 0 selects the packed
// 256-colour mode. The BIOS leaves its memory code in scratch register SR0A; SR0F bits
// 3, 4 and 7 show how the DRAM is organised. VCLK0-3 are the synthesiser pairs SR0B-SR0E
// (numerator) and SR1B-SR1E (denominator).
// The VESA BIOS (VBE 1.2, modes 100h-105h) reports one 64 KB window at A000h through GR09,
// in 16 KB units on the chips that have them, else 4 KB; its mode set runs the mode on
// VCLK3 in the packed-pixel mode, with CR1B bit 1 (the extended address wrap) set: while it
// is clear the display address wraps at 256 KB, as on the VGA. GD-5420 and later hide the
// DAC's command register behind 3C6h; CR24 and CR26 read back the attribute controller's
// flip-flop and index; GR05 keeps bit 2 (the extended write modes).
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "machine/cards/catalogue.h"

namespace vpc {

enum class CirrusMemoryCode { low_bits, high_bits };  // SR0A bits 0-1 or bits 3-4

// The BitBLT register set: none, the GD-5426's (GR10, GR11, GR20-GR32), the GD-5434's
// wider fields, the GD-5436's further registers (GR12-GR15, GR2F, GR33-GR39).
enum class CirrusBlt { none, gd5426, gd5434, gd5436 };

struct Cirrus54Variant {
  CardListing card;
  const char* name = "";         // for the ROM banner and the OEM string
  uint8_t id = 0;                // CR27
  uint8_t bank_mask = 0xFF;      // implemented bits of GR09/GR0A
  bool second_bank = true;       // GR0A and the split window exist
  bool granularity_16k = false;  // GR0B bit 5 exists
  bool lcd_registers = false;    // the 62x5 flat-panel registers (SR19 among them)
  int start_extension_bits = 2;  // 1: CR1B bit 0; 2: + bit 2; 3: + bit 3; 4: + CR1D bit 7
  CirrusMemoryCode memory_code = CirrusMemoryCode::high_bits;
  // GD-5426 and later: the BitBLT registers and SR14-SR18.
  CirrusBlt blt = CirrusBlt::none;
  bool hidden_dac = false;  // the HiColor DAC's command register behind 3C6h
};

// The variants, one row each, in catalogue order.
std::span<const Cirrus54Variant> Cirrus54Variants();
std::span<const CardEntry> Cirrus54Cards();

std::unique_ptr<Card> CreateCirrus54Card(const Cirrus54Variant& variant, uint32_t vram_kb);

}  // namespace vpc
