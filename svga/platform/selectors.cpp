/*
 * Builds data selectors over physical memory through DPMI calls and caches the standard ones in
 * the graphics state. MapPhysicalToSelector does the work: allocate, map if high, set base and
 * limit, then record the limit for later lookup. The named selectors and RealPointer go through
 * CachedSelector, so each is made on first use and kept until its field is cleared.
 */
#include "svga/platform/selectors.h"

#include "svga/core/graphics_state.h"
#include "svga/platform/dpmi.h"
#include "svga/platform/far_memory.h"
#include "svga/platform/platform_state.h"

namespace svga {
namespace {

constexpr uint32_t kFirstMegabyteEnd = 0x100000;
// Access byte 92h: present, privilege 0 (the extender runs the program at ring 0),
// read/write data. 80h in the high byte: page-granular limit, needed above 1 MB.
constexpr uint16_t kDataAccessRights = 0x8092;
constexpr uint32_t kWindowLimit = 0xFFFF;
constexpr uint32_t kBiosDataArea = 0x400;
constexpr uint32_t kBiosVideoModeOffset = 0x49;

bool DpmiWithSelector(uint16_t function, uint16_t selector, uint32_t cx_dx) {
  // The 32-bit value travels in CX:DX, high word first: B8000h goes out as CX = 000Bh, DX = 8000h.
  CpuRegisters regs = ProgramRegisters();
  regs.eax = function;
  regs.ebx = selector;
  regs.ecx = HighWord(cx_dx);
  regs.edx = LowWord(cx_dx);
  return CallDpmi(regs);
}

uint16_t CachedSelector(uint16_t& cache, uint32_t address, uint32_t limit) {
  // 0 means not made yet. A failed mapping also leaves 0, so the next call tries again.
  if (cache == 0) cache = MapPhysicalToSelector(address, limit);
  return cache;
}

}  // namespace

uint16_t MapPhysicalToSelector(uint32_t address, uint32_t limit) {
  CpuRegisters regs = ProgramRegisters();
  regs.eax = kDpmiAllocateDescriptors;
  regs.ecx = 1;
  if (!CallDpmi(regs)) return 0;
  const uint16_t selector = LowWord(regs.eax);

  uint32_t base = address;
  // Exactly 100000h still takes the direct path. Above it, DpmiMapPhysical replaces `base` with
  // the address at which the memory was mapped.
  if (address > kFirstMegabyteEnd) {
    CpuRegisters rights = ProgramRegisters();
    rights.eax = kDpmiSetAccessRights;
    rights.ebx = selector;
    rights.ecx = kDataAccessRights;
    if (!CallDpmi(rights)) return 0;
    if (!DpmiMapPhysical(address, limit, base)) return 0;
  }
  if (!DpmiWithSelector(kDpmiSetSegmentBase, selector, base)) return 0;
  if (!DpmiWithSelector(kDpmiSetSegmentLimit, selector, limit)) return 0;
  // Recorded only after every step has succeeded, so a limit is never on file for a half-made
  // selector.
  RecordSelectorLimit(selector, limit);
  return selector;
}

void FreeSelector(uint16_t selector) {
  CpuRegisters regs = ProgramRegisters();
  regs.eax = kDpmiFreeDescriptor;
  regs.ebx = selector;
  // The result is not checked; the recorded limit is dropped either way.
  CallDpmi(regs);
  ForgetSelector(selector);
}

uint16_t BiosDataSelector() {
  return CachedSelector(gs.bios_data_sel, kBiosDataArea, kWindowLimit);
}
uint16_t ColourTextSelector() { return CachedSelector(gs.colour_text_sel, 0xB8000, kWindowLimit); }
uint16_t MonoTextSelector() { return CachedSelector(gs.mono_text_sel, 0xB0000, kWindowLimit); }
uint16_t GraphicsSelector() { return CachedSelector(gs.graphics_sel, 0xA0000, kWindowLimit); }

uint16_t TextMemorySelector() {
  uint8_t mode = 0;
  // If the mode byte cannot be read, the answer is the same as for a mode other than 3 or 7.
  if (CopyFromFar(&mode, BiosDataSelector(), kBiosVideoModeOffset, 1) != 0) {
    return GraphicsSelector();
  }
  if (mode == 3) return ColourTextSelector();
  if (mode == 7) return MonoTextSelector();
  return GraphicsSelector();
}

uint16_t RealPointer(uint16_t segment, uint16_t offset, uint16_t& selector,
                     uint32_t& linear_offset) {
  // If the mapping fails, `selector` and the result are 0 while `linear_offset` is still set, so
  // callers must judge by the selector.
  selector = CachedSelector(gs.first_mb_sel, 0, 0xFFFFF);
  // Widened first so that the product keeps its upper bits: B800h:0010h gives B8000h + 10h =
  // B8010h.
  linear_offset = uint32_t{segment} * 16 + offset;
  return selector;
}

}  // namespace svga
