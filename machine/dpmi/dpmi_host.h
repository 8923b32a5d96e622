// The DPMI 0.9 host functions of interrupt 31h.
//
// Descriptors: 0000h allocate, 0001h free, 0006h get base, 0007h set base, 0008h set
// limit, 0009h set access rights. DOS memory: 0100h allocate, 0101h free. Vectors: 0200h
// and 0201h real mode, 0204h and 0205h protected mode. 0300h simulate a real-mode
// interrupt. 0600h and 0601h lock and unlock a linear region. 0800h map a physical
// address. Other functions fail with 8001h. Every failure sets carry and puts the error
// code in AX; success clears carry.
//
// Failure injection for tests: `arena().setLimit` makes DOS memory run out,
// `locks().setBudgetPages` makes locks fail.
#pragma once

#include <cstdint>
#include <map>

#include "machine/cpu/cpu_context.h"
#include "machine/dos/dos_memory_arena.h"
#include "machine/dpmi/descriptor_table.h"
#include "machine/dpmi/host_code.h"
#include "machine/dpmi/page_locks.h"
#include "machine/memory/address_space.h"
#include "svga/platform/machine.h"

namespace vpc {

namespace dpmi_error {
inline constexpr uint16_t kUnsupportedFunction = 0x8001;
inline constexpr uint16_t kInvalidState = 0x8002;
inline constexpr uint16_t kSystemIntegrity = 0x8003;
inline constexpr uint16_t kDescriptorUnavailable = 0x8011;
inline constexpr uint16_t kPhysicalMemoryUnavailable = 0x8013;
inline constexpr uint16_t kInvalidValue = 0x8021;
inline constexpr uint16_t kInvalidSelector = 0x8022;
inline constexpr uint16_t kInvalidLinearAddress = 0x8025;
// DOS error codes that 0100h and 0101h pass on.
inline constexpr uint16_t kDosInsufficientMemory = 0x0008;
inline constexpr uint16_t kDosInvalidBlock = 0x0009;
}  // namespace dpmi_error

class DpmiHost {
 public:
  // `machine` serves 0300h (the same simulation as Machine::simulateRealModeInterrupt).
  DpmiHost(AddressSpace& memory, DescriptorTable& descriptors, ProtectedModeVectors& vectors,
           svga::Machine& machine);

  // INT 31h with AX = function.
  void call(svga::CpuRegisters& regs);

  DosMemoryArena& arena() { return arena_; }
  PageLocks& locks() { return locks_; }

 private:
  void allocateDescriptors(svga::CpuRegisters& regs);
  void freeDescriptor(svga::CpuRegisters& regs);
  void getSegmentBase(svga::CpuRegisters& regs);
  void setSegmentBase(svga::CpuRegisters& regs);
  void setSegmentLimit(svga::CpuRegisters& regs);
  void setAccessRights(svga::CpuRegisters& regs);
  void allocateDosMemory(svga::CpuRegisters& regs);
  void freeDosMemory(svga::CpuRegisters& regs);
  void getRealModeVector(svga::CpuRegisters& regs);
  void setRealModeVector(svga::CpuRegisters& regs);
  void getProtectedModeVector(svga::CpuRegisters& regs);
  void setProtectedModeVector(svga::CpuRegisters& regs);
  void simulateRealModeInterrupt(svga::CpuRegisters& regs);
  void lockRegion(svga::CpuRegisters& regs);
  void unlockRegion(svga::CpuRegisters& regs);
  void mapPhysical(svga::CpuRegisters& regs);

  // A descriptor the program may change: one it allocated or a DOS block's.
  Descriptor* changeable(uint16_t selector);
  bool mapped(uint32_t linear, uint32_t size);

  AddressSpace& memory_;
  DescriptorTable& descriptors_;
  ProtectedModeVectors& vectors_;
  svga::Machine& machine_;
  DosMemoryArena arena_;
  PageLocks locks_;
  // DOS blocks by their first selector: the block's segment and its descriptor count.
  struct DosBlock {
    uint16_t segment;
    int descriptors;
  };
  std::map<uint16_t, DosBlock> dos_blocks_;
};

}  // namespace vpc
