/*
 * Classifies the processor and detects a coprocessor through a small probe interface. The
 * decisions in IdentifyCpu and DetectCoprocessor use only the probe passed in, while CpuType and
 * FpuPresent supply the one that runs the real instructions on the host. The flag test comes in a
 * 64-bit and a 32-bit form, because the push and pop instructions differ.
 */
#include "svga/platform/processor.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#else
#error "the processor probe needs an x86 host"
#endif

namespace svga {
namespace {

#if defined(__x86_64__)
// The pushes go below a 128-byte gap so that they do not overwrite the red zone, in which
// the compiler may keep locals of this frame.
bool HostFlagsToggle(uint32_t mask) {
  uint64_t before = 0, after = 0;
  // Saves the flags, writes them back with the mask bits inverted, reads what stuck, then restores
  // the saved value. The outputs are early-clobber because %0 is written before the mask in %2 is
  // read, so they must not share a register.
  asm volatile(
      "add $-128, %%rsp\n\t"
      "pushfq\n\t"
      "pop %0\n\t"
      "mov %0, %1\n\t"
      "xor %2, %1\n\t"
      "push %1\n\t"
      "popfq\n\t"
      "pushfq\n\t"
      "pop %1\n\t"
      "push %0\n\t"
      "popfq\n\t"
      "sub $-128, %%rsp"
      : "=&r"(before), "=&r"(after)
      : "r"(uint64_t{mask})
      : "cc", "memory");
  // Every bit of the mask must have changed; differences in other flags are ignored.
  return ((before ^ after) & mask) == mask;
}
#else
bool HostFlagsToggle(uint32_t mask) {
  uint32_t before = 0, after = 0;
  asm volatile(
      "pushfl\n\t"
      "pop %0\n\t"
      "mov %0, %1\n\t"
      "xor %2, %1\n\t"
      "push %1\n\t"
      "popfl\n\t"
      "pushfl\n\t"
      "pop %1\n\t"
      "push %0\n\t"
      "popfl"
      : "=&r"(before), "=&r"(after)
      : "r"(mask)
      : "cc", "memory");
  return ((before ^ after) & mask) == mask;
}
#endif

class HostProbe final : public CpuProbe {
 public:
  bool flagsToggle(uint32_t mask) override { return HostFlagsToggle(mask); }

  CpuidResult cpuid(uint32_t leaf) override {
    CpuidResult result;
    __cpuid(leaf, result.eax, result.ebx, result.ecx, result.edx);
    return result;
  }

  void resetCoprocessorAndStoreStatus(uint16_t& status) override {
    // The operand is read-write because the store may not happen, and the caller's old value must
    // then survive.
    asm volatile("fninit\n\tfnstsw %0" : "+m"(status) : : "memory");
  }
};

}  // namespace

CpuProbe& HostCpuProbe() {
  static HostProbe probe;
  return probe;
}

int IdentifyCpu(CpuProbe& probe) {
  if (!probe.flagsToggle(kAlignmentCheckFlag)) return 3;
  // Must come before any cpuid call: a processor on which this bit does not toggle lacks the
  // instruction.
  if (!probe.flagsToggle(kIdFlag)) return 4;
  if (probe.cpuid(0).eax == 0) return 5;
  // An EAX of 0543h gives family 5. The extended family bits are not added, so the result is at
  // most 15.
  return static_cast<int>((probe.cpuid(1).eax >> 8) & 0x0F);
}

int CpuType() { return IdentifyCpu(HostCpuProbe()); }

bool DetectCoprocessor(CpuProbe& probe) {
  // The low byte starts nonzero, so an untouched status gives 22h and the answer is false.
  uint16_t status = 0x3322;
  probe.resetCoprocessorAndStoreStatus(status);
  return (status & 0xFF) == 0;
}

bool FpuPresent() { return DetectCoprocessor(HostCpuProbe()); }

}  // namespace svga
