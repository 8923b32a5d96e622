// A machine whose I/O ports answer from fuzz input and everything else from a virtual PC
// (memory and its ROM, interrupts, DPMI, the clock). Every register, direct or behind an
// index/data pair, starts with a value and a mask of writable bits taken from the input
// when first touched; writes keep the read-only bits; a register may instead be a status
// register whose every read is the next input byte. It records what a probe wrote, so that
// the probe contract (every register touched holds its old value afterwards) is checked
// on registers no real chip has. Port accesses advance the clock and are counted: a probe
// that waits without end is stopped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "fuzz/forwarding_machine.h"

namespace fuzzing {

struct BusRegister {
  uint8_t value = 0;
  uint8_t writable = 0;
  bool status = false;  // reads are input bytes, writes are lost
  bool written = false;
  uint8_t before = 0;
  // The name the last write used: an index the unit cuts to fewer bits reaches another
  // register (CR34 written on a CRTC that keeps 4 index bits lands in CR04).
  std::string last_written_as;
};

class RegisterBus final : public ForwardingMachine {
 public:
  static constexpr uint64_t kMostAccesses = 4'000'000;

  RegisterBus(svga::Machine& pc, std::span<const uint8_t> input)
      : ForwardingMachine(pc), input_(input) {}

  uint8_t inByte(uint16_t port) override;
  uint16_t inWord(uint16_t port) override;
  uint32_t inDword(uint16_t port) override;
  void outByte(uint16_t port, uint8_t value) override;
  void outWord(uint16_t port, uint16_t value) override;
  void outDword(uint16_t port, uint32_t value) override;
  // About one microsecond (1.19 PIT ticks) per port access, as on the ISA bus.
  uint64_t clockTicks() override { return pc_.clockTicks() + accesses_ * 6 / 5; }

  // The registers touched so far, by name ("SR06", "port 3C3", ...).
  const std::map<std::string, BusRegister>& registers() const { return registers_; }
  uint64_t accesses() const { return accesses_; }

 private:
  uint8_t nextInput();
  BusRegister& reg(const std::string& name);
  // The register a data port reaches now, or a direct one.
  std::string nameOf(uint16_t port, bool as_written = false);
  void count();

  std::span<const uint8_t> input_;
  size_t at_ = 0;
  uint64_t accesses_ = 0;
  std::map<std::string, BusRegister> registers_;
  std::map<uint16_t, uint8_t> index_of_pair_;
  std::map<uint16_t, uint8_t> written_index_of_pair_;
  std::map<uint16_t, uint8_t> index_mask_of_pair_;
};

}  // namespace fuzzing
