/*
 * Serves interrupt 31h by picking a handler from AX and passing it the caller's registers, which
 * carry both arguments and results. Handlers check their arguments first and leave through
 * FailWith on the first one that does not hold. Descriptors live in a table shared with the rest
 * of the machine, while DOS blocks and page locks are the host's own. A DOS block ties the two
 * together: its memory and its descriptors are taken and given back as one.
 */
#include "machine/dpmi/dpmi_host.h"

#include <algorithm>
#include <cstring>

namespace vpc {
namespace {

using svga::CpuRegisters;

constexpr uint32_t kFirstMegabyte = 0x100000;
constexpr uint32_t kSegmentBytes = 0x10000;
// The limit field of an x86 descriptor has 20 bits, so this is the largest limit that can be
// counted in bytes.
constexpr uint32_t kByteGranularLimitMax = 0xFFFFF;

// 32-bit values travel as two 16-bit register halves; the upper half of each register is ignored.
// Join(0x0012, 0x3456) gives 0x00123456, and Split takes it apart again.
uint32_t Join(uint32_t high, uint32_t low) { return (high & 0xFFFF) << 16 | (low & 0xFFFF); }
void Split(uint32_t value, uint32_t& high, uint32_t& low) {
  SetLow16(high, static_cast<uint16_t>(value >> 16));
  SetLow16(low, static_cast<uint16_t>(value));
}

}  // namespace

DpmiHost::DpmiHost(AddressSpace& memory, DescriptorTable& descriptors,
                   ProtectedModeVectors& vectors, svga::Machine& machine)
    : memory_(memory), descriptors_(descriptors), vectors_(vectors), machine_(machine) {}

void DpmiHost::call(CpuRegisters& regs) {
  // Carry is cleared before the handler runs, so a handler that simply returns reports success and
  // FailWith can still set carry afterwards.
  ClearCarry(regs);
  switch (Low16(regs.eax)) {
    case 0x0000: return allocateDescriptors(regs);
    case 0x0001: return freeDescriptor(regs);
    case 0x0006: return getSegmentBase(regs);
    case 0x0007: return setSegmentBase(regs);
    case 0x0008: return setSegmentLimit(regs);
    case 0x0009: return setAccessRights(regs);
    case 0x0100: return allocateDosMemory(regs);
    case 0x0101: return freeDosMemory(regs);
    case 0x0200: return getRealModeVector(regs);
    case 0x0201: return setRealModeVector(regs);
    case 0x0204: return getProtectedModeVector(regs);
    case 0x0205: return setProtectedModeVector(regs);
    case 0x0300: return simulateRealModeInterrupt(regs);
    case 0x0600: return lockRegion(regs);
    case 0x0601: return unlockRegion(regs);
    case 0x0800: return mapPhysical(regs);
    default: return FailWith(regs, dpmi_error::kUnsupportedFunction);
  }
}

Descriptor* DpmiHost::changeable(uint16_t selector) {
  Descriptor* descriptor = descriptors_.find(selector);
  if (descriptor == nullptr) return nullptr;
  // Start-up segments are found but refused here, and the callers report them with the same error
  // as a selector that does not exist.
  if (descriptor->owner != DescriptorOwner::client &&
      descriptor->owner != DescriptorOwner::dos_block) {
    return nullptr;
  }
  return descriptor;
}

void DpmiHost::allocateDescriptors(CpuRegisters& regs) {
  const uint16_t count = Low16(regs.ecx);
  if (count == 0) return FailWith(regs, dpmi_error::kInvalidValue);
  const std::optional<uint16_t> first = descriptors_.allocate(count, DescriptorOwner::client);
  if (!first) return FailWith(regs, dpmi_error::kDescriptorUnavailable);
  SetLow16(regs.eax, *first);
}

void DpmiHost::freeDescriptor(CpuRegisters& regs) {
  const uint16_t selector = Low16(regs.ebx);
  const Descriptor* descriptor = descriptors_.find(selector);
  // DOS blocks give their descriptors back through 0101h; the start-up ones stay.
  if (descriptor == nullptr || descriptor->owner != DescriptorOwner::client) {
    return FailWith(regs, dpmi_error::kInvalidSelector);
  }
  descriptors_.release(selector);
}

void DpmiHost::getSegmentBase(CpuRegisters& regs) {
  const Descriptor* descriptor = descriptors_.find(Low16(regs.ebx));
  if (descriptor == nullptr) return FailWith(regs, dpmi_error::kInvalidSelector);
  Split(descriptor->base, regs.ecx, regs.edx);
}

void DpmiHost::setSegmentBase(CpuRegisters& regs) {
  Descriptor* descriptor = changeable(Low16(regs.ebx));
  if (descriptor == nullptr) return FailWith(regs, dpmi_error::kInvalidSelector);
  descriptor->base = Join(regs.ecx, regs.edx);
}

// Limits up to FFFFFh may have any low bits. Above that the low 12 must all be ones: 1FFFFFh is
// accepted, 200000h is not, and a refused limit leaves the old one in place.
void DpmiHost::setSegmentLimit(CpuRegisters& regs) {
  Descriptor* descriptor = changeable(Low16(regs.ebx));
  if (descriptor == nullptr) return FailWith(regs, dpmi_error::kInvalidSelector);
  const uint32_t limit = Join(regs.ecx, regs.edx);
  // Above 1 MB a descriptor counts in pages, so the limit must end a page.
  if (limit > kByteGranularLimitMax && (limit & 0xFFF) != 0xFFF) {
    return FailWith(regs, dpmi_error::kInvalidValue);
  }
  descriptor->limit = limit;
}

void DpmiHost::setAccessRights(CpuRegisters& regs) {
  Descriptor* descriptor = changeable(Low16(regs.ebx));
  if (descriptor == nullptr) return FailWith(regs, dpmi_error::kInvalidSelector);
  const uint8_t access = Low8(regs.ecx);
  const uint8_t extended = High8(regs.ecx);
  // Bit 4 tells code and data segments from system ones, and bits 5 and 6 hold the privilege. 9Ah
  // passes; FAh has privilege 3 and is refused.
  const bool code_or_data = (access & 0x10) != 0;
  const int privilege = (access >> 5) & 0x03;
  // Only code and data segments at the program's privilege; bit 5 of the high byte is
  // reserved. The granularity bit is the host's: it follows from the limit.
  if (!code_or_data || privilege != 0 || (extended & 0x20) != 0) {
    return FailWith(regs, dpmi_error::kInvalidValue);
  }
  descriptor->access = access;
  // The mask keeps D/B (bit 6) and AVL (bit 4), and drops the granularity bit and the low four
  // bits, where a descriptor holds the top of its limit.
  descriptor->extended = extended & 0x50;
}

void DpmiHost::allocateDosMemory(CpuRegisters& regs) {
  const uint16_t paragraphs = Low16(regs.ebx);
  if (paragraphs == 0) return FailWith(regs, dpmi_error::kInvalidValue);
  const std::optional<uint16_t> segment = arena_.allocate(paragraphs);
  if (!segment) {
    // On this failure BX tells the caller the largest block it could still get.
    SetLow16(regs.ebx, static_cast<uint16_t>(arena_.largestFree()));
    return FailWith(regs, dpmi_error::kDosInsufficientMemory);
  }
  // One descriptor per 64 KB; the first spans the whole block (a 32-bit host's way).
  const uint32_t bytes = uint32_t{paragraphs} * 16;
  // Rounds up to whole 64 KB pieces. 1800h paragraphs are 18000h bytes and take 2 descriptors: the
  // first has limit 17FFFh, the second starts 10000h further on with limit 7FFFh.
  const int count = static_cast<int>((bytes + kSegmentBytes - 1) / kSegmentBytes);
  const std::optional<uint16_t> selector = descriptors_.allocate(count, DescriptorOwner::dos_block);
  if (!selector) {
    // No record of the block exists yet, so the segment must go back here or 0101h could never
    // free it.
    arena_.release(*segment);
    return FailWith(regs, dpmi_error::kDescriptorUnavailable);
  }
  const uint32_t base = uint32_t{*segment} * 16;
  for (int piece = 0; piece < count; ++piece) {
    // The result needs no null check: allocate has just claimed this whole run of consecutive
    // selectors.
    Descriptor* descriptor = descriptors_.find(static_cast<uint16_t>(*selector + piece * 8));
    const uint32_t offset = static_cast<uint32_t>(piece) * kSegmentBytes;
    descriptor->base = base + offset;
    descriptor->limit = piece == 0 ? bytes - 1 : std::min(kSegmentBytes, bytes - offset) - 1;
  }
  dos_blocks_[*selector] = DosBlock{*segment, count};
  SetLow16(regs.eax, *segment);
  SetLow16(regs.edx, *selector);
}

void DpmiHost::freeDosMemory(CpuRegisters& regs) {
  // Only the first selector of a block is a key, so passing the selector of a later piece fails.
  const auto block = dos_blocks_.find(Low16(regs.edx));
  if (block == dos_blocks_.end()) return FailWith(regs, dpmi_error::kDosInvalidBlock);
  arena_.release(block->second.segment);
  for (int piece = 0; piece < block->second.descriptors; ++piece) {
    descriptors_.release(static_cast<uint16_t>(block->first + piece * 8));
  }
  // The record is erased last because the loop above still reads the first selector and the count
  // from it.
  dos_blocks_.erase(block);
}

void DpmiHost::getRealModeVector(CpuRegisters& regs) {
  // The real-mode vector table starts at linear 0 with four bytes per vector, offset in the low
  // word and segment in the high one. Vector 10h is read from 40h.
  const uint32_t vector = memory_.readDword(uint32_t{Low8(regs.ebx)} * 4);
  SetLow16(regs.ecx, static_cast<uint16_t>(vector >> 16));
  SetLow16(regs.edx, static_cast<uint16_t>(vector));
}

void DpmiHost::setRealModeVector(CpuRegisters& regs) {
  memory_.writeDword(uint32_t{Low8(regs.ebx)} * 4, Join(regs.ecx, regs.edx));
}

void DpmiHost::getProtectedModeVector(CpuRegisters& regs) {
  const svga::FarAddress handler = vectors_.get(Low8(regs.ebx));
  SetLow16(regs.ecx, handler.selector);
  regs.edx = handler.offset;
}

void DpmiHost::setProtectedModeVector(CpuRegisters& regs) {
  const auto selector = Low16(regs.ecx);
  // Any selector in use will do, whoever owns it, start-up segments included; the offset is not
  // checked.
  if (descriptors_.find(selector) == nullptr) return FailWith(regs, dpmi_error::kInvalidSelector);
  vectors_.set(Low8(regs.ebx), svga::FarAddress{selector, regs.edx});
}

void DpmiHost::simulateRealModeInterrupt(CpuRegisters& regs) {
  // Stack words cannot be copied: the register image has no protected-mode stack.
  if (Low16(regs.ecx) != 0) return FailWith(regs, dpmi_error::kInvalidValue);
  const Descriptor* segment = descriptors_.find(regs.es);
  if (segment == nullptr) return FailWith(regs, dpmi_error::kInvalidSelector);
  // The sum is kept in 64 bits so that it cannot wrap. Base FFFFF000h with EDI 2000h would come
  // out as 1000h in 32 bits and pass the range check below.
  const uint64_t linear = uint64_t{segment->base} + regs.edi;
  svga::RealModeCallStruct call;
  if (linear + sizeof call > kAddressSpaceSize)
    return FailWith(regs, dpmi_error::kInvalidLinearAddress);
  uint8_t bytes[sizeof call];
  for (size_t index = 0; index < sizeof call; ++index)
    bytes[index] = memory_.readByte(static_cast<uint32_t>(linear + index));
  std::memcpy(&call, bytes, sizeof call);
  if (!machine_.simulateRealModeInterrupt(Low8(regs.ebx), call)) {
    return FailWith(regs, dpmi_error::kSystemIntegrity);
  }
  // The caller's structure is written back only after a successful simulation, so on failure it
  // keeps its original contents.
  std::memcpy(bytes, &call, sizeof call);
  for (size_t index = 0; index < sizeof call; ++index)
    memory_.writeByte(static_cast<uint32_t>(linear + index), bytes[index]);
}

// True when every page the region touches has a host address for reading. The start is rounded
// down to its page, so a region that begins in the middle of one has that page checked too.
bool DpmiHost::mapped(uint32_t linear, uint32_t size) {
  if (uint64_t{linear} + size > (uint64_t{1} << 32)) return false;
  // The counter has 64 bits because a region may end exactly at 4 GB; a 32-bit one would wrap to 0
  // and the loop would not end.
  for (uint64_t page = linear / PageLocks::kPageSize * PageLocks::kPageSize;
       page < uint64_t{linear} + size; page += PageLocks::kPageSize) {
    if (memory_.hostAddress(static_cast<uint32_t>(page), svga::MemoryAccess::read) == nullptr)
      return false;
  }
  return true;
}

void DpmiHost::lockRegion(CpuRegisters& regs) {
  const uint32_t linear = Join(regs.ebx, regs.ecx);
  const uint32_t size = Join(regs.esi, regs.edi);
  // Unmapped regions are turned away before the lock bookkeeping sees them, so a failure from lock
  // itself is reported as a shortage of memory instead.
  if (!mapped(linear, size)) return FailWith(regs, dpmi_error::kInvalidLinearAddress);
  if (locks_.lock(linear, size) != PageLocks::Result::done) {
    return FailWith(regs, dpmi_error::kPhysicalMemoryUnavailable);
  }
}

void DpmiHost::unlockRegion(CpuRegisters& regs) {
  const uint32_t linear = Join(regs.ebx, regs.ecx);
  const uint32_t size = Join(regs.esi, regs.edi);
  if (!mapped(linear, size)) return FailWith(regs, dpmi_error::kInvalidLinearAddress);
  if (locks_.unlock(linear, size) != PageLocks::Result::done)
    return FailWith(regs, dpmi_error::kInvalidState);
}

void DpmiHost::mapPhysical(CpuRegisters& regs) {
  const uint32_t physical = Join(regs.ebx, regs.ecx);
  const uint32_t size = Join(regs.esi, regs.edi);
  if (size == 0) return FailWith(regs, dpmi_error::kInvalidValue);
  uint32_t linear = 0;
  if (physical < kFirstMegabyte) {
    // The first megabyte (and the 64 KB above it) is mapped one to one already.
    if (uint64_t{physical} + size > kAddressSpaceSize)
      return FailWith(regs, dpmi_error::kInvalidValue);
    linear = physical;
  } else {
    linear = memory_.mapPhysical(physical, size);
    // Zero means failure only on this path. Physical address 0 takes the branch above and rightly
    // yields linear 0.
    if (linear == 0) return FailWith(regs, dpmi_error::kInvalidValue);
  }
  Split(linear, regs.ebx, regs.ecx);
}

}  // namespace vpc
