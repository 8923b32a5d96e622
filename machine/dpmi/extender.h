// The DOS extender's protected-mode side: interrupt 21h and the reflection of other
// software interrupts to real mode.
//
// Int 21h: 25h and 35h with AL = vector set and get protected-mode vectors (DS:EDX and
// ES:EBX are selector:offset). Everything else is reflected to the real-mode DOS. For the
// pointer functions the extender translates: 1Ah (DTA) and 4Eh (name) take DS:EDX, which
// becomes the real-mode segment:offset of the same linear address; 2Fh returns the DTA as
// the flat data selector and its linear address in EBX.
//
// Reflection: the registers go to real mode unchanged; segment registers become the
// real-mode segment of their descriptor's base (0 when the base is no paragraph below
// the first megabyte plus 64 KB). The results come back in the general registers and
// the status flags; the protected-mode segment registers stay as they were.
#pragma once

#include <cstdint>
#include <optional>

#include "machine/cpu/cpu_context.h"
#include "machine/cpu/real_mode_cpu.h"
#include "machine/dpmi/descriptor_table.h"
#include "machine/dpmi/host_code.h"
#include "svga/platform/machine.h"

namespace vpc {

class Extender {
 public:
  Extender(DescriptorTable& descriptors, ProtectedModeVectors& vectors, RealModeCpu& real_mode,
           const svga::Machine& machine)
      : descriptors_(descriptors), vectors_(vectors), real_mode_(real_mode), machine_(machine) {}

  void dosCall(svga::CpuRegisters& regs);
  // INT vector reflected to the real-mode handler in the interrupt vector table.
  void reflect(uint8_t vector, svga::CpuRegisters& regs);
  // A far call, as to an interrupt handler, of real-mode code in the system BIOS segment
  // reached through a selector. False when the address does not lie there.
  bool callBiosCode(svga::FarAddress target, svga::CpuRegisters& regs);

 private:
  CpuContext toRealMode(const svga::CpuRegisters& regs) const;
  void fromRealMode(const CpuContext& cpu, svga::CpuRegisters& regs) const;
  // The linear address of selector:offset, if the selector exists.
  std::optional<uint32_t> linear(uint16_t selector, uint32_t offset) const;
  // DS:EDX as the real-mode DS:DX of the same byte; false when no real-mode address
  // reaches it.
  bool translatePointer(svga::CpuRegisters& regs, CpuContext& cpu) const;

  DescriptorTable& descriptors_;
  ProtectedModeVectors& vectors_;
  RealModeCpu& real_mode_;
  const svga::Machine& machine_;
};

}  // namespace vpc
