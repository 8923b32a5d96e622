// The video BIOS ROM image a card shows at C0000h.
//
// What programs read there: the option-ROM signature 55h AAh, the size in 512-byte blocks,
// the entry jump at offset 3, vendor texts at the offsets the vendor's BIOS kept them, and a
// checksum byte that makes the whole image sum to zero modulo 256.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace vpc {

inline constexpr uint32_t kVideoRomSizeBytes = 0x8000;

struct RomText {
  uint16_t offset = 0;
  std::string_view text;
};

// Texts that run past the image or over the header are cut off.
std::vector<uint8_t> BuildVideoRom(std::initializer_list<RomText> texts,
                                   uint32_t size_bytes = kVideoRomSizeBytes);

}  // namespace vpc
