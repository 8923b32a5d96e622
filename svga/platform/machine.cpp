#include "svga/platform/machine.h"

#include <cstdio>
#include <cstdlib>

#include "svga/core/graphics_state.h"
#include "svga/platform/platform_state.h"

namespace svga {
namespace {

Machine* attached_machine = nullptr;

}  // namespace

void AttachMachine(Machine* machine) {
  attached_machine = machine;
  // Selectors and DOS blocks of the previous machine mean nothing on this one.
  ResetPlatformState();
  // Real-mode address 0 lies at the machine's memory base in the host's address space.
  gs.xfer_buf_base = machine ? reinterpret_cast<uintptr_t>(machine->memoryBase()) : 0;
}

Machine& CurrentMachine() {
  if (attached_machine == nullptr) {
    // A library call before start-up attached a machine is a programming error; going on
    // would dereference nothing.
    std::fputs("svga: no machine attached (call svga::AttachMachine before using the library)\n",
               stderr);
    std::abort();
  }
  return *attached_machine;
}

bool MachineAttached() { return attached_machine != nullptr; }

}  // namespace svga
