/*
 * Logs the chip code's port accesses and passes them to the bus, where the VGA core and any added
 * device answer. Wide reads and dword writes are built from the narrower routines, so the log
 * shows their pieces in bus order. Real-mode video interrupts are recorded, then served by the
 * test's hook or else by the card's BIOS.
 */
#include "chip_bench.h"

namespace chips_test {

ChipBench::ChipBench(std::unique_ptr<vpc::Card> card, uint32_t vram_kb)
    : video_memory_(vram_kb * 1024),
      card_(std::move(card)),
      memory_(video_memory_, card_->romImage()),
      core_(*card_, memory_, clock_) {
  core_.attach(bus_);
  core_.loadStandardMode(0x03);
}

void ChipBench::addOtherDevice(uint16_t port, uint8_t value) {
  other_.registers[port] = value;
  bus_.attach(port, &other_);
}

uint8_t ChipBench::inByte(uint16_t port) {
  const uint8_t value = bus_.read(port);
  log.push_back({Access::read, port, value, false, 0});
  return value;
}

uint16_t ChipBench::inWord(uint16_t port) {
  const uint8_t low = inByte(port);
  // The low byte is already in a local, because the operands of | have no fixed evaluation order
  // and port reads can have side effects.
  return static_cast<uint16_t>(low | inByte(static_cast<uint16_t>(port + 1)) << 8);
}

uint32_t ChipBench::inDword(uint16_t port) {
  const uint16_t low = inWord(port);
  return low | uint32_t(inWord(static_cast<uint16_t>(port + 2))) << 16;
}

void ChipBench::outByte(uint16_t port, uint8_t value) {
  log.push_back({Access::write, port, value, false, 0});
  bus_.write(port, value);
}

void ChipBench::outWord(uint16_t port, uint16_t value) {
  // One log entry covers both bus writes: 050Fh to 3CEh logs value 0Fh and word 050Fh, then writes
  // index 0Fh before data 05h.
  log.push_back({Access::write, port, static_cast<uint8_t>(value), true, value});
  bus_.write(port, static_cast<uint8_t>(value));
  bus_.write(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}

void ChipBench::outDword(uint16_t port, uint32_t value) {
  outWord(port, static_cast<uint16_t>(value));
  outWord(static_cast<uint16_t>(port + 2), static_cast<uint16_t>(value >> 16));
}

void ChipBench::softwareInterrupt(uint8_t vector, svga::CpuRegisters& regs) {
  if (vector == 0x31 && on_dpmi_interrupt) on_dpmi_interrupt(regs);
}

bool ChipBench::simulateRealModeInterrupt(uint8_t vector, svga::RealModeCallStruct& call) {
  if (vector != 0x10) return true;
  // Copied before the hook or the BIOS can change the registers.
  video_calls.push_back(call);
  if (on_video_interrupt) {
    on_video_interrupt(call);
    return true;
  }
  svga::CpuRegisters regs;
  regs.eax = call.eax;
  regs.ebx = call.ebx;
  regs.ecx = call.ecx;
  regs.edx = call.edx;
  regs.esi = call.esi;
  regs.edi = call.edi;
  if (card_->videoBiosCall(regs)) {
    call.eax = regs.eax;
    call.ebx = regs.ebx;
    call.ecx = regs.ecx;
    call.edx = regs.edx;
    call.esi = regs.esi;
    call.edi = regs.edi;
  }
  return true;
}

}  // namespace chips_test
