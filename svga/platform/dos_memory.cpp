#include "svga/platform/dos_memory.h"

#include "svga/platform/dpmi.h"
#include "svga/platform/platform_state.h"

namespace svga {
namespace {

// BX counts paragraphs in 16 bits.
constexpr uint32_t kMaxParagraphs = 0xFFFF;

}  // namespace

int AllocDosMemory(uint32_t bytes, uint16_t& selector, uint16_t& segment) {
  const uint64_t paragraphs = (uint64_t{bytes} + 15) / 16;
  if (paragraphs == 0 || paragraphs > kMaxParagraphs) return 0;
  CpuRegisters regs = ProgramRegisters();
  regs.eax = kDpmiAllocateDosMemory;
  regs.ebx = static_cast<uint32_t>(paragraphs);
  if (!CallDpmi(regs)) return 0;
  selector = LowWord(regs.edx);
  segment = LowWord(regs.eax);
  // The host sizes the descriptor to the paragraphs it gave; far copies check against it.
  RecordSelectorLimit(selector, static_cast<uint32_t>(paragraphs * 16 - 1));
  return 1;
}

void FreeDosMemory(uint16_t selector) {
  CpuRegisters regs = ProgramRegisters();
  regs.eax = kDpmiFreeDosMemory;
  regs.edx = selector;
  CallDpmi(regs);
  ForgetSelector(selector);
}

}  // namespace svga
