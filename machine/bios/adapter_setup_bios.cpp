/*
 * Answers adapter setup calls by passing slot requests to the Micro Channel bus and reporting the
 * outcome in AH and the carry flag. For a function it does not know it returns false and leaves
 * the registers alone.
 */
#include "machine/bios/adapter_setup_bios.h"

#include "machine/cards/micro_channel.h"

namespace vpc {
namespace {

constexpr uint8_t kAdapterSetupFunctions = 0xC4;
constexpr uint8_t kPosBase = 0x00;
constexpr uint8_t kSlotSetup = 0x01;
constexpr uint8_t kSlotEnable = 0x02;
constexpr uint8_t kInvalidSlot = 0x01;  // AH on failure

}  // namespace

bool AdapterSetupBios::handle(CpuContext& cpu) {
  svga::CpuRegisters& regs = cpu.regs;
  if (High8(regs.eax) != kAdapterSetupFunctions) return false;
  bool done = false;
  switch (Low8(regs.eax)) {
    case kPosBase:
      SetLow16(regs.edx, MicroChannel::kPosBase);
      done = true;
      break;
    case kSlotSetup: done = bus_.enterSetup(Low8(regs.ebx)); break;
    case kSlotEnable: done = bus_.leaveSetup(Low8(regs.ebx)); break;
    default: return false;
  }
  // AL keeps the function number: C401h ends with AX at 0001h, or at 0101h when the bus refuses
  // the slot.
  if (done) {
    SetHigh8(regs.eax, 0x00);
    ClearCarry(regs);
  } else {
    SetHigh8(regs.eax, kInvalidSlot);
    SetCarry(regs);
  }
  return true;
}

}  // namespace vpc
