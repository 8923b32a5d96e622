/*
 * Holds one process-wide table of selector limits and the thunk block, created on first access.
 * Callers record a limit after making a selector, look it up later and forget it on release. The
 * reset only clears what is remembered; it frees no descriptors or DOS memory.
 */
#include "svga/platform/platform_state.h"

#include <array>

#include "svga/core/graphics_state.h"

namespace svga {
namespace {

constexpr int kDescriptorCount = 8192;

struct PlatformState {
  // limit + 1 per descriptor index; 0 means no selector of ours.
  std::array<uint64_t, kDescriptorCount> limit_plus_one{};
  ThunkBlock thunk;
};

PlatformState& State() {
  static PlatformState state;
  return state;
}

// Drops the low three bits, so 2Bh and 28h both give index 5. A 16-bit selector gives at most
// 8191, which fits the table without a bounds check.
int DescriptorIndex(uint16_t selector) { return selector >> 3; }

}  // namespace

void RecordSelectorLimit(uint16_t selector, uint32_t limit) {
  // Widened before adding, as a limit of FFFFFFFFh would otherwise wrap to 0, the mark for no
  // selector.
  State().limit_plus_one[DescriptorIndex(selector)] = uint64_t{limit} + 1;
}

void ForgetSelector(uint16_t selector) { State().limit_plus_one[DescriptorIndex(selector)] = 0; }

bool FindSelectorLimit(uint16_t selector, uint32_t& limit) {
  uint64_t stored = State().limit_plus_one[DescriptorIndex(selector)];
  if (stored == 0) return false;
  limit = static_cast<uint32_t>(stored - 1);
  return true;
}

ThunkBlock& CallThunk() { return State().thunk; }

void ResetPlatformState() {
  State().limit_plus_one.fill(0);
  State().thunk = ThunkBlock{};
  gs.bios_data_sel = 0;
  gs.colour_text_sel = 0;
  gs.mono_text_sel = 0;
  gs.graphics_sel = 0;
  gs.first_mb_sel = 0;
}

}  // namespace svga
