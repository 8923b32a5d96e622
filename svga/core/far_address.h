// A protected-mode far address: what the state record keeps of a previous interrupt handler
// and what the machine interface hands out for host routines. A type of its own so that
// the state record needs nothing of the interface.
#pragma once

#include <cstdint>

namespace svga {

/// A protected-mode far address (selector:offset).
struct FarAddress {
  uint16_t selector = 0;  ///< the selector
  uint32_t offset = 0;    ///< the offset within its segment
  /// Equal when selector and offset are.
  friend bool operator==(const FarAddress&, const FarAddress&) = default;
};

}  // namespace svga
