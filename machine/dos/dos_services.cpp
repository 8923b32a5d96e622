/*
 * Carries out the DOS functions that `handle` picks by AH, with arguments and results in the
 * caller's registers. Keyboard reads meet in `readKey`, console output in `writeConsole`, and the
 * directory functions go on to `search_` once the DTA and any name have been checked. Besides the
 * searches themselves, two things persist between calls: the DTA address, and `pending_scan_`, the
 * second half of a key that has no character. `reset` puts both back to their starting state.
 */
#include "machine/dos/dos_services.h"

#include <string>

#include "machine/bios/bios_data_area.h"
#include "machine/bios/video_bios.h"
#include "machine/input/keyboard.h"
#include "machine/memory/address_space.h"
#include "machine/virtual_pc.h"

namespace vpc {
namespace {

// The closing zero is included: a path can have 127 characters at most.
constexpr uint32_t kMaxPathBytes = 128;
constexpr uint8_t kDirectInput = 0xFF;
constexpr uint8_t kStringEnd = '$';
// 09h stops at this many characters when no '$' comes (DOS would run on through memory).
constexpr uint32_t kMaxStringBytes = 0x10000;
constexpr uint16_t kStandardOutput = 1;
constexpr uint16_t kStandardError = 2;

}  // namespace

DosServices::DosServices(VirtualPc& pc, AddressSpace& memory)
    : pc_(pc), memory_(memory), search_(memory) {}

void DosServices::reset() {
  AddressSpace& memory = memory_;
  const uint32_t psp = RealModeLinear(kPspSegment, 0);
  for (uint32_t offset = 0; offset < 0x100; ++offset) memory.writeByte(psp + offset, 0);
  // Stored low byte first, so memory holds CDh 20h.
  memory.writeWord(psp, 0x20CD);                     // INT 20h
  memory.writeWord(psp + 2, kConventionalTop >> 4);  // first segment beyond the program
  // Until the program sets one with 1Ah, the DTA lies in the PSP segment.
  dta_segment_ = kPspSegment;
  dta_offset_ = kDefaultDtaOffset;
  pending_scan_.reset();
}

void DosServices::handle(CpuContext& cpu) {
  svga::CpuRegisters& regs = cpu.regs;
  AddressSpace& memory = memory_;
  const uint8_t function = High8(regs.eax);
  switch (function) {
    case 0x02:
    case 0x06:
      // FFh in DL asks for input only under 06h; under 02h it is a character like any other.
      if (function == 0x02 || Low8(regs.edx) != kDirectInput) {
        const char character = char(Low8(regs.edx));
        writeConsole(std::string_view(&character, 1));
        return;
      }
      runInputFunction(function, regs);
      return;
    case 0x09:
    case 0x40: writeString(regs, function); return;
    case 0x01:
    case 0x07:
    case 0x08: runInputFunction(function, regs); return;
    case 0x0B:
      pc_.pollInput();
      // A waiting scan code counts as a key, because the next read would return it without
      // blocking.
      SetLow8(regs.eax, (pending_scan_ || pc_.keyboard().hasKey()) ? 0xFF : 0x00);
      return;
    case 0x0C:
      pc_.keyboard().flush();
      // Without this the next read would still return the scan code of a key from before the
      // flush.
      pending_scan_.reset();
      // AL names the read to do after the flush; a number that is no input function just returns
      // AL = 0.
      runInputFunction(Low8(regs.eax), regs);
      return;
    case 0x1A:
      dta_segment_ = regs.ds;
      dta_offset_ = Low16(regs.edx);
      return;
    case 0x25:
      // Offset in the low word, segment in the high one: the layout `RealModeCpu` reads when it
      // dispatches an INT.
      memory.writeWord(uint32_t{Low8(regs.eax)} * 4, Low16(regs.edx));
      memory.writeWord(uint32_t{Low8(regs.eax)} * 4 + 2, regs.ds);
      return;
    case 0x2F:
      regs.es = dta_segment_;
      SetLow16(regs.ebx, dta_offset_);
      return;
    case 0x35:
      SetLow16(regs.ebx, memory.readWord(uint32_t{Low8(regs.eax)} * 4));
      regs.es = memory.readWord(uint32_t{Low8(regs.eax)} * 4 + 2);
      return;
    case 0x4E: findFirst(cpu); return;
    case 0x4F: findNext(cpu); return;
    default: FailWith(regs, dos_error::kInvalidFunction); return;
  }
}

// The search code writes the DTA without testing its range, so both directory functions ask here
// first.
bool DosServices::dtaUsable() const { return dtaLinear() + kDtaSize <= kAddressSpaceSize; }

// Keys without a character take two reads: the key word 3B00h returns 0 and keeps 3Bh, which the
// next call returns without touching the keyboard.
uint8_t DosServices::readKey() {
  if (pending_scan_) {
    const uint8_t scan = *pending_scan_;
    pending_scan_.reset();
    return scan;
  }
  pc_.waitForKeystroke();
  const uint16_t key = pc_.keyboard().pop().value_or(0);
  const auto character = static_cast<uint8_t>(key);
  if (character == 0) pending_scan_ = static_cast<uint8_t>(key >> 8);
  return character;
}

void DosServices::directConsole(svga::CpuRegisters& regs) {
  if (Low8(regs.edx) != kDirectInput) return;  // output: the console is the host's
  pc_.pollInput();
  // Tested first because `readKey` would wait. The zero flag tells the two outcomes apart: set for
  // no key, clear for a byte in AL.
  if (!pending_scan_ && !pc_.keyboard().hasKey()) {
    SetLow8(regs.eax, 0);
    SetZero(regs);
    return;
  }
  SetLow8(regs.eax, readKey());
  ClearZero(regs);
}

void DosServices::writeConsole(std::string_view text) {
  TextOutput& output = pc_.videoBios().text();
  // Read once before the loop, so the whole text goes to one page.
  const uint8_t page = memory_.readByte(bda::kActivePage);
  for (char character : text) output.teletype(uint8_t(character), page);
}

void DosServices::writeString(svga::CpuRegisters& regs, uint16_t function) {
  const uint32_t start = RealModeLinear(regs.ds, regs.edx);
  std::string text;
  if (function == 0x09) {
    for (uint32_t i = 0; i < kMaxStringBytes && start + i < kAddressSpaceSize; ++i) {
      const uint8_t c = memory_.readByte(start + i);
      if (c == kStringEnd) break;
      text += char(c);
    }
    writeConsole(text);
    SetLow8(regs.eax, kStringEnd);
    return;
  }
  // 40h: only the console handles are devices here.
  const uint16_t handle = Low16(regs.ebx);
  if (handle != kStandardOutput && handle != kStandardError) {
    return FailWith(regs, dos_error::kInvalidHandle);
  }
  const uint16_t count = Low16(regs.ecx);
  // A count that would run past the end of memory is cut short, and AX then reports the smaller
  // number.
  for (uint32_t i = 0; i < count && start + i < kAddressSpaceSize; ++i) {
    text += char(memory_.readByte(start + i));
  }
  writeConsole(text);
  SetLow16(regs.eax, uint16_t(text.size()));
  ClearCarry(regs);
}

void DosServices::runInputFunction(uint8_t function, svga::CpuRegisters& regs) {
  switch (function) {
    case 0x01:
    case 0x07:
    case 0x08: SetLow8(regs.eax, readKey()); return;
    case 0x06: directConsole(regs); return;
    default: SetLow8(regs.eax, 0); return;
  }
}

void DosServices::findFirst(CpuContext& cpu) {
  svga::CpuRegisters& regs = cpu.regs;
  AddressSpace& memory = memory_;
  const uint32_t name_at = RealModeLinear(regs.ds, regs.edx);
  std::string name;
  if (!dtaUsable()) return FailWith(regs, dos_error::kPathNotFound);
  for (uint32_t index = 0;; ++index) {
    // An unterminated name, or one running off the end of memory, names no path.
    if (index == kMaxPathBytes || name_at + index >= kAddressSpaceSize) {
      return FailWith(regs, dos_error::kPathNotFound);
    }
    const uint8_t c = memory.readByte(name_at + index);
    if (c == 0) break;
    name += static_cast<char>(c);
  }
  const uint16_t error = search_.findFirst(name, Low16(regs.ecx), dtaLinear());
  if (error != 0) return FailWith(regs, error);
  SetLow16(regs.eax, 0);
  ClearCarry(regs);
}

void DosServices::findNext(CpuContext& cpu) {
  svga::CpuRegisters& regs = cpu.regs;
  // The handle and the position of the search lie in the DTA, so without a usable one there is
  // nothing to continue.
  if (!dtaUsable()) return FailWith(regs, dos_error::kNoMoreFiles);
  const uint16_t error = search_.findNext(dtaLinear());
  if (error != 0) return FailWith(regs, error);
  SetLow16(regs.eax, 0);
  ClearCarry(regs);
}

}  // namespace vpc
