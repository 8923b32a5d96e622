// A bank switch writes the card's bank register: an interrupt can come right after it.
// The VESA interfaces here run without port accesses of the program's own, so the tests
// open the interrupt window a port write would, after every call of a bank routine.
#pragma once

#include "machine/virtual_pc.h"
#include "svga/core/graphics_state.h"

namespace svga_test {

class BankSwitchWindows {
 public:
  // Wraps the installed bank routines of `pc`'s library state.
  static void Install(vpc::VirtualPc& pc) {
    machine() = &pc;
    svga::GraphicsState& gs = svga::gs;
    write() = gs.writeBankPtr;
    read() = gs.readBankPtr;
    both() = gs.bothBankPtr;
    // One routine for two pointers stays one: the banking tells one window from two by it.
    gs.writeBankPtr = Write;
    gs.readBankPtr = read() == write() ? Write : Read;
    gs.bothBankPtr = both() == write() ? Write : Both;
  }

 private:
  static vpc::VirtualPc*& machine() {
    static vpc::VirtualPc* pc = nullptr;
    return pc;
  }
  static svga::BankRoutine& write() {
    static svga::BankRoutine routine = nullptr;
    return routine;
  }
  static svga::BankRoutine& read() {
    static svga::BankRoutine routine = nullptr;
    return routine;
  }
  static svga::BankRoutine& both() {
    static svga::BankRoutine routine = nullptr;
    return routine;
  }
  static void Write(int32_t bank) {
    write()(bank);
    machine()->interruptWindow();
  }
  static void Read(int32_t bank) {
    read()(bank);
    machine()->interruptWindow();
  }
  static void Both(int32_t bank) {
    both()(bank);
    machine()->interruptWindow();
  }
};

}  // namespace svga_test
