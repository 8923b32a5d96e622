// Which way the test program goes on a card, found from the card itself: chipset
// detection (which has its own tests) says whether the chip driver switches banks, and
// the card's VESA BIOS description says whether the mode fits its memory.
#pragma once

#include <cstdint>
#include <string>

#include "machine/cards/catalogue.h"

namespace end_to_end {

enum class ProgramPath {
  no_chip_routines,  // "There are no protected mode routines for this card"
  mode_refused,      // "Failed setting graphics through VESA"
  graphics,          // the visual tests run
};

struct CardExpectation {
  ProgramPath path = ProgramPath::no_chip_routines;
  std::string why;       // in words, for messages
  uint32_t vram_kb = 0;  // the card's video memory
};

inline constexpr uint16_t kMode640x480 = 0x101;  // 257

CardExpectation ExpectedPath(const vpc::CardEntry& card, uint16_t mode = kMode640x480);

}  // namespace end_to_end
