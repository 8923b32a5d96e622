#include "machine/dpmi/extender.h"

#include <algorithm>

#include "machine/cpu/callbacks.h"
#include "machine/cpu/stub_area.h"
#include "machine/dos/dos_file_search.h"
#include "machine/memory/address_space.h"

namespace vpc {
namespace {

using svga::CpuRegisters;

constexpr uint32_t kBiosAreaBase = uint32_t{kBiosSegment} * 16;
constexpr uint32_t kBiosAreaEnd = 0x100000;
// The highest linear address a real-mode segment:offset reaches (FFFF:FFFF).
constexpr uint32_t kRealModeReach = 0x10FFF0;

}  // namespace

std::optional<uint32_t> Extender::linear(uint16_t selector, uint32_t offset) const {
  const Descriptor* descriptor = descriptors_.find(selector);
  if (descriptor == nullptr) return std::nullopt;
  return descriptor->base + offset;
}

CpuContext Extender::toRealMode(const CpuRegisters& regs) const {
  CpuContext cpu;
  cpu.regs = regs;
  auto segment_of = [this](uint16_t selector) -> uint16_t {
    const Descriptor* descriptor = descriptors_.find(selector);
    if (descriptor == nullptr || descriptor->base % 16 != 0 ||
        descriptor->base >= kAddressSpaceSize)
      return 0;
    return static_cast<uint16_t>(descriptor->base >> 4);
  };
  cpu.regs.ds = segment_of(regs.ds);
  cpu.regs.es = segment_of(regs.es);
  cpu.regs.fs = segment_of(regs.fs);
  cpu.regs.gs = segment_of(regs.gs);
  cpu.regs.ss = 0;  // the host's real-mode stack
  cpu.sp = 0;
  cpu.regs.flags =
      (regs.flags & kStatusFlags) | (machine_.interruptFlag() ? svga::kInterruptFlag : 0);
  return cpu;
}

void Extender::fromRealMode(const CpuContext& cpu, CpuRegisters& regs) const {
  regs.eax = cpu.regs.eax;
  regs.ebx = cpu.regs.ebx;
  regs.ecx = cpu.regs.ecx;
  regs.edx = cpu.regs.edx;
  regs.esi = cpu.regs.esi;
  regs.edi = cpu.regs.edi;
  regs.ebp = cpu.regs.ebp;
  regs.flags = (regs.flags & ~kStatusFlags) | (cpu.regs.flags & kStatusFlags);
}

void Extender::reflect(uint8_t vector, CpuRegisters& regs) {
  CpuContext cpu = toRealMode(regs);
  // The mouse driver's event handler is installed with a protected-mode address, which
  // the extender passes through unchanged, as DOS extenders do for int 33h function 0Ch.
  if (vector == 0x33 && (regs.eax & 0xFFFF) == 0x000C) cpu.regs.es = regs.es;
  if (!real_mode_.interrupt(vector, cpu)) {
    // The real-mode code could not run; the caller sees carry, as from a failed service.
    SetCarry(regs);
    return;
  }
  fromRealMode(cpu, regs);
}

bool Extender::translatePointer(CpuRegisters& regs, CpuContext& cpu) const {
  const std::optional<uint32_t> address = linear(regs.ds, regs.edx);
  if (!address || *address >= kRealModeReach) return false;
  const auto segment = static_cast<uint16_t>(std::min<uint32_t>(*address >> 4, 0xFFFF));
  cpu.regs.ds = segment;
  SetLow16(cpu.regs.edx, static_cast<uint16_t>(*address - uint32_t{segment} * 16));
  return true;
}

void Extender::dosCall(CpuRegisters& regs) {
  const uint8_t function = High8(regs.eax);
  const uint8_t vector = Low8(regs.eax);
  switch (function) {
    case 0x25:
      vectors_.set(vector, svga::FarAddress{regs.ds, regs.edx});
      ClearCarry(regs);
      return;
    case 0x35: {
      const svga::FarAddress handler = vectors_.get(vector);
      regs.es = handler.selector;
      regs.ebx = handler.offset;
      ClearCarry(regs);
      return;
    }
    case 0x1A:
    case 0x4E: {
      CpuContext cpu = toRealMode(regs);
      if (!translatePointer(regs, cpu)) {
        if (function == 0x4E) FailWith(regs, dos_error::kPathNotFound);
        return;  // 1Ah reports nothing; the DTA stays where it was
      }
      if (!real_mode_.interrupt(0x21, cpu)) return SetCarry(regs);
      const uint32_t pointer = regs.edx;  // DS:EDX stays the caller's
      fromRealMode(cpu, regs);
      regs.edx = pointer;
      return;
    }
    case 0x2F: {
      CpuContext cpu = toRealMode(regs);
      if (!real_mode_.interrupt(0x21, cpu)) return SetCarry(regs);
      fromRealMode(cpu, regs);
      regs.es = descriptors_.programDataSelector();
      regs.ebx = RealModeLinear(cpu.regs.es, cpu.regs.ebx);
      return;
    }
    default: reflect(0x21, regs); return;
  }
}

bool Extender::callBiosCode(svga::FarAddress target, CpuRegisters& regs) {
  const std::optional<uint32_t> address = linear(target.selector, target.offset);
  if (!address || *address < kBiosAreaBase || *address + kCallbackSize > kBiosAreaEnd) return false;
  CpuContext cpu = toRealMode(regs);
  // Bytes there that are no code leave the registers as they were, like any address
  // the machine does not know.
  if (real_mode_.callInterruptHandler(kBiosSegment, static_cast<uint16_t>(*address - kBiosAreaBase),
                                      cpu)) {
    fromRealMode(cpu, regs);
  }
  return true;
}

}  // namespace vpc
