// A survey of a card's registers as a program can take it: every index of the sequencer,
// graphics controller, CRTC and attribute controller the chip decodes, and the plain VGA
// ports, read at power-on and after writing 00h, FFh, 55h and AAh (each value put back
// afterwards), once with the chip's extensions locked and once unlocked; then the
// extension registers after each mode the BIOS sets.
//
// A register that keeps a fixed part and takes the rest from the write reads as
// "value:mask"; any other register lists its four read-backs, "value:[00 FF 55 AA]". A
// row names the register and its locked and unlocked cells ("SR0B 4A:00 4A:7F"); only
// registers that differ from the plain VGA (or, past the VGA's registers, from an index
// nobody decodes) get a row. Mode rows list the extension registers a mode set changed
// ("5Fh SR07=01 CR1B=22").
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "card_test_rig.h"

namespace vpc::testing {

// The port writes that open a chip's extensions (none for a chip without keys).
using UnlockSequence = std::function<void(CardRig&)>;

// The register rows of `card` (catalogue name, default memory).
std::set<std::string> SurveyRegisters(std::string_view card, const UnlockSequence& unlock);
// The mode rows of `card`: each mode of the chip's own BIOS that its memory holds, then
// 03h and 13h.
std::set<std::string> SurveyModes(std::string_view card);

// Rows that a set of cards share; "*" stands for every card of the family.
struct SurveyBlock {
  std::vector<std::string_view> cards;
  std::vector<std::string_view> rows;
};

// Checks every card of `family` against the blocks that name it (registers and modes).
void ExpectSurvey(std::span<const CardEntry> family, const UnlockSequence& unlock,
                  std::initializer_list<SurveyBlock> registers,
                  std::initializer_list<SurveyBlock> modes);

}  // namespace vpc::testing
