/*
 * Computes floor(log2) from the bit width: 4096 has width 13, giving 12.
 */
#include "svga/util/power_of_two.h"

#include <bit>

namespace svga::bits {

int32_t Log2(int32_t v) {
  if (v <= 0) return 0;
  return std::bit_width(static_cast<uint32_t>(v)) - 1;
}

}  // namespace svga::bits
