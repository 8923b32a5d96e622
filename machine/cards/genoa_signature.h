// The signature Genoa Systems put in its boards' video BIOS: a word at C0037h points at
// four bytes in the ROM, 77h, the board ID (00h 6200/6300, 11h 6400, 22h 6100, 33h and
// up the boards built on Tseng chips) and 99h 66h.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vpc {

std::vector<uint8_t> BuildGenoaRom(uint8_t board_id, std::string_view banner);

}  // namespace vpc
