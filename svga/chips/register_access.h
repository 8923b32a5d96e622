// Access to indexed register pairs (index port P, data port P + 1) for the probes and the
// chip set-up routines, and the writable-bits test by which most probes know their chip.
//
// Ports and indexes are integers; only the low 8 bits of a data value are written. The
// attribute controller (3C0h) takes its index and data through one port with a flip-flop
// that reading input status 1 (CrtcPort + 6) resets; every other pair is written with one
// 16-bit OUT (index in the low byte, data in the high byte).
#pragma once

#include <cstdint>

namespace svga {

/// Attribute controller: index and data through one port.
inline constexpr int kAttributePort = 0x3C0;
inline constexpr int kSequencerPort = 0x3C4;       ///< sequencer index port
inline constexpr int kGraphicsPort = 0x3CE;        ///< graphics controller index port
inline constexpr int kMiscOutputReadPort = 0x3CC;  ///< Misc Output, read side
inline constexpr int kColourCrtcPort = 0x3D4;  ///< CRTC index port while Misc Output bit 0 is set
inline constexpr int kMonoCrtcPort = 0x3B4;    ///< CRTC index port while Misc Output bit 0 is clear

/// Reads register `index` of the pair at `port`.
uint8_t readIndexed(int port, int index);
/// Writes register `index` of the pair at `port`.
void writeIndexed(int port, int index, int value);
// Two registers from I on: writeIndexed16 low byte first, writeIndexed16Hi high byte
// first (to I, then I + 1).
/// Writes a 16-bit value to I and I + 1, low byte first.
void writeIndexed16(int port, int index, int value);
/// Writes a 16-bit value to I and I + 1, the high byte to I first.
void writeIndexed16Hi(int port, int index, int value);
// Three registers from I on: writeIndexed24 writes bits 0-7 to I, 8-15 to I + 1 and 16-23
// to I + 2; writeIndexed24Hi bits 0-7 to I + 2, 8-15 to I + 1, 16-23 to I; each in the
// order named.
/// Writes a 24-bit value to I, I + 1 and I + 2, lowest byte first.
void writeIndexed24(int port, int index, int value);
/// Steps both banks one granule up, from the read bank.
void writeIndexed24Hi(int port, int index, int value);

// new = (old & ~mask) | (value & mask)
/// Changes the bits of `mask` in register `index` to those of `value`.
void modifyIndexed(int port, int index, int mask, int value);
/// Sets `bits` in register `index`.
void setIndexedBits(int port, int index, int bits);
/// Clears `bits` in register `index`.
void clearIndexedBits(int port, int index, int bits);
/// The same on a plain read/write port.
void modifyPort(int port, int mask, int value);

// True when the bits of `mask` can be both cleared and set; the register holds its old
// value afterwards whatever the outcome.
/// True when the bits of `mask` in register `index` can be both cleared and set.
bool testIndexedBits(int port, int index, int mask);
/// testIndexedBits over the whole byte.
bool testIndexedByte(int port, int index);
/// testIndexedBits on a plain read/write port.
bool testPortBits(int port, int mask);

/// The DAC write index (3C8h).
uint8_t readDacWriteIndex();
/// The hidden DAC command register: the fourth of four reads of 3C6h.
uint8_t readHiddenDac();
// The same after first reading 3C8h (which resets the sequence on most DACs); the result is
// also kept in HiddenDacValue.
/// The hidden DAC command register, read after first resetting the sequence through 3C8h.
uint8_t readHiddenDacAfterIndex();
/// The value readHiddenDacAfterIndex read last.
extern uint8_t HiddenDacValue;

}  // namespace svga
