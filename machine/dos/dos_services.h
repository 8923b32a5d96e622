// DOS, interrupt 21h in real mode.
//
// Keyboard: 01h, 07h and 08h read a key without echo (the console output of a program is
// the host's, not DOS's) and wait through the machine when none is there; an extended key
// (character 0) gives 0 and its scan code on the next read. 06h with DL = FFh reads a key
// if there is one. 0Bh polls (AL = FFh when a key waits), 0Ch empties the buffer and then
// runs the input function in AL (01h, 06h, 07h, 08h). Vectors: 25h and 35h. Directory
// search: 1Ah and 2Fh (DTA), 4Eh and 4Fh. Other functions fail with carry, AX = 0001h.
#pragma once

#include <cstdint>
#include <optional>

#include "machine/cpu/cpu_context.h"
#include "machine/dos/dos_file_search.h"
#include "machine/memory/address_space.h"

namespace vpc {

class VirtualPc;

class DosServices {
 public:
  // The program's PSP; the DTA starts at PSP:0080h.
  static constexpr uint16_t kPspSegment = 0x0180;
  static constexpr uint16_t kDefaultDtaOffset = 0x0080;

  DosServices(VirtualPc& pc, AddressSpace& memory);

  void handle(CpuContext& cpu);
  // Writes the PSP; at power-on.
  void reset();

  DosFileSearch& fileSearch() { return search_; }
  uint32_t dtaLinear() const { return RealModeLinear(dta_segment_, dta_offset_); }

 private:
  // The DTA lies wholly in PC memory (DS:DX of 1Ah can point at FFFF:FFF0).
  bool dtaUsable() const;
  uint8_t readKey();
  void directConsole(svga::CpuRegisters& regs);
  void runInputFunction(uint8_t function, svga::CpuRegisters& regs);
  void findFirst(CpuContext& cpu);
  void findNext(CpuContext& cpu);

  VirtualPc& pc_;
  AddressSpace& memory_;
  DosFileSearch search_;
  uint16_t dta_segment_ = kPspSegment;
  uint16_t dta_offset_ = kDefaultDtaOffset;
  std::optional<uint8_t> pending_scan_;
};

}  // namespace vpc
