/*
 * Drives an XGA adapter through I/O registers counted from ExtPort and through coprocessor
 * registers mapped in memory at CoprocSegment. A probe must have filled these fields and
 * ApertureBase in chip_identity first. Palette writes and the status wait use I/O ports only;
 * setting the pixel map needs the memory area as well.
 */
#include "svga/chips/xga_routines.h"

#include "svga/chips/chip_identity.h"
#include "svga/chips/register_access.h"
#include "svga/platform/addresses.h"
#include "svga/platform/keyboard.h"
#include "svga/platform/ports.h"

namespace svga {
namespace {

constexpr int kApertureControl = 1;
constexpr int kInterruptStatus = 5;
constexpr int kMemoryAccessMode = 9;
constexpr int kRegisterIndex = 10;
constexpr int kRegisterData = 11;
constexpr uint8_t kApertureA0000 = 0x01;
constexpr uint8_t kMotorolaOrder = 0x08;
constexpr uint8_t kExtendedGraphics = 0x04;

constexpr int kPaletteIndexLow = 0x60;
constexpr int kPaletteIndexHigh = 0x61;
constexpr int kPaletteMask = 0x64;
constexpr int kPaletteData = 0x65;

// Coprocessor registers of pixel map A.
constexpr uint32_t kMapIndex = 0x12;
constexpr uint32_t kMapBase = 0x14;
constexpr uint32_t kMapWidth = 0x18;
constexpr uint32_t kMapHeight = 0x1A;
constexpr uint32_t kMapFormat = 0x1C;
constexpr uint8_t kPixelMapA = 0x01;
constexpr uint32_t kCoprocessorBytes = 0x80;

uint16_t Io(int offset) { return static_cast<uint16_t>(chip_identity.ExtPort + offset); }

// Stores the low byte first whatever the host's own order, and needs no alignment: 0280h in two
// bytes becomes 80h, 02h.
void Store(uint8_t* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint8_t FormatOf(int bits) {
  if (bits == 16) return 4;
  return bits == 8 ? 3 : 2;
}

void WritePaletteEntry(int index, int r, int g, int b) {
  writeIndexed(Io(kRegisterIndex), kPaletteIndexLow, index & 0xFF);
  writeIndexed(Io(kRegisterIndex), kPaletteIndexHigh, (index >> 8) & 0xFF);
  // Register 65h is selected once and the three colour bytes then follow on the data port, so no
  // other index may be written between them. Red, green, blue is the order the adapter takes them
  // in.
  OutByte(Io(kRegisterIndex), kPaletteData);
  OutByte(Io(kRegisterData), static_cast<uint8_t>(r));
  OutByte(Io(kRegisterData), static_cast<uint8_t>(g));
  OutByte(Io(kRegisterData), static_cast<uint8_t>(b));
}

}  // namespace

void xgaSetPixelMap(int width, int height, int bits) {
  const uint32_t linear = uint32_t(chip_identity.CoprocSegment) * 16;
  // The last byte written must be reachable as well as the first.
  uint8_t* registers = HostAddress(linear, MemoryAccess::write);
  // Segment C1C0h covers linear C1C00h to C1C7Fh. Comparing the pointers of both ends also shows
  // that they lie as far apart in host memory as in the PC's, which the indexing below relies on.
  // The check comes before any port write, so a failure leaves the adapter as it was.
  if (registers == nullptr || HostAddress(linear + kCoprocessorBytes - 1, MemoryAccess::write) !=
                                  registers + kCoprocessorBytes - 1) {
    return;
  }
  OutByte(Io(kApertureControl), kApertureA0000);
  OutByte(Io(kMemoryAccessMode), InByte(Io(kMemoryAccessMode)) & ~kMotorolaOrder);
  registers[kMapIndex] = kPixelMapA;
  Store(registers + kMapBase, chip_identity.ApertureBase, 4);
  Store(registers + kMapWidth, uint32_t(width), 2);
  Store(registers + kMapHeight, uint32_t(height), 2);
  registers[kMapFormat] = FormatOf(bits);
  // Bits 3 to 7 of the mode register are kept. The switch comes last, when the map is already
  // described.
  OutByte(Io(0), static_cast<uint8_t>((InByte(Io(0)) & 0xF8) | kExtendedGraphics));
}

void xgaSetPaletteEntryBlanked(int index, int r, int g, int b) {
  writeIndexed(Io(kRegisterIndex), kPaletteMask, 0x00);
  WritePaletteEntry(index, r, g, b);
  writeIndexed(Io(kRegisterIndex), kPaletteMask, 0xFF);
}

void xgaSetPaletteEntry(int index, int r, int g, int b) { WritePaletteEntry(index, r, g, b); }

void xgaWaitStatus(int bit) {
  // Only the lowest bit of the argument counts, so 2 waits for the same status as 0.
  const uint8_t mask = static_cast<uint8_t>(1 << (bit & 1));
  // The status bits clear when written with 1.
  OutByte(Io(kInterruptStatus), mask);
  // There is no time limit: if the status bit never sets, a waiting key is the only way out. A key
  // already waiting ends the call at once, so a return does not prove that the event happened.
  for (;;) {
    if (KeyPressed()) return;
    if (InByte(Io(kInterruptStatus)) & mask) return;
  }
}

}  // namespace svga
