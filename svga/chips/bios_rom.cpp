/*
 * Reads ROM bytes through a host address looked up per byte; words and text comparisons are built
 * on that.
 */
#include "svga/chips/bios_rom.h"

#include "svga/platform/addresses.h"

namespace svga {

uint8_t VideoRomByte(uint32_t offset) {
  const uint8_t* byte = HostAddress(kVideoRomBase + offset, MemoryAccess::read);
  return byte != nullptr ? *byte : 0xFF;
}

uint16_t VideoRomWord(uint32_t offset) {
  // The shift binds before the OR: bytes 55h, AAh give AA55h.
  return static_cast<uint16_t>(VideoRomByte(offset) | VideoRomByte(offset + 1) << 8);
}

bool VideoRomTextIs(uint32_t offset, const char* text) {
  for (uint32_t i = 0; text[i] != '\0'; ++i) {
    if (VideoRomByte(offset + i) != static_cast<uint8_t>(text[i])) return false;
  }
  return true;
}

}  // namespace svga
