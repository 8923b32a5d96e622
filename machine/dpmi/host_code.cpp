/*
 * Gives each registered host routine an address derived from its place in a list that only grows,
 * so addresses already handed out keep their meaning.
 */
#include "machine/dpmi/host_code.h"

namespace vpc {

svga::FarAddress HostCode::add(svga::Machine::HostRoutine routine) {
  if (routine == nullptr) return {};
  size_t index = 0;
  while (index < routines_.size() && routines_[index] != routine) ++index;
  if (index == routines_.size()) routines_.push_back(routine);
  return {selector_, kRoutinesOffset + static_cast<uint32_t>(index) * kEntrySize};
}

// Offset 210h gives vector 21h and 1020h the third routine; an offset between entries gives
// Kind::none.
HostCode::Target HostCode::find(svga::FarAddress address) const {
  if (address.selector != selector_ || address.offset % kEntrySize != 0) return {};
  if (address.offset < kRoutinesOffset) {
    return {Kind::interrupt_entry, static_cast<uint8_t>(address.offset / kEntrySize), nullptr};
  }
  const size_t index = (address.offset - kRoutinesOffset) / kEntrySize;
  if (index >= routines_.size()) return {};
  return {Kind::routine, 0, routines_[index]};
}

}  // namespace vpc
