/*
 * Answers port, interrupt and memory calls from plain containers and records requests for the
 * tests to read. softwareInterrupt hands INT 31h to dpmiCall and INT 21h to dosCall, which write
 * results into the caller's registers and signal failure with the carry flag. Plain descriptors
 * and DOS blocks draw selectors from one counter and share one descriptor table. hostAddress and
 * linearAddress convert between PC linear addresses and the two byte arrays behind them.
 */
#include "platform/fake_machine.h"

namespace platform_test {
namespace {

// Joins two 16-bit register halves; the upper halves are masked off, so leftovers there do no
// harm. 0xE000 and 0x0010 give 0xE0000010.
uint32_t Join(uint32_t high, uint32_t low) { return ((high & 0xFFFF) << 16) | (low & 0xFFFF); }

}  // namespace

FakeMachine::FakeMachine() : memory(kMemorySize, 0), mapped(kMappedSize, 0) {
  // The program's flat data segment, as the extender sets it up.
  descriptors[kDataSelector] = Descriptor{0, 0xFFFFFFFF, 0x92};
}

std::vector<uint16_t> FakeMachine::dpmiFunctions() const {
  std::vector<uint16_t> functions;
  for (const DpmiRequest& request : dpmi) functions.push_back(request.function);
  return functions;
}

uint8_t FakeMachine::inByte(uint16_t port) {
  ports_read.push_back(port);
  ++interrupt_windows;
  // The port number doubles as the value read, cut to a byte here: port 0x3DA gives 0xDA.
  return static_cast<uint8_t>(port);
}
uint16_t FakeMachine::inWord(uint16_t port) {
  ports_read.push_back(port);
  ++interrupt_windows;
  return port;
}
uint32_t FakeMachine::inDword(uint16_t port) {
  ports_read.push_back(port);
  ++interrupt_windows;
  // Bit 16 tells a dword read from a word read of the same port: 0x40 gives 0x10040.
  return 0x10000u | port;
}
void FakeMachine::outByte(uint16_t port, uint8_t value) { ports_written.emplace_back(port, value); }
void FakeMachine::outWord(uint16_t port, uint16_t value) {
  ports_written.emplace_back(port, value);
}
void FakeMachine::outDword(uint16_t port, uint32_t value) {
  ports_written.emplace_back(port, value);
}

void FakeMachine::softwareInterrupt(uint8_t vector, CpuRegisters& regs) {
  if (vector == 0x31) {
    // Recorded before dpmiCall runs, because that call overwrites the registers with results.
    dpmi.push_back({static_cast<uint16_t>(regs.eax), regs});
    dpmiCall(regs);
  } else if (vector == 0x21) {
    dosCall(regs);
  } else {
    software_vectors.push_back(vector);
    if (on_software_interrupt) on_software_interrupt(vector, regs);
  }
}

bool FakeMachine::simulateRealModeInterrupt(uint8_t vector, RealModeCallStruct& call) {
  // The copy is taken before the hook can change the structure. The result is true whatever the
  // hook does.
  real_mode.push_back({vector, call});
  if (on_real_mode) on_real_mode(vector, call);
  return true;
}

void FakeMachine::dpmiCall(CpuRegisters& regs) {
  const uint16_t function = static_cast<uint16_t>(regs.eax);
  // Cleared first, so a carry left over from the caller is not taken for a failure.
  regs.flags &= ~svga::kCarryFlag;
  auto fail = [&regs] { regs.flags |= svga::kCarryFlag; };
  // Tested before the switch, so a forced failure changes no descriptor or block.
  if (failing.count(function)) return fail();
  const uint16_t selector = static_cast<uint16_t>(regs.ebx);
  switch (function) {
    case 0x0000:
      regs.eax = next_selector_;
      descriptors[next_selector_] = Descriptor{};
      // Steps of 8 keep the low three bits clear, which in an x86 selector hold the table and
      // privilege bits.
      next_selector_ += 8;
      return;
    case 0x0001:
      if (!descriptors.erase(selector)) fail();
      return;
    case 0x0006:
      if (!descriptors.count(selector)) return fail();
      regs.ecx = descriptors[selector].base >> 16;
      regs.edx = descriptors[selector].base & 0xFFFF;
      return;
    case 0x0007:
      if (!descriptors.count(selector)) return fail();
      descriptors[selector].base = Join(regs.ecx, regs.edx);
      return;
    case 0x0008:
      if (!descriptors.count(selector)) return fail();
      descriptors[selector].limit = Join(regs.ecx, regs.edx);
      return;
    case 0x0009:
      if (!descriptors.count(selector)) return fail();
      descriptors[selector].rights = static_cast<uint16_t>(regs.ecx);
      return;
    case 0x0100: {
      const uint32_t paragraphs = regs.ebx & 0xFFFF;
      // 0x8000 paragraphs from segment 0x2000 end exactly at 0xA000 and still fit; one more fails,
      // and BX then reports how many are left.
      if (paragraphs == 0 || next_dos_segment_ + paragraphs > kDosTopSegment) {
        regs.eax = 8;  // insufficient memory
        regs.ebx = kDosTopSegment - next_dos_segment_;
        return fail();
      }
      const uint16_t block_selector = next_selector_;
      next_selector_ += 8;
      // The limit is the last valid offset, not the size: 2 paragraphs give 31.
      descriptors[block_selector] =
          Descriptor{uint32_t{next_dos_segment_} * 16, paragraphs * 16 - 1, 0x92};
      dos_blocks_[block_selector] = next_dos_segment_;
      regs.eax = next_dos_segment_;
      regs.edx = block_selector;
      next_dos_segment_ = static_cast<uint16_t>(next_dos_segment_ + paragraphs);
      return;
    }
    case 0x0101: {
      const uint16_t block_selector = static_cast<uint16_t>(regs.edx);
      // Accepts only selectors that 0100h handed out. next_dos_segment_ does not move back, so
      // freed room is not given out again.
      if (!dos_blocks_.erase(block_selector)) return fail();
      descriptors.erase(block_selector);
      return;
    }
    case 0x0800: {
      const uint32_t physical = Join(regs.ebx, regs.ecx);
      // Addresses below 1 MB are refused. Accepted ones all land at kMappedLinear whatever their
      // size, so two mappings share the same bytes.
      if (physical < 0x100000) return fail();
      regs.ebx = kMappedLinear >> 16;
      regs.ecx = kMappedLinear & 0xFFFF;
      return;
    }
    case 0x0600:
    case 0x0601: return;
    default: return fail();
  }
}

void FakeMachine::dosCall(CpuRegisters& regs) {
  const uint8_t function = static_cast<uint8_t>(regs.eax >> 8);
  dos_functions.push_back(function);
  switch (function) {
    case 0x08:
      ++interrupt_windows;
      // Only AL changes. With no key queued the answer is 0 at once, so a test cannot hang here.
      regs.eax = (regs.eax & ~0xFFu) | (keys.empty() ? 0 : keys.front());
      if (!keys.empty()) keys.pop_front();
      return;
    case 0x0B:
      ++interrupt_windows;
      regs.eax = (regs.eax & ~0xFFu) | (keys.empty() ? 0x00 : 0xFF);
      return;
    case 0x0C:
      if ((regs.eax & 0xFF) == 0) keys.clear();
      return;
    default: regs.flags |= svga::kCarryFlag; return;
  }
}

uint8_t* FakeMachine::hostAddress(uint32_t linear, svga::MemoryAccess access) {
  if (linear < kMemorySize) return memory.data() + linear;
  // The first comparison keeps the unsigned subtraction from wrapping. Only this one address is
  // checked, not the length of an access.
  if (linear >= kMappedLinear && linear - kMappedLinear < kMappedSize) {
    return mapped.data() + (linear - kMappedLinear);
  }
  return nullptr;
}

bool FakeMachine::linearAddress(const void* host, uint32_t& linear) {
  const auto* byte = static_cast<const uint8_t*>(host);
  // Compared as integers, since C++ gives no dependable order to pointers into different arrays.
  const auto address = reinterpret_cast<uintptr_t>(byte);
  const auto memory_start = reinterpret_cast<uintptr_t>(memory.data());
  const auto mapped_start = reinterpret_cast<uintptr_t>(mapped.data());
  if (address >= memory_start && address - memory_start < kMemorySize) {
    linear = static_cast<uint32_t>(address - memory_start);
    return true;
  }
  if (address >= mapped_start && address - mapped_start < kMappedSize) {
    linear = kMappedLinear + static_cast<uint32_t>(address - mapped_start);
    return true;
  }
  return false;
}

void FakeMachine::setInterruptFlag(bool enabled) {
  interrupt_flag_ = enabled;
  // Counts a window on each enabling call, even if the flag was already set.
  if (enabled) ++interrupt_windows;
}

}  // namespace platform_test
