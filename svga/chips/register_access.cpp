/*
 * Reads, writes and tests VGA-style registers, either behind an index and data port pair or on a
 * plain port. The multi-byte writers, the bit changers and the writable-bits test for indexed
 * registers are all built on readIndexed and writeIndexed, so the special handling of the
 * attribute controller sits in those two alone. That handling reads a status port found through
 * chip_identity.CrtcPort, which must therefore be set before port 3C0h is used here. The changing
 * routines read, alter and write back in separate port accesses, so nothing else may touch the
 * same index port in between.
 */
#include "svga/chips/register_access.h"

#include "svga/chips/chip_identity.h"
#include "svga/platform/ports.h"

namespace svga {
namespace {

constexpr int kInputStatusOffset = 6;
constexpr int kDacPixelMaskPort = 0x3C6;
constexpr int kDacWriteIndexPort = 0x3C8;

uint16_t Port(int port) { return static_cast<uint16_t>(port); }
uint8_t Byte(int value) { return static_cast<uint8_t>(value); }

// Reading input status 1 resets the attribute controller's index/data flip-flop.
void ResetAttributeFlipFlop() { (void)InByte(Port(chip_identity.CrtcPort + kInputStatusOffset)); }

}  // namespace

uint8_t HiddenDacValue = 0;

// The data comes from port + 1 for the attribute controller too: index to 3C0h, data from 3C1h.
uint8_t readIndexed(int port, int index) {
  if (port == kAttributePort) ResetAttributeFlipFlop();
  OutByte(Port(port), Byte(index));
  return InByte(Port(port + 1));
}

void writeIndexed(int port, int index, int value) {
  if (port == kAttributePort) {
    ResetAttributeFlipFlop();
    OutByte(Port(port), Byte(index));
    OutByte(Port(port), Byte(value));
    return;
  }
  // Index 38h with value 48h goes out as the word 4838h: 38h reaches the index port and 48h the
  // data port above it.
  OutWord(Port(port), static_cast<uint16_t>(Byte(index) | Byte(value) << 8));
}

void writeIndexed16(int port, int index, int value) {
  writeIndexed(port, index, value & 0xFF);
  writeIndexed(port, index + 1, value >> 8);
}

void writeIndexed16Hi(int port, int index, int value) {
  writeIndexed(port, index, value >> 8);
  writeIndexed(port, index + 1, value & 0xFF);
}

void writeIndexed24(int port, int index, int value) {
  writeIndexed(port, index, value & 0xFF);
  writeIndexed(port, index + 1, (value >> 8) & 0xFF);
  writeIndexed(port, index + 2, (value >> 16) & 0xFF);
}

// The register with the highest index is written first: 123456h at index 10h puts 56h in 12h, 34h
// in 11h and then 12h in 10h.
void writeIndexed24Hi(int port, int index, int value) {
  writeIndexed(port, index + 2, value & 0xFF);
  writeIndexed(port, index + 1, (value >> 8) & 0xFF);
  writeIndexed(port, index, (value >> 16) & 0xFF);
}

// With old A5h, mask 0Fh and value 3Ch the register becomes ACh; bits of the value outside the
// mask are dropped.
void modifyIndexed(int port, int index, int mask, int value) {
  const int old = readIndexed(port, index);
  writeIndexed(port, index, (old & ~mask) | (value & mask));
}

void setIndexedBits(int port, int index, int bits) {
  writeIndexed(port, index, readIndexed(port, index) | bits);
}

void clearIndexedBits(int port, int index, int bits) {
  writeIndexed(port, index, readIndexed(port, index) & ~bits);
}

void modifyPort(int port, int mask, int value) {
  const int old = InByte(Port(port));
  OutByte(Port(port), Byte((old & ~mask) | (value & mask)));
}

// Both passes are needed: bits stuck at 1 fail the first and bits stuck at 0 fail the second. An
// empty mask passes on any register.
bool testIndexedBits(int port, int index, int mask) {
  const int old = readIndexed(port, index);
  writeIndexed(port, index, old & ~mask);
  const int cleared = readIndexed(port, index) & mask;
  writeIndexed(port, index, old | mask);
  const int set = readIndexed(port, index) & mask;
  // The old value goes back before the verdict is formed, so a failed test restores it as well.
  writeIndexed(port, index, old);
  return cleared == 0 && set == (mask & 0xFF);
}

bool testIndexedByte(int port, int index) { return testIndexedBits(port, index, 0xFF); }

bool testPortBits(int port, int mask) {
  const int old = InByte(Port(port));
  OutByte(Port(port), Byte(old & ~mask));
  const int cleared = InByte(Port(port)) & mask;
  OutByte(Port(port), Byte(old | mask));
  const int set = InByte(Port(port)) & mask;
  OutByte(Port(port), Byte(old));
  return cleared == 0 && set == (mask & 0xFF);
}

uint8_t readDacWriteIndex() { return InByte(Port(kDacWriteIndexPort)); }

// The first three reads only advance the DAC's sequence and their values are dropped. The count is
// right only if the sequence stands at its start on entry, which readHiddenDacAfterIndex sees to.
uint8_t readHiddenDac() {
  uint8_t value = 0;
  for (int read = 0; read < 4; ++read) value = InByte(Port(kDacPixelMaskPort));
  return value;
}

uint8_t readHiddenDacAfterIndex() {
  (void)InByte(Port(kDacWriteIndexPort));
  HiddenDacValue = readHiddenDac();
  return HiddenDacValue;
}

}  // namespace svga
