/*
 * Switches VESA bank windows by two paths and falls back from one to the other. The vesaWindow
 * routines check the bank range, then try the copied protected-mode code; if that is refused, they
 * repoint the routine pointers in gs and finish the same switch through the matching intWindow
 * routine. Those check the range themselves and hold the interrupt flag steady around the BIOS
 * call.
 */
#include "svga/banking/vesa_bank_routines.h"

#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/platform/dpmi.h"
#include "svga/platform/interrupts.h"
#include "svga/platform/machine_code.h"
#include "svga/platform/real_mode.h"
#include "svga/platform/video_interrupt.h"

namespace svga {
namespace {

constexpr uint16_t kVesaGetWindow = 0x0100;  // 4F05h BH = 1

// The routines ignore banks the card does not have; the bookkeeping of the caller has
// been updated all the same.
bool BankInRange(int32_t bank) { return bank >= 0 && bank <= gs.max_bank; }

bool CallProtectedModeWindow(uint16_t window, int32_t bank) {
  CpuRegisters regs = ProgramRegisters();
  regs.eax = 0;
  regs.ebx = window;
  // The bank travels in DX, so only its low 16 bits are passed on.
  regs.edx = static_cast<uint32_t>(bank) & 0xFFFF;
  return CallCopiedCode(gs.pm_set_window, regs);
}

void CallBiosWindow(uint16_t window, int32_t bank) {
  RealModeRegs regs;
  regs.ax = vesa_bios::kSetWindow;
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
    // Enabling interrupts also delivers pending ones, so the flag is set only when the call really
    // changed it.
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
  if (!BankInRange(bank) || CallProtectedModeWindow(kVesaWindowA, bank)) return;
  UseRealModeWindowRoutines();
  intWindowA(bank);
}

void vesaWindowB(int32_t bank) {
  if (!BankInRange(bank) || CallProtectedModeWindow(kVesaWindowB, bank)) return;
  UseRealModeWindowRoutines();
  intWindowB(bank);
}

void vesaWindowAB(int32_t bank) {
  if (!BankInRange(bank)) return;
  // If window A is refused, neither window has moved and the BIOS sets both; if only B is refused,
  // A already shows the bank and only B is left to do.
  if (!CallProtectedModeWindow(kVesaWindowA, bank)) {
    UseRealModeWindowRoutines();
    intWindowAB(bank);
  } else if (!CallProtectedModeWindow(kVesaWindowB, bank)) {
    UseRealModeWindowRoutines();
    intWindowB(bank);
  }
}

bool SetWindowProtectedMode(uint16_t window, int32_t bank) {
  return CallProtectedModeWindow(window, bank);
}

bool ReadWindowBank(uint16_t window, int32_t& bank) {
  RealModeRegs regs;
  regs.ax = vesa_bios::kSetWindow;
  // BH selects get and BL the window: window B gives 0100h | 1 = 0101h.
  regs.bx = static_cast<uint16_t>(kVesaGetWindow | window);
  InterruptFlagKept kept;
  if (RealModeInt(kVideoInterrupt, regs, regs) != vesa_bios::kAnswerOk || regs.carry != 0)
    return false;
  // Written only on success; after a failure the caller's variable keeps its value.
  bank = regs.dx;
  return true;
}

void UseRealModeWindowRoutines() {
  // Each pointer keeps its window, and one that holds another routine passes through unchanged, so
  // a second call changes nothing.
  const auto real_mode = [](BankRoutine routine) -> BankRoutine {
    if (routine == vesaWindowA) return intWindowA;
    if (routine == vesaWindowB) return intWindowB;
    if (routine == vesaWindowAB) return intWindowAB;
    return routine;
  };
  gs.writeBankPtr = real_mode(gs.writeBankPtr);
  gs.readBankPtr = real_mode(gs.readBankPtr);
  gs.bothBankPtr = real_mode(gs.bothBankPtr);
  gs.mode_flags &= ~kModeFastBanking;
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
  // One guard spans both calls, so the flag is put back once, after window B.
  InterruptFlagKept kept;
  CallBiosWindow(kVesaWindowA, bank);
  CallBiosWindow(kVesaWindowB, bank);
}

void dummyBank(int32_t) {}

}  // namespace svga
