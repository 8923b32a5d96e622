// A Machine that forwards every call to a virtual PC, except that it can refuse
// callHostCode, as a machine does that does not recognise the code it is given: another
// emulator, or a BIOS whose protected-mode code the machine cannot run.
#pragma once

#include <cstdint>
#include <limits>

#include "fuzz/forwarding_machine.h"

namespace svga_test {

class ForwardingMachine final : public fuzzing::ForwardingMachine {
 public:
  using fuzzing::ForwardingMachine::ForwardingMachine;

  // callHostCode calls from number `first` on (counting from 0) are refused.
  void refuseHostCodeFrom(uint64_t first) { refuse_from_ = first; }
  uint64_t hostCodeCalls() const { return host_code_calls_; }
  uint64_t refusedHostCodeCalls() const { return refused_; }
  // registerHostRoutine gives no address.
  void refuseHostRoutines() { refuse_routines_ = true; }
  // Nothing is mapped at the video windows A0000h-BFFFFh.
  void unmapWindows() { unmapped_windows_ = true; }

  bool callHostCode(const uint8_t* code, svga::CpuRegisters& regs) override {
    if (host_code_calls_++ >= refuse_from_) {
      ++refused_;
      return false;
    }
    return fuzzing::ForwardingMachine::callHostCode(code, regs);
  }

  svga::FarAddress registerHostRoutine(HostRoutine routine) override {
    return refuse_routines_ ? svga::FarAddress{} : pc_.registerHostRoutine(routine);
  }
  uint8_t* hostAddress(uint32_t linear, svga::MemoryAccess access) override {
    if (unmapped_windows_ && linear >= 0xA0000 && linear < 0xC0000) return nullptr;
    return pc_.hostAddress(linear, access);
  }

 private:
  uint64_t refuse_from_ = std::numeric_limits<uint64_t>::max();
  uint64_t host_code_calls_ = 0;
  uint64_t refused_ = 0;
  bool refuse_routines_ = false;
  bool unmapped_windows_ = false;
};

}  // namespace svga_test
