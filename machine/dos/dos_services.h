// DOS, interrupt 21h in real mode.
//
// Console output: 02h (DL), 06h with DL other than FFh, 09h (a '$'-terminated string at
// DS:DX) and 40h to handles 1 and 2 (CX bytes at DS:DX) go to the screen through the
// video BIOS's teletype (interrupt 10h 0Eh), as DOS's console device does; `writeConsole`
// is the same path for what the hosted program prints to standard output.
// Keyboard: 01h, 07h and 08h read a key without echo (the program echoes what it wants
// shown itself) and wait through the machine when none is there; an extended key
// (character 0) gives 0 and its scan code on the next read. 06h with DL = FFh reads a key
// if there is one. 0Bh polls (AL = FFh when a key waits), 0Ch empties the buffer and then
// runs the input function in AL (01h, 06h, 07h, 08h). Vectors: 25h and 35h. Directory
// search: 1Ah and 2Fh (DTA), 4Eh and 4Fh. Other functions fail with carry, AX = 0001h.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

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
  // The console device: every byte through the teletype of the active page.
  void writeConsole(std::string_view text);

  DosFileSearch& fileSearch() { return search_; }
  uint32_t dtaLinear() const { return RealModeLinear(dta_segment_, dta_offset_); }

 private:
  // The DTA lies wholly in PC memory (DS:DX of 1Ah can point at FFFF:FFF0).
  bool dtaUsable() const;
  uint8_t readKey();
  void directConsole(svga::CpuRegisters& regs);
  void runInputFunction(uint8_t function, svga::CpuRegisters& regs);
  void writeString(svga::CpuRegisters& regs, uint16_t function);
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
