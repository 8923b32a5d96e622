// The video BIOS ROM at C0000h as the probes read it: bytes, words and texts at offsets
// into the ROM. Where nothing is mapped the bus floats and reads FFh.
#pragma once

#include <cstdint>

namespace svga {

inline constexpr uint32_t kVideoRomBase = 0xC0000;

uint8_t VideoRomByte(uint32_t offset);
// Little-endian, as the BIOS keeps its words.
uint16_t VideoRomWord(uint32_t offset);
// The ROM bytes from `offset` equal `text` up to its end; as strncmp, a zero byte in the
// ROM ends the comparison (and fails it unless the text ends there too).
bool VideoRomTextIs(uint32_t offset, const char* text);

}  // namespace svga
