/*
 * Passes each port access, with port, width and value unchanged, to the machine that is current at
 * the time of the call.
 */
#include "svga/platform/ports.h"

#include "svga/platform/machine.h"

namespace svga {

uint8_t InByte(uint16_t port) { return CurrentMachine().inByte(port); }
uint16_t InWord(uint16_t port) { return CurrentMachine().inWord(port); }
uint32_t InDword(uint16_t port) { return CurrentMachine().inDword(port); }
void OutByte(uint16_t port, uint8_t value) { CurrentMachine().outByte(port, value); }
void OutWord(uint16_t port, uint16_t value) { CurrentMachine().outWord(port, value); }
void OutDword(uint16_t port, uint32_t value) { CurrentMachine().outDword(port, value); }

}  // namespace svga
