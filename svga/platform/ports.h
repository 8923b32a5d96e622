// Port I/O, as the IN and OUT instructions of the chip and timer code.
#pragma once

#include <cstdint>

namespace svga {

uint8_t InByte(uint16_t port);
uint16_t InWord(uint16_t port);
uint32_t InDword(uint16_t port);
void OutByte(uint16_t port, uint8_t value);
// A word to an index port writes the index (low byte), then the data (high byte).
void OutWord(uint16_t port, uint16_t value);
void OutDword(uint16_t port, uint32_t value);

}  // namespace svga
