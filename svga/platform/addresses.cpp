/*
 * Both directions ask the attached machine, and a pointer it does not know is truncated rather
 * than refused.
 */
#include "svga/platform/addresses.h"

namespace svga {

uint8_t* HostAddress(uint32_t linear, MemoryAccess access) {
  return CurrentMachine().hostAddress(linear, access);
}

uint32_t PcLinearAddress(const void* host) {
  uint32_t linear = 0;
  if (CurrentMachine().linearAddress(host, linear)) return linear;
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(host));
}

}  // namespace svga
