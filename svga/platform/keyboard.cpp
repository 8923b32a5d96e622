#include "svga/platform/keyboard.h"

#include "svga/platform/dpmi.h"
#include "svga/platform/ports.h"

namespace svga {
namespace {

constexpr uint16_t kKeyboardDataPort = 0x60;

// INT 21h with AX = `ax`; the extender passes these functions to DOS. Returns AL.
uint8_t DosCall(uint16_t ax) {
  CpuRegisters regs = ProgramRegisters();
  regs.eax = ax;
  CurrentMachine().softwareInterrupt(0x21, regs);
  return static_cast<uint8_t>(regs.eax);
}

}  // namespace

int WaitKey() { return DosCall(0x0800); }

bool KeyPressed() {
  // The value read is not used. The read is an interrupt window, so a keyboard
  // interrupt that is pending reaches the BIOS buffer before DOS is asked.
  (void)InByte(kKeyboardDataPort);
  return DosCall(0x0B00) != 0;
}

void FlushKeyboard() { DosCall(0x0C00); }

}  // namespace svga
