#include "svga/banking/vesa_bank_routines.h"

#include "svga/core/graphics_state.h"
#include "svga/platform/dpmi.h"
#include "svga/platform/interrupts.h"
#include "svga/platform/machine.h"
#include "svga/platform/real_mode.h"

namespace svga {
namespace {

constexpr int kVideoInterrupt = 0x10;

// The routines ignore banks the card does not have; the bookkeeping of the caller has
// been updated all the same.
bool BankInRange(int32_t bank) { return bank >= 0 && bank <= gs.max_bank; }

void CallProtectedModeWindow(uint16_t window, int32_t bank) {
  if (gs.pm_set_window == nullptr) return;
  CpuRegisters regs = ProgramRegisters();
  regs.eax = 0;
  regs.ebx = window;
  regs.edx = static_cast<uint32_t>(bank) & 0xFFFF;
  (void)CurrentMachine().callHostCode(gs.pm_set_window, regs);
}

void CallBiosWindow(uint16_t window, int32_t bank) {
  RealModeRegs regs;
  regs.ax = kVesaSetWindowFunction;
  regs.bx = window;
  regs.dx = static_cast<uint16_t>(bank);
  RealModeInt(kVideoInterrupt, regs, regs);
}

// The BIOS call may come back with interrupts in another state than it found them; the
// caller's state is what counts (interrupt-time callers switch banks too).
class InterruptFlagKept {
 public:
  InterruptFlagKept() : were_enabled_(InterruptsEnabled()) {}
  ~InterruptFlagKept() {
    if (were_enabled_ != InterruptsEnabled()) {
      if (were_enabled_) {
        EnableInterrupts();
      } else {
        DisableInterrupts();
      }
    }
  }
  InterruptFlagKept(const InterruptFlagKept&) = delete;
  InterruptFlagKept& operator=(const InterruptFlagKept&) = delete;

 private:
  bool were_enabled_;
};

}  // namespace

void vesaWindowA(int32_t bank) {
  if (BankInRange(bank)) CallProtectedModeWindow(kVesaWindowA, bank);
}

void vesaWindowB(int32_t bank) {
  if (BankInRange(bank)) CallProtectedModeWindow(kVesaWindowB, bank);
}

void vesaWindowAB(int32_t bank) {
  if (!BankInRange(bank)) return;
  CallProtectedModeWindow(kVesaWindowA, bank);
  CallProtectedModeWindow(kVesaWindowB, bank);
}

void intWindowA(int32_t bank) {
  if (!BankInRange(bank)) return;
  InterruptFlagKept kept;
  CallBiosWindow(kVesaWindowA, bank);
}

void intWindowB(int32_t bank) {
  if (!BankInRange(bank)) return;
  InterruptFlagKept kept;
  CallBiosWindow(kVesaWindowB, bank);
}

void intWindowAB(int32_t bank) {
  if (!BankInRange(bank)) return;
  InterruptFlagKept kept;
  CallBiosWindow(kVesaWindowA, bank);
  CallBiosWindow(kVesaWindowB, bank);
}

void dummyBank(int32_t) {}

}  // namespace svga
