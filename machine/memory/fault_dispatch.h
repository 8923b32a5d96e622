// Process-wide dispatch of memory faults to the address spaces that protect pages on
// purpose (to hand video memory between the windows and the linear framebuffer).
//
// Signal dispositions belong to the process, so this is the one piece of shared state of
// the memory model: a fixed table of registered handlers. A fault that no handler claims
// goes on to whatever handler was installed before (AddressSanitizer's, a debugger's) or
// to the default action, so guard-page and ROM faults still end the program.
#pragma once

namespace vpc {

class FaultHandler {
 public:
  // Called inside the SIGSEGV handler with the faulting address. Return true when the
  // fault was expected and the access may be retried (the pages are accessible now).
  // Must use only async-signal-safe host calls.
  virtual bool handleFault(void* address) = 0;

 protected:
  ~FaultHandler() = default;
};

// Installs the SIGSEGV handler on first use. Throws when the table is full.
void RegisterFaultHandler(FaultHandler* handler);
void UnregisterFaultHandler(FaultHandler* handler);

}  // namespace vpc
