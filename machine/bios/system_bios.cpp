/*
 * Passes interrupt 15h to the extension or refuses it, and advances the BIOS tick count.
 */
#include "machine/bios/system_bios.h"

#include "machine/bios/bios_data_area.h"

namespace vpc {
namespace {

constexpr uint8_t kUnsupported = 0x86;

}  // namespace

void SystemBios::handle(CpuContext& cpu) {
  if (extension_ != nullptr && extension_->handle(cpu)) return;
  SetHigh8(cpu.regs.eax, kUnsupported);
  SetCarry(cpu.regs);
}

void SystemBios::timerTick() {
  uint32_t ticks = memory_.readDword(bda::kTimerTicks) + 1;
  // A count of 1800AFh becomes 0 here; a larger one written by a program also starts over.
  if (ticks >= bda::kTicksPerDay) {
    ticks = 0;
    memory_.writeByte(bda::kTimerRollover, 1);
  }
  memory_.writeDword(bda::kTimerTicks, ticks);
}

}  // namespace vpc
