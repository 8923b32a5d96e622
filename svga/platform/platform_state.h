// What the platform layer remembers about the machine it is attached to, beyond the
// fields it keeps in GraphicsState: the limits of the selectors it made (the DPMI host
// reports a base through 0006h but no limit) and the real-mode call thunk. All of it
// belongs to one machine and is forgotten when another is attached.
#pragma once

#include <cstdint>

namespace svga {

// Selector limits are kept by descriptor index (selector bits 3-15).
void RecordSelectorLimit(uint16_t selector, uint32_t limit);
void ForgetSelector(uint16_t selector);
// False for a selector this layer did not make.
bool FindSelectorLimit(uint16_t selector, uint32_t& limit);

// The DOS block holding the CallRealModeProc thunk; segment 0 until first use.
struct ThunkBlock {
  uint16_t selector = 0;
  uint16_t segment = 0;
};
ThunkBlock& CallThunk();

// Forgets everything above and the cached selectors of GraphicsState.
void ResetPlatformState();

}  // namespace svga
