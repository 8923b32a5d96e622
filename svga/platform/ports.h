// Port I/O, as the IN and OUT instructions of the chip and timer code.
#pragma once

#include <cstdint>

namespace svga {

/// Reads a byte from an I/O port.
uint8_t InByte(uint16_t port);
/// Reads a word from an I/O port, the byte at `port` the low one.
uint16_t InWord(uint16_t port);
/// Reads a double word from four ports from `port` on.
uint32_t InDword(uint16_t port);
/// Writes a byte to an I/O port.
void OutByte(uint16_t port, uint8_t value);
// A word to an index port writes the index (low byte), then the data (high byte).
/// Writes a word: the low byte to `port`, the high byte to `port + 1`.
void OutWord(uint16_t port, uint16_t value);
/// Writes a double word to four ports from `port` on, the lowest byte first.
void OutDword(uint16_t port, uint32_t value);

}  // namespace svga
