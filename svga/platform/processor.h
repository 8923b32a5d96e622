// The processor: its generation, the coprocessor, and the interrupt flag (interrupts.h).
#pragma once

#include <cstdint>

namespace svga {

/// The four registers CPUID returns.
struct CpuidResult {
  uint32_t eax = 0;  ///< EAX
  uint32_t ebx = 0;  ///< EBX
  uint32_t ecx = 0;  ///< ECX
  uint32_t edx = 0;  ///< EDX
};

/// What identifying the processor needs of it. The host's answers come from the real
/// instructions; tests feed older processors.
class CpuProbe {
 public:
  virtual ~CpuProbe() = default;
  /// Whether the EFLAGS bits of `mask` can be inverted; EFLAGS is restored afterwards.
  virtual bool flagsToggle(uint32_t mask) = 0;
  /// CPUID with EAX = `leaf`.
  virtual CpuidResult cpuid(uint32_t leaf) = 0;
  /// FNINIT, then FNSTSW into `status`. Without a coprocessor `status` keeps what it held.
  virtual void resetCoprocessorAndStoreStatus(uint16_t& status) = 0;
};

/// The probe that asks the processor the program runs on.
CpuProbe& HostCpuProbe();

/// EFLAGS bit 18 (AC): a 386 cannot toggle it.
inline constexpr uint32_t kAlignmentCheckFlag = 1u << 18;
/// EFLAGS bit 21 (ID): toggles only where CPUID exists.
inline constexpr uint32_t kIdFlag = 1u << 21;

/// 3 for a 386 (AC cannot be toggled), 4 for a 486 without CPUID (ID cannot be toggled),
/// 5 when CPUID reports no leaf 1, otherwise the family of CPUID leaf 1 (EAX bits 8-11).
int IdentifyCpu(CpuProbe& probe);
/// IdentifyCpu of the host processor.
int CpuType();

// A reset coprocessor stores a zero status; the pattern shows whether anything was stored.
/// True when a floating-point coprocessor answers the probe.
bool DetectCoprocessor(CpuProbe& probe);
/// DetectCoprocessor on the host processor.
bool FpuPresent();

}  // namespace svga
