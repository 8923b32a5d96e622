// What the virtual PC asks of the program that shows it (the launcher and its frontend).
#pragma once

namespace vpc {

class VirtualPc;

class MachineHost {
 public:
  virtual ~MachineHost() = default;
  // The program waits for a key and none is queued. Show the screen, then return once at
  // least one key has been queued with VirtualPc::pushKey. A host whose input has ended
  // (a script that ran out) queues 'q'.
  virtual void waitForKey(VirtualPc& pc) = 0;
  // The program polls the keyboard. Take in pending input without blocking and refresh
  // the screen now and then.
  virtual void poll(VirtualPc& pc) = 0;
  // The video BIOS is about to set a mode: console text the host still holds for the
  // screen (VirtualPc::writeConsole) goes there now, before the screen changes.
  virtual void flushConsole(VirtualPc& pc) {}
};

}  // namespace vpc
