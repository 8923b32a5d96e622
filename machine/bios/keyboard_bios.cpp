/*
 * Serves the keyboard calls from the machine's keystroke queue, after letting the machine wait or
 * poll for input; the shift flags come from the BIOS data area.
 */
#include "machine/bios/keyboard_bios.h"

#include "machine/bios/bios_data_area.h"
#include "machine/input/keyboard.h"
#include "machine/memory/address_space.h"
#include "machine/virtual_pc.h"

namespace vpc {

void KeyboardBios::handle(CpuContext& cpu) {
  svga::CpuRegisters& regs = cpu.regs;
  switch (High8(regs.eax)) {
    case 0x00:
    case 0x10:
      pc_.waitForKeystroke();
      // If the queue is still empty after the wait, AX becomes 0.
      SetLow16(regs.eax, pc_.keyboard().pop().value_or(0));
      return;
    case 0x01:
    case 0x11: {
      pc_.pollInput();
      const std::optional<uint16_t> key = pc_.keyboard().peek();
      if (key) {
        // The key stays queued for a later 00h or 10h to take.
        SetLow16(regs.eax, *key);
        ClearZero(regs);
      } else {
        SetZero(regs);
      }
      return;
    }
    case 0x02:
    case 0x12: SetLow8(regs.eax, pc_.memory().readByte(bda::kShiftFlags)); return;
    default: return;
  }
}

}  // namespace vpc
